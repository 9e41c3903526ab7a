#include "platform/wait.h"

#include <windows.h>

#include "platform/windows/consoleinput.h"

namespace platform {

namespace {

// A pipe has no handle that is signalled when bytes come: while one is
// waited on, the wait looks at it again this often.
constexpr DWORD kPipeLookMs = 5;

enum class Kind {
    ConsoleInput,  // signalled by any event; only keys give bytes
    Pipe,          // looked at with PeekNamedPipe
    Always,        // a file, a device, a console's screen: never waits
    Object,        // an event or another waitable object, such as the wake-up
};

Kind kindOf(Handle stream) {
    if (windows::isConsoleInput(stream)) {
        return Kind::ConsoleInput;
    }
    switch (::GetFileType(stream)) {
        case FILE_TYPE_PIPE:
            return Kind::Pipe;
        case FILE_TYPE_DISK:
        case FILE_TYPE_CHAR:
            return Kind::Always;
        default:
            return Kind::Object;
    }
}

unsigned pipeFound(Handle stream, unsigned wanted) {
    unsigned found = wanted & kWritable;  // a write waits for room itself
    DWORD available = 0;
    if (::PeekNamedPipe(stream, nullptr, 0, nullptr, &available, nullptr)) {
        if (available > 0) {
            found |= wanted & kReadable;
        }
        return found;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE) {
        return found | kHungUp;
    }
    // The write end of a pipe cannot be peeked at, and is never readable.
    return error == ERROR_ACCESS_DENIED ? found : found | kFailed;
}

unsigned objectFound(Handle stream, unsigned wanted) {
    switch (::WaitForSingleObject(stream, 0)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED:
            return wanted & kReadable;
        case WAIT_TIMEOUT:
            return 0;
        default:
            return kFailed;
    }
}

unsigned foundNow(Handle stream, Kind kind, unsigned wanted) {
    switch (kind) {
        case Kind::ConsoleInput:
            return (windows::consoleKeysWaiting(stream) ? wanted & kReadable : 0) |
                   (wanted & kWritable);
        case Kind::Pipe:
            return pipeFound(stream, wanted);
        case Kind::Always:
            return wanted & (kReadable | kWritable);
        default:
            return objectFound(stream, wanted);
    }
}

}  // namespace

int waitFor(Waited* items, std::size_t count, int timeoutMs) {
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        HANDLE signalled[MAXIMUM_WAIT_OBJECTS];
        DWORD waitable = 0;
        bool looked = false;  // some stream can only be looked at again
        int ready = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Waited& item = items[i];
            item.found = 0;
            if (item.stream == kNoHandle) {
                continue;
            }
            const Kind kind = kindOf(item.stream);
            item.found = foundNow(item.stream, kind, item.wanted);
            if (item.found != 0) {
                ++ready;
            } else if ((kind == Kind::ConsoleInput || kind == Kind::Object) &&
                       waitable < MAXIMUM_WAIT_OBJECTS) {
                signalled[waitable++] = item.stream;
            } else {
                looked = true;
            }
        }
        if (ready > 0 || timeoutMs == 0) {
            return ready;
        }
        DWORD left = INFINITE;
        if (timeoutMs > 0) {
            const ULONGLONG passed = ::GetTickCount64() - start;
            if (passed >= static_cast<ULONGLONG>(timeoutMs)) {
                return 0;
            }
            left = static_cast<DWORD>(static_cast<ULONGLONG>(timeoutMs) - passed);
        }
        if (looked && left > kPipeLookMs) {
            left = kPipeLookMs;
        }
        if (waitable == 0) {
            ::Sleep(left == INFINITE ? kPipeLookMs : left);
        } else if (::WaitForMultipleObjects(waitable, signalled, FALSE, left) == WAIT_FAILED) {
            return -1;
        }
    }
}

bool inputReady(Handle stream) {
    Waited item{stream, kReadable, 0};
    return waitFor(&item, 1, 0) > 0;
}

}  // namespace platform
