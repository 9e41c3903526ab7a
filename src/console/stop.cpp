#include "console/stop.h"

#include <cstdlib>
#include <iostream>

namespace {

void (*stopHandler)() = nullptr;

}  // namespace

void setStopHandler(void (*handler)()) {
    stopHandler = handler;
}

void stop(const std::string& check, const std::string& unit, const std::string& detail) {
    std::cout.flush();
    if (stopHandler != nullptr) {
        stopHandler();
    }
    std::cerr << "murk: check failed: " << check << " (in " << unit << ")";
    if (!detail.empty()) {
        std::cerr << ": " << detail;
    }
    std::cerr << std::endl;
    std::exit(EXIT_FAILURE);
}
