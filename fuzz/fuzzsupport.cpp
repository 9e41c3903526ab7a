/*
 * Moves the process into a fresh temporary directory once, then writes each input there under a
 * relative name.
 */
#include "fuzzsupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

void enterScratchDirectory() {
    static bool entered = false;
    if (entered) {
        return;
    }
    // mkdtemp fills in the trailing X's in place, so this must be a writable array.
    char pattern[] = "/tmp/murk-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
        std::perror("murk fuzz: scratch directory");
        std::abort();
    }
    entered = true;
}

void writeFile(const char* name, const uint8_t* data, size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
