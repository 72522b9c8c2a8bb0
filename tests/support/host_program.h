#pragma once
// Runs the host next to the test program with arguments written for a POSIX shell, on either
// system, and collects its status with stdout and stderr in the order written.
#include <string>
#if defined(_WIN32)
#include "../windows/run_program.h"
#else
#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#endif

// AddressSanitizer reserves terabytes of address space: no run fits under a 2 GB limit, and the
// runs that fill the byte ceiling are skipped under it. g++ says so with a macro, clang with a
// feature.
#if defined(__SANITIZE_ADDRESS__)
#define KT_HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_HOST_ASAN 1
#endif
#endif

namespace kt_test {

// A file that lies beside a source file of the tests (called with __FILE__): the recorded host
// configurations.
inline std::string Beside(const std::string& source, const std::string& file)
{
    return source.substr(0, source.find_last_of("/\\") + 1) + file;
}

struct HostResult {
    int status = -1;
    std::string out;
};

#if defined(_WIN32)
// The folder of the running test program, where the host and the libraries are built.
inline std::string ProgramDir()
{
    char buf[MAX_PATH];
    std::string self(buf, GetModuleFileNameA(nullptr, buf, MAX_PATH));
    return self.substr(0, self.find_last_of("\\/"));
}

inline HostResult RunHost(const std::string& args)
{
    auto r = kt::test::RunProgram(ProgramDir() + "\\modelhost.exe", args);
    return {r.status, r.out};
}
#else
// The folder of the running test program, where the host and the libraries are built.
inline std::string ProgramDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return self.substr(0, self.find_last_of('/'));
}

inline HostResult RunHost(const std::string& args)
{
    std::string cmd = ProgramDir() + "/modelhost " + args + " 2>&1";
    HostResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> chunk;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), p)) > 0) r.out.append(chunk.data(), got);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
#endif

}  // namespace kt_test
