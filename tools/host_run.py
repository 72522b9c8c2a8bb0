"""One run of the host as the sweeps make it: its status, stderr, CPU and peak, ended at its bounds;
and the reading of the value to try it ends with. Shared by tools/chain_sweep and tools/advice_floor."""
import os
import resource
import shlex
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


def run(host, args, cpu_limit, peak_limit, env=None, keep_stdout=False):
    """Status, stderr, CPU seconds, peak bytes and why it was ended (or None) of one run: past
    cpu_limit seconds of CPU, or peak_limit bytes resident, or asleep ten times as long; with
    keep_stdout, its stdout last: whole, or where keep_stdout is a test of a line's head, the lines it
    keeps. A caller that holds a large listing whole raises the peak of every later run: a child's
    peak counts what its parent held as it started it.

    The figures are the child's own rusage. The CPU limit is set on the child once it runs, not
    in preexec_fn, which is not safe beside the pool's threads; the resident size is watched,
    since an address-space limit would refuse a build's reservations rather than its use."""
    with tempfile.TemporaryFile() as err, tempfile.TemporaryFile() as out:
        p = subprocess.Popen([host] + args, stdout=out if keep_stdout else subprocess.DEVNULL, stderr=err,
                             stdin=subprocess.DEVNULL, env=env)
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
        out.seek(0)
        if callable(keep_stdout):
            listing = "".join(kept_lines(out, keep_stdout))
        else:
            listing = out.read().decode("utf-8", "replace") if keep_stdout else None
    # wait4's figures hold the processes it started and waited for: CPU summed, the peak the largest.
    figures = (code, text, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, ended)
    return figures + (listing,) if keep_stdout else figures


# How much of a line the test of what to keep reads: a set's line in a listing near the ceiling is
# some 80 MB, and eight of them read whole at once, in the pool's threads, would raise the peak of
# every later run by a GB.
LINE_HEAD = 4096


def kept_lines(f, keep):
    """The lines of the binary file F that KEEP, a test of a line's head, keeps, decoded; a line it
    does not keep is passed over a chunk at a time, never read whole."""
    while True:
        head = f.readline(LINE_HEAD)
        if not head:
            return
        whole = head.endswith(b"\n")
        if keep(head.decode("utf-8", "replace")):
            yield (head if whole else head + f.readline()).decode("utf-8", "replace")
        else:
            while not whole:
                rest = f.readline(1 << 20)
                whole = not rest or rest.endswith(b"\n")


TRY = "modelhost: try "
# An older host's options it had not seen list end so.
UNSEEN = " (not seen to list)"


class Try:
    """A value to try as the host printed it, in either form: the options to change in the command
    (an older host's), or the whole command to paste, its program first. A program never starts with
    a dash, an option always does."""

    def __init__(self, words):
        self.words = words
        self.whole = not words[0].startswith("-")

    def arguments(self, args, apply):
        """The arguments of the try's run. The whole command's stand as they are after its program,
        which is dropped: the caller runs the build it means, not whatever path the host was called
        by. Options are put in force in ARGS by APPLY, each script's own way of doing it."""
        return self.words[1:] if self.whole else apply(args, self.words)

    def __str__(self):
        return shlex.join(self.words)


def shell_chars(text):
    """(index, character, quote) for each character of TEXT the shell reads as itself: neither one a
    backslash escapes nor a quote that opens or closes; quote is the one it stands in (None, "'" or
    '"')."""
    quote, i = None, 0
    while i < len(text):
        c = text[i]
        if quote == "'":
            if c == "'":
                quote = None
            else:
                yield i, c, quote
        elif c == "\\":
            i += 1
        elif (quote == '"' and c == '"') or (quote is None and c in "'\""):
            quote = None if quote else c
        else:
            yield i, c, quote
        i += 1


def split_comment(text):
    """TEXT and the shell comment it ends with (None: none): a `#` opening a word, outside quotes."""
    for i, c, quote in shell_chars(text):
        if quote is None and c == "#" and (i == 0 or text[i - 1].isspace()):
            return text[:i].rstrip(), text[i + 1:].strip()
    return text, None


def read_try(line):
    """The Try of a `modelhost: try ...` line, else None; so also for a line whose quotes do not
    read as the shell's, which no host should print. A shell comment after it (how far apart the
    search's bracket stood) is the shell's to drop."""
    if not line.startswith(TRY):
        return None
    try:
        words = shlex.split(split_comment(line[len(TRY):])[0].rstrip().removesuffix(UNSEEN))
    except ValueError:
        return None
    return Try(words) if words else None
