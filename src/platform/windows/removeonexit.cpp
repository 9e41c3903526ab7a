#include "platform/removeonexit.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <cwchar>

#include "platform/signals.h"
#include "platform/windows/text.h"

namespace platform {

namespace {

// Which file a name stands for while it exists: its volume and its number
// there.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

// Plain data, filled before `used` is set, so that a handler that runs at
// any moment sees a slot whole or not at all.
struct Slot {
    wchar_t path[512];
    FileIdentity identity;
    volatile LONG used;
};

// The files the handlers remove.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Slot slots[4];
bool atExitSet = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// The entry itself, a link not followed, opened for `access`.
HANDLE openEntry(const wchar_t* path, DWORD access) {
    return ::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool identityOf(HANDLE file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file, &info)) {
        return false;
    }
    identity.volume = info.dwVolumeSerialNumber;
    identity.indexHigh = info.nFileIndexHigh;
    identity.indexLow = info.nFileIndexLow;
    return true;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// abort(): the files go, and the abort goes on as it would have.
extern "C" void onAbort(int) {
    removeExitFiles();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

}  // namespace

bool removeOnExit(const std::string& path) {
    const std::wstring wide = wideFromUtf8(path);
    if (wide.size() >= sizeof slots[0].path / sizeof(wchar_t)) {
        return false;
    }
    const HANDLE file = openEntry(wide.c_str(), FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    FileIdentity identity;
    const bool known = identityOf(file, identity);
    ::CloseHandle(file);
    if (!known) {
        return false;
    }
    for (Slot& slot : slots) {
        if (slot.used) {
            continue;
        }
        std::wmemcpy(slot.path, wide.c_str(), wide.size() + 1);
        slot.identity = identity;
        ::InterlockedExchange(&slot.used, 1);
        if (!atExitSet) {
            atExitSet = true;
            std::atexit(removeExitFiles);
            // A crash is seen to by the ending steps (signals.cpp).
            addEndingStep(removeExitFiles);
            const auto before = std::signal(SIGABRT, onAbort);
            if (before != SIG_DFL) {
                std::signal(SIGABRT, before);  // left to the handler already there
            }
        }
        return true;
    }
    return false;
}

void keepOnExit(const std::string& path) {
    const std::wstring wide = wideFromUtf8(path);
    for (Slot& slot : slots) {
        if (slot.used && wide == slot.path) {
            ::InterlockedExchange(&slot.used, 0);
        }
    }
}

// The file is removed through the handle whose identity was checked, so that
// no file put in its place meanwhile is.
void removeExitFiles() {
    for (Slot& slot : slots) {
        if (::InterlockedExchange(&slot.used, 0) == 0) {
            continue;
        }
        const HANDLE file = openEntry(slot.path, DELETE | FILE_READ_ATTRIBUTES);
        if (file == INVALID_HANDLE_VALUE) {
            continue;
        }
        FileIdentity identity;
        if (identityOf(file, identity) && sameFile(identity, slot.identity)) {
            FILE_DISPOSITION_INFO removal;
            removal.DeleteFile = TRUE;
            ::SetFileInformationByHandle(file, FileDispositionInfo, &removal, sizeof removal);
        }
        ::CloseHandle(file);
    }
}

}  // namespace platform
