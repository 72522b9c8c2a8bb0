// Preloaded into the host by the tests of its check: as each process of a run ends (the host, and
// each command it runs to see a try list), one line to the file KT_PEAKS_FILE names: its pid, its
// parent's, the most it held resident, what its parent held as it began, and the check switch it
// was given ("-" for none). Sizes in KiB, as /proc gives them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A line of /proc/PID/status, in KiB; -1 where it cannot be read.
long StatusKiB(const char* pid, const char* field)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/status", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    const size_t n = std::strlen(field);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kib = std::atol(line + n + 1);
    std::fclose(f);
    return kib;
}

// Read before main: a parent that spawned its check waits for it from then on, holding this.
long g_parentHeld = -1;

__attribute__((constructor)) void Began()
{
    char parent[32];
    std::snprintf(parent, sizeof parent, "%d", static_cast<int>(getppid()));
    g_parentHeld = StatusKiB(parent, "VmRSS");
}

__attribute__((destructor)) void Ended()
{
    const char* to = std::getenv("KT_PEAKS_FILE");
    if (!to || !*to) return;
    const char* check = std::getenv("KT_MODELHOST_STATUS_ONLY");
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%d %d %ld %ld %s\n", static_cast<int>(getpid()), static_cast<int>(getppid()),
                                StatusKiB("self", "VmHWM"), g_parentHeld, check ? (*check ? check : "''") : "-");
    // One write each: the processes of a run append to one file.
    const int fd = open(to, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    if (n > 0) (void)!write(fd, line, static_cast<size_t>(n));
    close(fd);
}

}  // namespace
