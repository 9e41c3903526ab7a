// The console tests' helper, a Windows program run under Wine in a terminal
// pane (tests/e2e/windows_console_test.py):
//
//   consolehelper run REPORT PROGRAM [ARGS...]
//     A stand-in for a shell that keeps its console: notes the console's
//     modes and code pages, runs PROGRAM on the same console and waits for
//     it (a Ctrl-C is the program's to take, not this one's), notes them
//     again, then reads one line as a shell would, with the modes the program
//     left, and writes it all to the file REPORT.
//   consolehelper resize WIDTH HEIGHT
//     Resizes the screen buffer and the window of the console that murk.exe
//     runs on, as the console does when its window is dragged larger: the
//     console that Wine gives a terminal keeps the size it started with.
#include <windows.h>
// clang-format off
#include <tlhelp32.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

BOOL WINAPI leaveItToTheProgram(DWORD) {
    return TRUE;
}

struct ConsoleState {
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    UINT inputCodePage = 0;
    UINT outputCodePage = 0;
};

ConsoleState stateNow() {
    ConsoleState state;
    ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &state.inputMode);
    ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &state.outputMode);
    state.inputCodePage = ::GetConsoleCP();
    state.outputCodePage = ::GetConsoleOutputCP();
    return state;
}

void writeState(std::FILE* report, const char* when, const ConsoleState& state) {
    std::fprintf(report, "%s input mode %#lx output mode %#lx code pages %u %u\n", when,
                 state.inputMode, state.outputMode, state.inputCodePage, state.outputCodePage);
}

int run(const wchar_t* reportPath, int count, wchar_t** words) {
    std::wstring command;
    for (int i = 0; i < count; ++i) {
        command += (i > 0 ? L" \"" : L"\"") + std::wstring(words[i]) + L"\"";
    }
    ::SetConsoleCtrlHandler(leaveItToTheProgram, TRUE);
    const ConsoleState before = stateNow();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return 2;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    const ConsoleState after = stateNow();
    std::FILE* report = _wfopen(reportPath, L"w");
    if (report == nullptr) {
        return 2;
    }
    std::fprintf(report, "status %lu\n", status);
    writeState(report, "before", before);
    writeState(report, "after", after);
    std::fflush(report);
    wchar_t line[256];
    DWORD got = 0;
    if (::ReadConsoleW(::GetStdHandle(STD_INPUT_HANDLE), line, 255, &got, nullptr)) {
        std::string text;
        for (DWORD i = 0; i < got; ++i) {
            if (line[i] != L'\r' && line[i] != L'\n') {
                text += static_cast<char>(line[i] < 0x80 ? line[i] : '?');
            }
        }
        std::fprintf(report, "read %s\n", text.c_str());
    }
    std::fclose(report);
    return 0;
}

DWORD processNamed(const wchar_t* name) {
    DWORD found = 0;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name) == 0) {
            found = entry.th32ProcessID;
        }
    }
    ::CloseHandle(snapshot);
    return found;
}

int resize(SHORT width, SHORT height) {
    const DWORD game = processNamed(L"murk.exe");
    ::FreeConsole();
    if (game == 0 || !::AttachConsole(game)) {
        return 2;
    }
    const HANDLE screen =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    const SMALL_RECT window{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
    const bool resized = ::SetConsoleScreenBufferSize(screen, COORD{width, height}) &&
                         ::SetConsoleWindowInfo(screen, TRUE, &window);
    return resized ? 0 : 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 4 && std::wcscmp(argv[1], L"run") == 0) {
        return run(argv[2], argc - 3, argv + 3);
    }
    if (argc == 4 && std::wcscmp(argv[1], L"resize") == 0) {
        return resize(static_cast<SHORT>(_wtoi(argv[2])), static_cast<SHORT>(_wtoi(argv[3])));
    }
    std::fprintf(stderr, "usage: consolehelper run REPORT PROGRAM [ARGS...] | resize W H\n");
    return 2;
}
