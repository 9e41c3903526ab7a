/*
 * Decides which folder the game runs in and makes it the current directory. chooseFolder settles
 * on a path and on whether its files must be refreshed; playerFolderHelp only prints that choice,
 * while enterPlayerFolder acts on it. Both ask chooseFolder afresh, so the help names the folder
 * that a start from the same place would pick. Paths stay in UTF-16 for the Windows calls and
 * become UTF-8 for messages and for refreshShippedFiles.
 */
#include "platform/playerfolder.h"

#include <windows.h>

#include "platform/windows/text.h"

// murk.exe chooses its folder: the one it is started in when that holds the
// game's data files, as the unpacked zip's folder does; otherwise
// %LOCALAPPDATA%\Murk, brought up to date from the files beside murk.exe at
// each start, as the POSIX launchers bring theirs up to date from the
// installed set.

namespace platform {

namespace {

std::wstring currentFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), &folder[0]);
        if (length == 0) {
            return L"";
        }
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        // The buffer was too small and the call returned the size needed, terminator included. The
        // loop asks again, as the directory may change in between.
        folder.resize(length);
    }
}

// The folder murk.exe is in, without a separator at its end.
std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) {
            return L"";
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Here a path that does not fit is cut and the buffer's own size returned, not the size
        // needed, so the buffer doubles: 260, 520, 1040.
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"" : path.substr(0, separator);
}

// Callers add a backslash of their own, so "C:\Games\" becomes "C:\Games" first.
std::wstring withoutTrailingSeparator(std::wstring folder) {
    // A drive's root keeps its own: "C:\".
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    return folder;
}

bool holdsGameData(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW((folder + L"\\boardinfo.dat").c_str());
    // A directory of that name does not count, nor does a file whose attributes cannot be read.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring localAppData() {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetEnvironmentVariableW(L"LOCALAPPDATA", &value[0], static_cast<DWORD>(value.size()));
        // An unset variable and an empty one both end here.
        if (length == 0) {
            return L"";
        }
        if (length < value.size()) {
            value.resize(length);
            return withoutTrailingSeparator(value);
        }
        value.resize(length);
    }
}

struct Choice {
    std::wstring folder;  // empty when there is none
    // True for the per-user folder, which is filled from the program's folder before play; false
    // for the starting folder, used as it stands.
    bool refreshed = false;
};

Choice chooseFolder() {
    const std::wstring here = withoutTrailingSeparator(currentFolder());
    if (!here.empty() && holdsGameData(here)) {
        return {here, false};
    }
    const std::wstring base = localAppData();
    if (base.empty()) {
        return {};
    }
    return {base + L"\\Murk", true};
}

}  // namespace

std::string playerFolderHelp() {
    const Choice choice = chooseFolder();
    const std::string named =
        choice.folder.empty() ? "none: LOCALAPPDATA names no folder" : utf8FromWide(choice.folder);
    return "\n"
           "The game plays in the folder it is started in when that holds its data files\n"
           "(boardinfo.dat and the rest), as the folder of murk.exe does. Started\n"
           "anywhere else, it plays in %LOCALAPPDATA%\\Murk, where each start brings the\n"
           "game's files up to date from those beside murk.exe; the roll of past winners\n"
           "(winners.dat) is made once and never overwritten. Started here, it plays in\n" +
           named + "\n";
}

bool enterPlayerFolder(std::string& problem) {
    const Choice choice = chooseFolder();
    if (choice.folder.empty()) {
        problem = "this folder holds no game data and LOCALAPPDATA names no folder to play in";
        return false;
    }
    if (choice.refreshed) {
        // The source is checked before the folder is made, so that a murk.exe without its data
        // files leaves no empty folder behind.
        const std::wstring shipped = programFolder();
        if (shipped.empty() || !holdsGameData(shipped)) {
            problem =
                "the game's data files (boardinfo.dat and the rest) are neither here nor "
                "beside murk.exe";
            return false;
        }
        // A folder left by an earlier start is expected and kept. Only the last part of the path
        // is made, so its parent must exist.
        if (!::CreateDirectoryW(choice.folder.c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS) {
            problem = utf8FromWide(choice.folder) + " cannot be made";
            return false;
        }
        if (!refreshShippedFiles(utf8FromWide(shipped), utf8FromWide(choice.folder), '\\',
                                 problem)) {
            return false;
        }
    }
    // Entered last, once the files are in place.
    if (!::SetCurrentDirectoryW(choice.folder.c_str())) {
        problem = utf8FromWide(choice.folder) + " cannot be entered";
        return false;
    }
    return true;
}

}  // namespace platform
