// Preloaded into the host by the tests of its check: each command the host runs to see a try list
// (the check switch set) adds a line to the file KT_KILLS_FILE names, then ends itself by SIGKILL,
// as the kernel ends one that runs out of memory: every one where KT_KILL_CHECKS is "all", the first
// alone where it is "first". Where it is "unstartable", the host cannot start one at all, as when
// its program was removed by a rebuild: each spawn is counted and fails.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

namespace {

// One line for a check; `first` where the file was made here, the run's first check.
void Count(const char* to, bool& first)
{
    int fd = open(to, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0644);
    first = fd >= 0;
    if (!first) fd = open(to, O_WRONLY | O_APPEND);
    if (fd < 0) return;
    (void)!write(fd, "check\n", 6);
    close(fd);
}

bool Asked(const char* which)
{
    const char* to = std::getenv("KT_KILLS_FILE");
    const char* asked = std::getenv("KT_KILL_CHECKS");
    return to && *to && asked && std::strcmp(asked, which) == 0;
}

__attribute__((constructor)) void Began()
{
    const char* check = std::getenv("KT_MODELHOST_STATUS_ONLY");
    if (!check || std::strcmp(check, "1") != 0 || !(Asked("all") || Asked("first"))) return;
    bool first = false;
    Count(std::getenv("KT_KILLS_FILE"), first);
    if (Asked("all") || first) raise(SIGKILL);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int posix_spawn(pid_t* pid, const char* path,
                                                                  const posix_spawn_file_actions_t* files,
                                                                  const posix_spawnattr_t* attrs, char* const argv[],
                                                                  char* const envp[])
{
    if (Asked("unstartable")) {
        bool first = false;
        Count(std::getenv("KT_KILLS_FILE"), first);
        return ENOENT;
    }
    using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                          char* const[]);
    static const Spawn real = reinterpret_cast<Spawn>(dlsym(RTLD_NEXT, "posix_spawn"));
    return real ? real(pid, path, files, attrs, argv, envp) : ENOSYS;
}
