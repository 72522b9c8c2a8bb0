"""One run of the host as the sweeps make it: its status, stderr, CPU and peak, ended at its bounds.
Shared by tools/chain_sweep and tools/advice_floor."""
import os
import resource
import signal
import subprocess
import tempfile
import time

PAGE = os.sysconf("SC_PAGE_SIZE")


def rss(pid):
    """Resident bytes of a running process, 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/statm") as f:
            return int(f.read().split()[1]) * PAGE
    except (OSError, IndexError, ValueError):
        return 0


def run(host, args, cpu_limit, peak_limit, env=None):
    """Status, stderr, CPU seconds, peak bytes and why it was ended (or None) of one run: past
    cpu_limit seconds of CPU, or peak_limit bytes resident, or asleep ten times as long.

    The figures are the child's own rusage. The CPU limit is set on the child once it runs, not
    in preexec_fn, which is not safe beside the pool's threads; the resident size is watched,
    since an address-space limit would refuse a build's reservations rather than its use."""
    with tempfile.TemporaryFile() as err:
        p = subprocess.Popen([host] + args, stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL, env=env)
        try:
            resource.prlimit(p.pid, resource.RLIMIT_CPU, (cpu_limit, cpu_limit + 5))
            resource.prlimit(p.pid, resource.RLIMIT_CORE, (0, 0))
        except (ProcessLookupError, PermissionError):
            pass  # gone already
        began, pause, ended = time.monotonic(), 0.001, None
        while True:
            pid, status, usage = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if ended is None:
                if rss(p.pid) > peak_limit:
                    ended = "peak"
                elif time.monotonic() - began > 10 * cpu_limit:
                    ended = "wall"  # asleep: the CPU limit never comes
                if ended:
                    p.kill()
            time.sleep(pause)
            pause = min(2 * pause, 0.05)
        code = os.waitstatus_to_exitcode(status)
        if ended is None and code == -signal.SIGXCPU:
            ended = "cpu"
        err.seek(0)
        text = err.read().decode("utf-8", "replace")
    return code, text, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, ended
