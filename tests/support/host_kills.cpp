// Preloaded into the host by the tests of its check: each command the host runs to see a try list
// (the check switch set) adds a line to the file KT_KILLS_FILE names, then ends itself by SIGKILL,
// as the kernel ends one that runs out of memory: every one where KT_KILL_CHECKS is "all", the first
// alone where it is "first".
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void Began()
{
    const char* check = std::getenv("KT_MODELHOST_STATUS_ONLY");
    const char* to = std::getenv("KT_KILLS_FILE");
    const char* which = std::getenv("KT_KILL_CHECKS");
    if (!check || std::strcmp(check, "1") != 0 || !to || !*to || !which) return;
    // The file made here first: this is the first check of the run.
    int fd = open(to, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0644);
    const bool first = fd >= 0;
    if (!first) fd = open(to, O_WRONLY | O_APPEND);
    if (fd >= 0) {
        (void)!write(fd, "check\n", 6);
        close(fd);
    }
    if (std::strcmp(which, "all") == 0 || (first && std::strcmp(which, "first") == 0)) raise(SIGKILL);
}

}  // namespace
