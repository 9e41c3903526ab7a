// The journal reader on arbitrary bytes: it never reads out of bounds, and
// what it reads is a whole prefix of the bytes that reads back the same.
#include <cstdlib>
#include <string>
#include <string_view>

#include "records/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const JournalContents read = parseJournal(bytes);
    if (read.lastMarkEnd > size || (read.marks > 0 && !read.headerRead)) {
        std::abort();
    }
    if (read.marks > 0) {
        const JournalContents again = parseJournal(bytes.substr(0, read.lastMarkEnd));
        if (again.marks != read.marks || again.lines != read.lines ||
            again.lastMarkEnd != read.lastMarkEnd) {
            std::abort();
        }
    }
    if (read.headerRead) {
        const JournalContents header = parseJournal(encodeHeader(read.header));
        if (!header.headerRead || header.header.seed != read.header.seed ||
            header.header.gameVersion != read.header.gameVersion) {
            std::abort();
        }
    }
    return 0;
}
