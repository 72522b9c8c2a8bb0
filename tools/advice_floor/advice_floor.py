#!/usr/bin/env python3
"""Runs refused commands through two builds of the host, follows each one's value to try, and
prints where the later build does worse than the earlier: a try that listed and no longer does, a
try near the largest that lists and no longer near, a value given that sized nothing and that the
later build's try moves, CPU grown by more than a second, or a peak grown by more than 5 % or past
1000 MB.

    tools/advice_floor/advice_floor.py --before OLD/bin/modelhost --after NEW/bin/modelhost
        [--jobs 4] [--repeat 3] [--commands FILE] [--only TEXT ...] [--cpu-growth 1]
        [--peak-growth 5] [--peak-mb 1000] [--all] [--limit-cpu 300] [--limit-mb 8000] [--same-build]

The commands, each once however many places give it (--commands FILE: those of FILE alone, one a
line as in commands.txt):
  - the README's refused commands: its code-block lines ending `# exit 3`, the commands it quotes as
    ending with a value to try or with none (`CMD` ends `try …`), those of its messages tables'
    rows of exit 3 and those its section "Limits" quotes (`CMD` gives `…`);
  - the refused rows (`status 3`) of tests/tools/host_configurations.txt;
  - tools/advice_floor/commands.txt, one command a line;
  - the README's ZIEGLERNATTA4 run (its reaction set) at 4250 sites given to both the model and
    the set.
Each is read as a POSIX shell reads it (sh with globbing off, so `$(seq …)` is expanded).

At each build a command is run; where it is refused with a value to try (the last line of stderr,
`modelhost: try …`), the try is run at that build. A try is the whole command to paste, its words
quoted for the shell: its program is replaced by the build's host and its arguments run as they
stand. An older host's try is options to change instead: its --set/--value/--list-option values
are applied (a value given is replaced wherever the command gives it under that option, its path
compared case-blind; one not given is added), `(not seen to list)` after them dropped. A command
lists at a build where it exits 0, or its try, followed, does. The CPU of a run is the user and
system time from the child's rusage, the best of --repeat runs of it: CPU figures of one run vary
up to twice on a shared machine, so compare best of three (the default). Its peak, the child's
largest resident size, is the least of those runs'.

A try is near the largest that lists where it lists and, moved 15 % back toward the command, is
refused (exit 3): each value it lowered, a count or a range's end, raised by 15 % and rounded up (a
count the command did not give, standing for a size given otherwise, too), a real moved 15 % back
the way it came (a spacing raised comes down). That run is made once, where the try lists.

Printed: each command below the floor, one that lists at the first build and not at the second;
whose try at the first build is near the largest that lists and at the second lists and is not near;
whose try at the second build gives another value to a --set or --list-option value in force in the
command that sized nothing: no `sized by` clause of the refused run's stderr names it, as given
(NAME=VALUE), and no `the try leaves to the class` line names it, or its new value as what the class
makes a size left to it from (a value the try leaves out is the class's to make; said where the
first build's try moved it too); or whose run or whose try's run (where both builds give one) at the
second build took more than --cpu-growth seconds of CPU more, or peaked at more than --peak-growth
percent more resident memory or past --peak-mb MB (10^6 bytes) from at most that. With each, what
each build said (--all: every command, the others marked ok); then a summary line, how many commands
were run and each build's worst CPU and peak resident memory of a run. Apart from those measured
figures (and which commands pass the CPU and peak bounds) the output is the same on every run.
--only keeps the commands holding any of the texts given (case-blind). A run past --limit-cpu
seconds or --limit-mb MB resident is ended and does not list.

--same-build: the two hosts are one build, run against itself. A command is then below the floor
where it lists at one side and not the other, or where the two say otherwise (each run's status and
last message, the try given): one build's messages are the same on every run. Its CPU and peak are
not judged, figures that swing with the machine's load and tell nothing of one build against itself,
nor is a try's nearness, which one build cannot lose to itself (its runs are not made).

Exit status 1 where any command is below the floor, 2 where a host is missing or a command cannot
be read. Its short form is a test (advice_floor_same in tests/CMakeLists.txt): one build against
itself, --same-build; advice_floor_test.py beside it runs it against stand-in hosts whose figures
and tries are known (advice_floor_hosts).
"""
import argparse
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import host_run  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))
HOST = "build/bin/modelhost "
EXIT3 = re.compile(r"^(.*\S)\s+# exit 3\s*$")
CLASS = re.compile(r"^[A-Z][A-Z0-9_]*$")
# The ZIEGLERNATTA4 sites given alike to the model and its reaction set.
ZN_SITES = ["--set", "NSITES=4250", "--set", "RS.NSITES=4250"]


