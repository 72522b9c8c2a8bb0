#pragma once
// Runs a Windows program with its arguments written as for a POSIX shell, so that the same
// argument strings serve the tests on both systems, and collects what it writes.
#include <windows.h>

#include "../support/shell_words.h"
#include "ktsim.h"

#include <string>
#include <vector>

namespace kt::test {

struct ProgramResult {
    int status = -1;
    std::string out;  // stdout and stderr, in the order written
};

inline ProgramResult RunProgram(const std::string& exe, const std::string& args)
{
    ProgramResult r;
    std::string cmd = kt::sim::CommandLineArgument(exe);
    for (const std::string& w : ShellWords(args)) cmd += " " + kt::sim::CommandLineArgument(w);

    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return r;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    BOOL started = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);  // the child holds the only write end now: reading ends when it exits
    if (!started) {
        CloseHandle(readEnd);
        return r;
    }
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) r.out.append(buf, n);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(pi.hProcess, &code)) r.status = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return r;
}

}  // namespace kt::test
