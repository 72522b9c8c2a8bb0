// modelhost: loads the model library, creates one model by name, drives it and prints its listing.
#include "ktsim.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif
#if defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#endif

namespace {

// A stream may refuse what is written to it (a full disk, a pipe closed): the host's status then
// says that what it wrote is not whole, whatever the run gave. The first cause is kept for each.
int g_listingError = 0;
int g_messageError = 0;

void Put(std::FILE* stream, const std::string& text, int& failed)
{
    if (failed) return;
    errno = 0;
    // A message is written as it comes: a C library may buffer stderr that is not a terminal (the
    // Windows one does so for fwrite), and it would then follow the listing instead of leading it.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || (stream == stderr && std::fflush(stderr) != 0))
        failed = errno ? errno : EIO;
}

// stdout is buffered: what it holds is refused only when it is flushed.
void FlushListing()
{
    errno = 0;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && !g_listingError) g_listingError = errno ? errno : EIO;
}

void Say(const std::string& message)
{
    // After what the listing wrote so far, in the order a reader of both streams expects.
    FlushListing();
    Put(stderr, "modelhost: " + message + "\n", g_messageError);
}

// The status the host ends with: the run's, unless what went to stdout (the listing, or the usage)
// or a message was not written whole.
int Finish(int status, const char* written = "the listing")
{
    FlushListing();
    if (g_listingError) {
        Say(std::string(written) + " could not be written whole: " + std::strerror(g_listingError));
        return 5;
    }
    if (g_messageError) return 5;
    return status;
}

int Fail(const std::string& message)
{
    Say(message);
    return Finish(2);
}

// A value to try is run as a command of its own before it is given: this program, in a process
// that holds nothing from the refused run, told by the environment to answer with its status alone.
constexpr const char* kCheckOnly = "KT_MODELHOST_STATUS_ONLY";

#if defined(_WIN32)
int RunAlone(const std::vector<std::string>& args)
{
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return -1;
    std::string line = kt::sim::CommandLineArgument(self);
    for (const std::string& a : args) line += " " + kt::sim::CommandLineArgument(a);
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    SetEnvironmentVariableA(kCheckOnly, "1");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    HANDLE none = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    SetHandleInformation(none, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    si.hStdInput = nullptr;
    si.hStdOutput = none;
    si.hStdError = none;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessA(self, text.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(kCheckOnly, nullptr);
    if (none != INVALID_HANDLE_VALUE) CloseHandle(none);
    if (!started) return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    const bool got = GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return got ? static_cast<int>(code) : -1;
}
#else
int RunAlone(const std::vector<std::string>& args)
{
#if defined(__GLIBC__)
    // The heap this host keeps for its own runs goes back while the command runs beside it: the
    // two together are what the machine holds.
    malloc_trim(0);
#endif
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = '\0';
    std::vector<std::string> words{self};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string check = std::string(kCheckOnly) + "=";
    std::vector<std::string> env{check + "1"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, check.c_str(), check.size()) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // The listing is read byte for byte, on every system alike: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
#if defined(__GLIBC__)
    // A set of ten million elements is copied each time it is given. By default the C library maps
    // every such block afresh and faults its pages in at each copy, which costs more than the copy;
    // a host that runs one model and ends may keep its heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
#if defined(SIGPIPE)
    // A reader that went away is a write refused like any other: the status says so, rather than
    // a signal ending the host with nothing said.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(F_SETPIPE_SZ)
    fcntl(1, F_SETPIPE_SZ, 1 << 20);
#endif
    // Asked for anywhere on the line, help is all the answer: nothing else is read.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            const kt::sim::Library lib;
            Put(stdout, kt::sim::HostUsage(lib.ClassNames()), g_listingError);
            return Finish(0, "the usage");
        }
    if (argc < 2) {
        const kt::sim::Library lib;
        Put(stderr, kt::sim::HostUsage(lib.ClassNames()), g_messageError);
        return Finish(2);
    }
    kt::sim::HostArguments given;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!kt::sim::ReadHostArguments(args, given, error)) {
        // A form that the host would refuse in turn is no hint: what it refuses is told.
        if (!given.hinted.empty() || !given.hintPaths.empty()) {
            const kt::sim::Library lib;
            if (lib.Loaded()) error = kt::sim::HintTold(lib, args, given, error);
        }
        return Fail(error);
    }
    std::string& model = given.model;
    kt::sim::Options& opts = given.options;
    const bool residuals = given.residuals;

    kt::sim::Library lib;
    kt::sim::FactoryFn factory = lib.Loaded() ? kt::sim::ClassFactory(lib, model) : nullptr;
    if (factory)
        for (auto& structure : opts.structures) kt::sim::ClassFactory(lib, structure.second);
    // Only the host's own word for a check: a value a user left set for another reason (0, no,
    // empty) runs the command as typed.
    const char* only = std::getenv(kCheckOnly);
    const bool check = only && std::strcmp(only, "1") == 0;
    // First on stderr as ever, told with what the class holds where the library has the class.
    if (!check)
        for (const std::string& w : factory ? kt::sim::WarningsTold(factory, model, opts) : given.warnings) Say("warning: " + w);
    if (!lib.Loaded()) return Fail("cannot load the model library: " + lib.Error());
    if (!factory) return Fail(kt::sim::UnknownModel(lib.ClassNames(), model));

    kt::sim::HostCommand command;
    command.program = argv[0];
    command.args = args;
    command.run = RunAlone;
    command.check = check;
    if (command.check)
        return kt::sim::HostRun(factory, model, opts, residuals, [](const std::string&) {}, [](const std::string&) {}, command);
    return Finish(kt::sim::HostRun(
        factory, model, opts, residuals, [](const std::string& chunk) { Put(stdout, chunk, g_listingError); }, Say, command));
}
