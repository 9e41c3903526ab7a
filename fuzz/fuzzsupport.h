#pragma once

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a scratch working directory entered once (so
// corpus and artifact paths given to the fuzzer must be absolute), and a
// file written there from the input. A diagnostic stop throws Stopped
// (console/stop.h), which a target catches as a handled input.
void enterScratchDirectory();
void writeFile(const char* name, const uint8_t* data, size_t size);
