#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz targets share: a scratch working directory entered once (so
// corpus and artifact paths given to the fuzzer must be absolute), a
// file written there from the input, and a stop that unwinds instead of
// ending the process, so that a diagnostic stop counts as a handled input.
struct Stopped {};

void enterScratchDirectory();
void writeFile(const char* name, const uint8_t* data, size_t size);
void stopByThrowing();