def shell_words(line):
    """The words a POSIX shell makes of LINE, globbing off: a README command may expand `$(seq …)`."""
    p = subprocess.run(["sh", "-c", "set -f; printf '%s\\0' " + line], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    if p.returncode != 0 or p.stderr:
        raise ValueError(f"not read as shell words: {line}")
    return p.stdout.decode("utf-8").split("\0")[:-1]


def readme_claims(text):
    """(line, command, refused) of each command the README's prose or tables quote with what it
    prints, in the forms tests/tools/readme_messages_test.cpp reads: "`CMD` ends `TEXT`", "`CMD`
    gives `TEXT`" (chained with "and"), "`CMD` gives:" before a block, a row "| `CMD` | `TEXT` |" of a
    table headed "| given | try |" as "`CMD` ends `TEXT`". Refused: it ends with advice,
    its table row says exit 3, or the section "Limits" (a refusal's messages) quotes it."""
    paragraphs, in_block, open_, section, tries = [], False, False, "", False
    for n, line in enumerate(text.split("\n"), 1):
        if not line.startswith("|"):
            tries = False
        if line.startswith("```"):
            in_block, open_ = not in_block, False
        elif in_block:
            continue
        elif line.startswith("## "):
            section, open_ = line[3:].strip(), False
        elif not line.strip() or line.startswith("#"):
            open_ = False
        elif line.strip() == "| given | try |":
            tries, open_ = True, False
        elif tries:
            # A row of a table of tries: the command, then what it ends with.
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 2 and re.fullmatch(r"`[^`]*`", cells[0]) and re.fullmatch(r"`[^`]*`", cells[1]):
                paragraphs.append([n, cells[0] + " ends " + cells[1], section, None])
            open_ = False
        elif line.startswith("|"):
            # A table's rows are read one by one: each gives its own exit status.
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            paragraphs.append([n, line, section, cells[1] if len(cells) > 2 else None])
            open_ = False
        elif open_:
            paragraphs[-1][1] += " " + line.lstrip()  # a quote wrapped over two lines reads as one
        else:
            paragraphs.append([n, line, section, None])
            open_ = True
    claims = []
    for n, p, section, exit_cell in paragraphs:
        spans = list(re.finditer(r"`([^`]*)`", p))
        for i, s in enumerate(spans):
            command = s.group(1)
            if " " not in command or not CLASS.match(command.split(" ", 1)[0]):
                continue
            quotes = []
            for j in range(i, len(spans) - 1):
                verb = p[spans[j].end():spans[j + 1].start()]
                if verb.startswith(" and") and j > i:
                    verb = verb[4:]
                if verb not in (" ends ", " gives "):
                    break
                quotes.append((verb.strip(), spans[j + 1].group(1).removeprefix("modelhost: ")))
            if i + 1 == len(spans) and p[s.end():] == " gives:":
                quotes.append(("gives", ""))
            if not quotes:
                continue
            advice = any(v == "ends" and q.startswith(("try ", "no value to try")) for v, q in quotes)
            refused = advice or exit_cell == "3" or (exit_cell is None and section == "Limits")
            claims.append((n, command, refused))
    return claims


def readme_runs(text):
    """The README's sensible runs ("### The runs"), by class."""
    at = text.index("### The runs")
    begin = text.index("```sh", at) + 5
    runs = {}
    for line in text[begin:text.index("```", begin)].splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith(HOST):
            words = shell_words(line[len(HOST):])
            runs[words[0]] = words
    return runs


def readme_commands():
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    out, in_block = [], False
    for n, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            in_block = not in_block
        elif in_block and HOST in line:
            m = EXIT3.match(line[line.index(HOST) + len(HOST):])
            if m:
                out.append((f"README.md:{n}", shell_words(m.group(1))))
    out += [(f"README.md:{n}", shell_words(c)) for n, c, refused in readme_claims(text) if refused]
    out.append(("README.md runs, ZIEGLERNATTA4 at 4250 sites", readme_runs(text)["ZIEGLERNATTA4"] + ZN_SITES))
    return out


def configuration_commands():
    """The host configurations' refused rows: a "run" case with "status 3"."""
    path = os.path.join(ROOT, "tests", "tools", "host_configurations.txt")
    out, current = [], None
    for n, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if line.startswith("run "):
            current = (f"host_configurations.txt:{n}", line[4:])
        elif line.strip() == "status 3" and current:
            out.append((current[0], shell_words(current[1])))
    return out


def listed_commands(path):
    out = []
    for n, line in enumerate(open(path, encoding="utf-8"), 1):
        if line.strip() and not line.lstrip().startswith("#"):
            out.append((f"{os.path.basename(path)}:{n}", shell_words(line.strip())))
    return out


def all_commands(listed):
    """Each command once, with every place that gives it, in the order first given: those of the
    file LISTED alone where it is given."""
    gathered = listed_commands(listed) if listed else \
        readme_commands() + configuration_commands() + listed_commands(os.path.join(HERE, "commands.txt"))
    by_words = {}
    for where, words in gathered:
        by_words.setdefault(tuple(words), []).append(where)
    return [(list(w), places) for w, places in by_words.items()]


def path_key(path):
    """A path as the host compares it: case-blind, blanks outside quotes dropped, a plain name's
    quotes optional (`COEF("A",1)` is `coef(a, 1)`)."""
    out, i = [], 0
    while i < len(path):
        c = path[i]
        if c == '"':
            end = path.find('"', i + 1)
            end = len(path) if end < 0 else end
            inner = path[i + 1:end]
            out.append(inner.upper() if re.fullmatch(r"[A-Za-z0-9_]+", inner) else '"' + inner.upper() + '"')
            i = end + 1
        else:
            if not c.isspace():
                out.append(c.upper())
            i += 1
    return "".join(out)


def apply_try(args, options):
    """The command with each value of an older host's try in force: given under the same option in
    any spelling of its path, it is replaced at each place; not given, it is added at the end."""
    out = list(args)
    for k in range(0, len(options) - 1, 2):
        flag, given = options[k], options[k + 1]
        key = path_key(given.split("=", 1)[0])
        found = False
        for j in range(2, len(out)):
            if out[j - 1] == flag and "=" in out[j] and path_key(out[j].split("=", 1)[0]) == key:
                out[j] = given
                found = True
        if not found:
            out += [flag, given]
    return out


# The options whose values a try moves, and those a user gives sizes by.
VALUE_OPTIONS = ("--set", "--value", "--list-option")
GIVEN_OPTIONS = ("--set", "--list-option")
# How far above a try the largest that lists may be for the try to be near it.
NEAR = 15


def top_split(text, sep):
    """TEXT split at each SEP outside braces, parentheses and quotes: `{1:3}` and `COEF("A",1)` whole."""
    out, depth, quoted, start, i = [], 0, False, 0, 0
    while i < len(text):
        c = text[i]
        if c == '"':
            quoted = not quoted
        elif not quoted and c in "({":
            depth += 1
        elif not quoted and c in ")}":
            depth -= 1
        elif not quoted and depth <= 0 and text.startswith(sep, i):
            out.append(text[start:i])
            start = i = i + len(sep)
            continue
        i += 1
    return out + [text[start:]]


def named_value(word):
    """(path key, value) of a NAME=VALUE word, else None."""
    if "=" not in word:
        return None
    name, value = word.split("=", 1)
    return path_key(name.strip()), value.strip()


def sizing_values(err):
    """Each NAME=VALUE a `sized by` clause of ERR names, as (path key, value): the values the refused
    run says sized what it refused. A clause ends at a `: ` or `; ` of its own, or with its line."""
    out = set()
    for line in err.split("\n"):
        for clause in line.split("sized by ")[1:]:
            clause = top_split(top_split(clause, ": ")[0], "; ")[0]
            out |= {v for v in map(named_value, top_split(clause, ", ")) if v}
    return out


LEFT = "the try leaves to the class "


def left_to_class(err):
    """Each NAME=VALUE of ERR's lines that say what the try leaves to the class, as (path key, value):
    the value given that is left, and any the line says the class makes it from (`NPOINTS={1:10000},
    which it makes {1:20000} of the values given`, `NBINT=600000` of `…, which the class makes from
    NBINT=600000`)."""
    out = set()
    for line in err.split("\n"):
        if LEFT in line:
            for part in top_split(line.split(LEFT, 1)[1], "; "):
                left, *rest = top_split(part, ", ")
                out |= {v for v in map(named_value, [left] + top_split(" ".join(rest), " ")) if v}
    return out


def in_force(args, options):
    """The last value given to each path under OPTIONS, by (option, path key): the one in force."""
    out = {}
    for j in range(1, len(args)):
        if args[j - 1] in options and "=" in args[j]:
            key, value = named_value(args[j])
            out[(args[j - 1], key)] = (args[j].split("=", 1)[0], value)
    return out


def unsized_changes(args, try_args, err):
    """What a try changes of the values given that sized nothing, as (the word given, the change):
    each --set or --list-option value in force in ARGS that TRY_ARGS gives another value, while no
    `sized by` clause of the refused run's stderr ERR names it and no line leaves it to the class or
    names its new value as what the class makes a size left to it from. A value the try leaves out
    is the class's to make: the host drops one the class makes agreeing without a word."""
    given, tried = in_force(args, GIVEN_OPTIONS), in_force(try_args, GIVEN_OPTIONS)
    left = left_to_class(err)
    sized = sizing_values(err) | left
    out = []
    for (option, key), (name, value) in given.items():
        now = tried.get((option, key))
        if now is not None and now[1] != value and (key, value) not in sized and (key, now[1]) not in left:
            out.append((f"{name}={value}", f"moves {name}={value}, which sized nothing, to {now[0]}={now[1]}"))
    return out


COUNT = re.compile(r"(-?\d+)|\{(-?\d+):(-?\d+)\}")


def count_of(text):
    """A count, or a range's end; else None."""
    m = COUNT.fullmatch(text or "")
    return None if not m else int(m.group(1) or m.group(3))


def moved_back(value, given):
    """VALUE of a try moved 15 % back toward GIVEN, what it was given (None: not given, a count that
    stands for a size given otherwise): a count or a range's end the try lowered, raised and rounded
    up; a real as it was moved from GIVEN, a spacing raised coming down. None where it is neither, or
    was not moved."""
    if value == given:
        return None
    n = count_of(value)
    if n is not None:
        if given is not None and not (count_of(given) or 0) > n:
            return None
        up = str(-(-n * (100 + NEAR) // 100))
        return up if COUNT.fullmatch(value).group(1) else f"{{{COUNT.fullmatch(value).group(2)}:{up}}}"
    try:
        now, was = float(value), float(given)
    except (TypeError, ValueError):
        return None
    return f"{now / (1 + NEAR / 100) if was < now else now * (1 + NEAR / 100):.4g}"


def near_miss(args, try_args):
    """TRY_ARGS with every value it moved from ARGS moved 15 % back: where the try is near the largest
    that lists, refused. None where it moved none that can be."""
    given = in_force(args, VALUE_OPTIONS)
    out, moved = list(try_args), False
    for j in range(1, len(out)):
        if out[j - 1] in VALUE_OPTIONS and "=" in out[j]:
            name, value = out[j].split("=", 1)
            was = given.get((out[j - 1], path_key(name.strip())))
            back = moved_back(value.strip(), was[1] if was else None)
            if back is not None:
                out[j], moved = f"{name}={back}", True
    return out if moved else None


def moved_words(before, after):
    """The words of AFTER that are not those of BEFORE in its place."""
    return [w for w, v in zip(after, before) if w != v]


class Limits:
    def __init__(self, cpu, peak):
        self.cpu, self.peak = cpu, peak


def run_once(host, args, limits):
    """Status, stderr, CPU seconds and peak bytes of one run, and why it was ended (or None)."""
    env = dict(os.environ)
    # The library the host loads is the one beside it, not another build's.
    env["LD_LIBRARY_PATH"] = os.path.dirname(os.path.abspath(host)) + \
        (":" + env["LD_LIBRARY_PATH"] if env.get("LD_LIBRARY_PATH") else "")
    return host_run.run(host, args, limits.cpu, limits.peak, env)


class Run:
    """One command at one build: the status and messages of its first run, the best CPU of its runs."""

    def __init__(self, host, args, repeat, limits):
        self.args = args
        self.status, self.err, self.cpu, self.peak, self.ended = run_once(host, args, limits)
        for _ in range(repeat - 1):
            if self.ended:
                break  # ended at a limit: another run only spends the limit again
            _, _, cpu, peak, _ = run_once(host, args, limits)
            self.cpu, self.peak = min(self.cpu, cpu), min(self.peak, peak)

    def last(self):
        return next((l for l in reversed(self.err.split("\n")) if l.strip()), "")

    def said(self):
        """Its status and last message, as printed; stable from run to run."""
        why = {"cpu": "ended past the CPU limit", "peak": "ended past the memory limit",
               "wall": "ended: asleep past ten times the CPU limit"}
        if self.ended:
            return why[self.ended]
        if self.status < 0:
            return f"signal {-self.status}"
        last = self.last().removeprefix("modelhost: ")
        return f"exit {self.status}" + (f", {last}" if last and self.status != 0 else "")


class Outcome:
    """A command at one build: its run, the value to try it gave and that try's run; where that
    lists and JUDGE_NEAR, the try moved 15 % back toward the command, once."""

    def __init__(self, host, args, repeat, limits, judge_near=False):
        self.first = Run(host, args, repeat, limits)
        self.tried = host_run.read_try(self.first.last()) if self.first.status == 3 and not self.first.ended else None
        self.followed = Run(host, self.tried.arguments(args, apply_try), repeat, limits) if self.tried else None
        back = near_miss(args, self.followed.args) if judge_near and self.followed and self.followed.status == 0 else None
        self.back = Run(host, back, 1, limits) if back else None
        self.unsized = unsized_changes(args, self.followed.args, self.first.err) if self.followed else []

    def near(self):
        """Its try lies within 15 % of the largest that lists: it lists, moved 15 % back it is refused."""
        return self.back is not None and self.back.status == 3 and not self.back.ended

    def lists(self):
        return self.first.status == 0 or (self.followed is not None and self.followed.status == 0)

    def peak(self):
        return max(self.first.peak, self.followed.peak if self.followed else 0)

    def said(self):
        """What it said, without figures: the same on every run of one build."""
        if self.first.status == 0:
            return "exit 0"
        if self.followed is None:
            return self.first.said()
        text = f"exit {self.first.status}, try {self.tried}: " + \
            ("lists" if self.followed.status == 0 else self.followed.said())
        if self.back:
            text += f"; moved {NEAR} % back ({shlex.join(moved_words(self.followed.args, self.back.args))}): " + \
                {0: "lists", 3: "refused"}.get(self.back.status if not self.back.ended else None, self.back.said())
        return text

    def describe(self):
        text = self.said()
        figures = f"{self.first.cpu:.2f}" + (f" + {self.followed.cpu:.2f}" if self.followed else "")
        return f"{text}; CPU {figures} s, peak {self.peak() / 1e6:.0f} MB"


def peak_grown(before, after, growth, past):
    """How a peak of BEFORE bytes that became AFTER grew beyond the floor, or None: by more than
    GROWTH percent, or past PAST bytes from at most that. A peak past it at both builds is judged by
    its growth alone: it is no news that it is large."""
    by = after > before * (1 + growth / 100)
    crossed = before <= past < after
    if not (by or crossed):
        return None
    text = f"grew by {100 * (after / before - 1):.0f} %" if before else "grew"
    return text + (f", past {past / 1e6:g} MB" if crossed else "") + f" ({before / 1e6:.0f} to {after / 1e6:.0f} MB)"


def figures_grown(before, after, o):
    """The faults of the CPU and peak figures of a command's runs at two builds."""
    faults = []
    # Run against run: a try one build gives and the other does not is no growth of either.
    grown = after.first.cpu - before.first.cpu
    if grown > o.cpu_growth:
        faults.append(f"CPU grew by {grown:.2f} s")
    if before.followed and after.followed and after.followed.cpu - before.followed.cpu > o.cpu_growth:
        faults.append(f"the try's CPU grew by {after.followed.cpu - before.followed.cpu:.2f} s")
    peak = peak_grown(before.first.peak, after.first.peak, o.peak_growth, o.peak_mb * 1e6)
    if peak:
        faults.append(f"peak {peak}")
    if before.followed and after.followed:
        peak = peak_grown(before.followed.peak, after.followed.peak, o.peak_growth, o.peak_mb * 1e6)
        if peak:
            faults.append(f"the try's peak {peak}")
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--before", required=True, help="the host of the earlier build")
    ap.add_argument("--after", required=True, help="the host of the build judged")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once (default 4: a run may take GBs)")
    ap.add_argument("--repeat", type=int, default=3, help="runs of each, the best CPU taken (default 3)")
    ap.add_argument("--commands", metavar="FILE", help="the commands of FILE, one a line, instead of those gathered")
    ap.add_argument("--only", action="append", default=[], help="the commands holding this text (case-blind); repeatable")
    ap.add_argument("--cpu-growth", type=float, default=1.0, help="CPU seconds a command may grow by (default 1)")
    ap.add_argument("--peak-growth", type=float, default=5.0, help="percent a command's peak may grow by (default 5)")
    ap.add_argument("--peak-mb", type=float, default=1000.0, help="MB a command's peak may not grow past (default 1000)")
    ap.add_argument("--all", action="store_true", help="print every command, those within the floor marked ok")
    ap.add_argument("--limit-cpu", type=int, default=300, help="CPU seconds after which a run is ended (default 300)")
    ap.add_argument("--limit-mb", type=float, default=8000.0, help="resident MB after which a run is ended (default 8000)")
    ap.add_argument("--same-build", action="store_true",
                    help="one build on both sides: judged by what it says at each, not by CPU or peak")
    o = ap.parse_args()
    for host in (o.before, o.after):
        if not os.access(host, os.X_OK):
            print(f"no host at {host}", file=sys.stderr)
            return 2
    try:
        commands = all_commands(o.commands)
    except (ValueError, OSError) as e:
        print(e, file=sys.stderr)
        return 2
    only = [t.upper() for t in o.only]
    commands = [(args, places) for args, places in commands
                if not only or any(t in shlex.join(args).upper() for t in only)]
    limits = Limits(max(1, o.limit_cpu), o.limit_mb * 1e6)
    repeat = max(1, o.repeat)

    with concurrent.futures.ThreadPoolExecutor(max(1, o.jobs)) as pool:
        judge_near = not o.same_build  # one build cannot drift from itself
        futures = [(pool.submit(Outcome, o.before, args, repeat, limits, judge_near),
                    pool.submit(Outcome, o.after, args, repeat, limits, judge_near)) for args, _ in commands]
        results = [(b.result(), a.result()) for b, a in futures]

    printed = 0
    for (args, places), (before, after) in zip(commands, results):
        faults = []
        if before.lists() and not after.lists():
            faults.append("no longer lists")
        # A try that no longer lists is told above.
        if before.near() and after.followed and after.followed.status == 0 and not after.near():
            faults.append(f"the try no longer within {NEAR} % of the largest that lists")
        earlier = {word for word, _ in before.unsized}
        for word, change in after.unsized:
            also = "" if o.same_build or word not in earlier else " (as at the earlier build)"
            faults.append(f"the try {change}{also}")
        if o.same_build:
            if before.said() != after.said():
                faults.append("said otherwise")
        else:
            faults += figures_grown(before, after, o)
        if not faults and not o.all:
            continue
        printed += bool(faults)
        print(f"{shlex.join(args)}   ({', '.join(places)}): {'; '.join(faults) or 'ok'}")
        if before.first.status != after.first.status:
            print(f"  status: {before.first.status} before, {after.first.status} after")
        print(f"  before: {before.describe()}")
        print(f"  after:  {after.describe()}")

    def worst(side):
        runs = [x for r in results for x in (r[side].first, r[side].followed) if x]
        return (f"worst CPU {max((x.cpu for x in runs), default=0):.2f} s, "
                f"peak {max((x.peak for x in runs), default=0) / 1e6:.0f} MB")

    print(f"{len(commands)} commands run at each build (best of {repeat}), {printed} below the floor; "
          f"before: {worst(0)}; after: {worst(1)}")
    return 1 if printed else 0


if __name__ == "__main__":
    sys.exit(main())
