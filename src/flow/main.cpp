#include "flow/programentry.h"

int main(int argc, char* argv[]) {
    return murkMain(argc, argv);
}
