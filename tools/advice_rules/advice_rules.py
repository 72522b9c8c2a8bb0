#!/usr/bin/env python3
"""Makes refused commands of every class, follows each one's value to try, and checks it against the
README's rules for a value to try ("Follow the value to try").

    tools/advice_rules/advice_rules.py [--host build/bin/modelhost] [--jobs 4] [--short]
        [--only TEXT ...] [--commands FILE] [--limit-cpu 60] [--limit-mb 4000]

The commands, each from a class's run in the README's "The runs":
  - one: each integer item of the run (an integer its assignments give in the model's own block,
    `assign #N NAME := V integer`, or `NAME.VALUE := V`; or one the run gives with --set) at
    2000000000, 20000000 and 1000000;
  - two: each pair of the class's items that size something (alone at 20000000, refused) at
    1000000 and 20000000;
  - apart: each such pair, one at 1000000 and the other at 3, each way;
  - defaults: every integer item given with --set at the value its listing assigns, one that sizes
    something at 1000000;
  - and a table of commands of their own: graded sections (DOMAINREV), paths under a count near the
    level, two counts alike where the journal fills, a set with gaps, counts in quotes, a list option given twice, sets a class makes from a
    count, an overridden --set, a spacing.
--short: a handful of cheap refusals instead, for CI. --commands FILE: the commands of FILE alone,
one a line as the shell reads them ('#' lines skipped). --only keeps the commands holding any of the
texts given (case-blind).

Each command is run at --host; one refused (exit 3) ends with a value to try (`modelhost: try ...`,
the whole command, quoted for the shell; a comment after it, `  # ...`, says the search's bracket
was not closed where its bound ended) or with `no value to try`, counted as such. A try is run as
printed, its program replaced by --host, and checked:
  R1 the try lists: its command exits 0 (a try line that does not read as shell words breaks it).
  R2 the bracket: the level is the largest integer the try lowered; every value it lowered raised to
     the next level (the least two-figure number at or above the level over 0.85; a real it raised
     15 % smaller, one it lowered 15 % larger; none past what was given) is refused or fails its
     passes, or a path given is gone (exit 3, 4 or 2, asked with KT_MODELHOST_STATUS_ONLY=1). A
     try whose line says the bracket was not closed is counted as said, and not run so.
  R3 every value given at or below the level stays word for word (one left to the class too), an
     overridden one as written, and so does every word that is no number (the class, the options,
     texts, sets of names).
  R4 every integer given above the level that the try changes, or a count a `sized by` clause of
     the refusal names, comes to the level at two figures (a count may be held at the least
     two-figure number at or above an index of a path given; a set's is its largest); one the try
     drops is left to the class by name, or is a set the try gives its count in place of.
  R5 each `the try leaves to the class X=..., which the class makes from Y=...` names in Y words
     of the try, each its whole path (at the value printed, where one is), one of them lowered.
  R6 no word added (but a count in place of a set the class makes from it: NPOINTS -> NPTS,
     NCURVES -> NCURVE, the set's word gone) and no value raised (but a real a `sized by` clause
     names: a spacing).
  R7 the need (`would need about X MiB for the models and Y MiB for the journal`) is the same pair
     on every line that gives one.

Printed: each command with a rule broken, what the host said last and what broke; a table per rule
(commands it applied to, held, broken, said) and per shape (refused, tries, no value to try); a
summary line `N commands run, M refused, K tries followed, B broken`; and last the CPU and wall time
measured, which alone vary from run to run. A run past --limit-cpu seconds or --limit-mb MB
resident is ended, and said so.

Exit status 1 where any rule is broken, 2 where the host is missing or a command cannot be read.
Its short form is a test (advice_rules_short in tests/CMakeLists.txt); advice_rules_test.py beside
it runs it against stand-in hosts whose tries are known (advice_rules_hosts).
"""
import argparse
import concurrent.futures
import math
import os
import re
import resource
import shlex
import subprocess
import sys
import time
from fractions import Fraction

sys.dont_write_bytecode = True  # no cache left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
for d in (TOOLS, os.path.join(TOOLS, "advice_floor"), os.path.join(TOOLS, "chain_sweep")):
    sys.path.insert(0, d)
import advice_floor  # noqa: E402
import chain_sweep  # noqa: E402
import host_run  # noqa: E402

ROOT = os.path.dirname(TOOLS)
VALUE_OPTIONS = advice_floor.VALUE_OPTIONS
ONE = (2000000000, 20000000, 1000000)
PROBE = 20000000  # past the ceiling on elements: refused at once where the item sizes anything
PAIR = (1000000, 20000000)
LARGE, SMALL = 1000000, 3
# The counts a class makes a set from, by the set: a try may give the count in its place.
SET_COUNTS = {"NPOINTS": "NPTS", "NCURVES": "NCURVE"}
ASSIGNED = re.compile(r"^assign #\d+ ([A-Za-z_][A-Za-z0-9_]*)(?:\.VALUE)? := (-?\d+) integer ")
NEED = re.compile(r"would need about (\d+) MiB for the models and (\d+) MiB for the journal")
NO_VALUE = "modelhost: no value to try"
RULES = [("R1", "the try lists"),
         ("R2", "the bracket"),
         ("R3", "at or below the level, word for word"),
         ("R4", "above the level, at it"),
         ("R5", "left to the class from a value lowered"),
         ("R6", "no word added, no value raised"),
         ("R7", "one need on every line")]


def sections(n):
    """NUMSECTIONS=n, each section's elements growing to 2000000 in the last."""
    words = ["--set", f"NUMSECTIONS={n}"]
    for i in range(1, n + 1):
        words += ["--set", f"SECTION({i}).NUMELEMENTS={i * 2000000 // n}"]
    return words


SPECIAL = [
    ("sections", "DOMAINREV", sections(10)),
    ("sections", "DOMAINREV", sections(100)),
    ("sections", "DOMAINREV", sections(1000)),
    ("paths", "STAGE", ["--set", "NR=200000", "--set", "POW(1).NR=5"]),
    ("paths", "STAGE", ["--set", "NR=200000", "--set", "POW(1).NR=100000"]),
    ("paths", "USERREACTION", ["--set", "NBINT=20000000", "--set", "KT_DBLKINT_SET1={1:3}"]),
    ("paths", "LHHW", ["--set", "NR=2", "--set", "NTERM=400000", "--set", "NTERMS(1)=400000",
                       "--set", "NTERMS(2)=10"]),
    ("paths", "LHHW", ["--set", "NR=1", "--set", "NTERM=3000000", "--set", "NTERMS(1)=3000000"]),
    ("alike", "LHHW", ["--set", "NR=3000", "--set", "NTERM=3000"]),
    ("gaps", "PIPE_INT", ["--set", "NPOINTS={1:299998,300000}"]),
    ("quotes", "PIPE_INT", ["--set", 'NPTS="20000"']),
    ("quotes", "USERREACTION", ["--set", 'NBINT="2000000000"']),
    ("list options", "ZIEGLERNATTA4", ["--list-option", "SITES=3", "--list-option", "SITES=4500"]),
    ("sets", "PIPE_INT", ["--set", "NPOINTS={1:300000}"]),
    ("sets", "PIPE_INT", ["--set", "NPTS=20000", "--set", "NPOINTS={1:10000}"]),
    ("sets", "COMPRPERFCURVE", ["--set", "NCURVES={1:3000000}"]),
    ("overridden", "PIPE_INT", ["--set", "NPTS=5", "--set", "NPTS=6900", "--set", "NPOINTS={1:6900}"]),
    ("spacing", "DOMAINREV", ["--set", "SPACINGPREFERENCE=1e-12"]),
]
# Each refused at the ceiling on elements, its search and its try cheap: under a second of CPU in all
# on an unoptimised build.
SHORT = [
    ["LHHW", "--components", "A,B", "--set", "NTERM=100000000"],
    ["STAGE", "--components", "A,B", "--set", "NR=20000000", "--set", "POW(1).NR=1"],
    ["STAGE", "--components", "A,B", "--set", "NR=20000000", "--set", "POW(1).NR=5"],
    ["USERREACTION", "--set", "NBINT=20000000", "--set", "KT_DBLKINT_SET1={1:3}"],
]


# Reading values

def plain(value):
    """A value as the host reads it: trimmed, a pair of double quotes around it dropped."""
    v = value.strip()
    if len(v) >= 2 and v[0] == v[-1] == '"':
        v = v[1:-1].strip()
    return v


INTEGER = re.compile(r"-?\d+")
MEMBER = re.compile(r"(-?\d+)(?::(-?\d+))?")


def integer_of(value):
    """A count, or the largest integer of a set of integers (a range's end); else None."""
    v = plain(value)
    if INTEGER.fullmatch(v):
        return int(v)
    if len(v) > 2 and v[0] == "{" and v[-1] == "}":
        members = [MEMBER.fullmatch(m.strip()) for m in v[1:-1].split(",")]
        if all(members):
            return max(int(m.group(2) or m.group(1)) for m in members)
    return None


def real_of(value):
    try:
        return float(plain(value))
    except ValueError:
        return None


def with_integer(value, n):
    """VALUE with its integer (a set's largest, at its end) made N, in its own spelling."""
    v = value.strip()
    quoted = len(v) >= 2 and v[0] == v[-1] == '"'
    inner = plain(v)
    if INTEGER.fullmatch(inner):
        text = str(n)
    else:
        text = re.sub(r"-?\d+(\s*)\}$", lambda m: f"{n}{m.group(1)}}}", inner)
    return f'"{text}"' if quoted else text


def two_figures_up(x):
    """The least number of two significant figures at or above X."""
    n = math.ceil(x)
    if n < 100:
        return n
    step = 10 ** (len(str(n)) - 2)
    return -(-n // step) * step


def next_level(level):
    """The level 15 % up: the least two-figure number at or above LEVEL / 0.85."""
    return two_figures_up(Fraction(level * 20, 17))


def two_figured(n):
    return len(str(abs(n)).rstrip("0")) <= 2


class Word:
    """A value given: its option, the path as typed and as the host compares it, the value, the word
    as typed, its place among the arguments and its turn among the values given that path."""

    def __init__(self, option, word, at):
        self.option, self.word, self.at, self.turn = option, word, at, 0
        self.name, self.value = word.split("=", 1)
        self.key = advice_floor.path_key(self.name.strip())

    @property
    def slot(self):
        return (self.option, self.key)


def value_words(args):
    """The values ARGS gives, in order; and its other words, in order."""
    out, rest, turns, i = [], [], {}, 0
    while i < len(args):
        if args[i] in VALUE_OPTIONS and i + 1 < len(args) and "=" in args[i + 1]:
            w = Word(args[i], args[i + 1], i + 1)
            w.turn = turns[w.slot] = turns.get(w.slot, -1) + 1
            out.append(w)
            i += 2
        else:
            rest.append(args[i])
            i += 1
    return out, rest


def in_force(words):
    """The last value given to each path, by (option, path key)."""
    return {w.slot: w for w in words}


def path_indices(key):
    """The integer indices of a path."""
    return [int(i) for inner in re.findall(r"\(([^()]*)\)", key) for i in inner.split(",") if INTEGER.fullmatch(i)]


def read_try(line):
    """(the Try, its comment or None) of a `modelhost: try ...` line, else None. Read as the shell
    reads it: a `#` inside a word (`PATH=c#d`) is the word's, not a comment."""
    if not line.startswith(host_run.TRY):
        return None
    text, comment = host_run.split_comment(line[len(host_run.TRY):])
    try:
        words = shlex.split(text.removesuffix(host_run.UNSEEN))
    except ValueError:
        return None
    return (host_run.Try(words), comment) if words else None


def left_to_class(err):
    """What each `the try leaves to the class` line names: (the value left, as (path key, value),
    and the values it says the class makes it from, each (path key, as printed, value or None))."""
    out = []
    for line in err.split("\n"):
        if advice_floor.LEFT not in line:
            continue
        for part in advice_floor.top_split(line.split(advice_floor.LEFT, 1)[1], "; "):
            left, *rest = advice_floor.top_split(part, ", which ")
            x = advice_floor.named_value(left)
            sources = []
            rest = ", which ".join(rest)
            if rest.startswith("the class makes from "):
                for named in re.split(r", | and ", rest[len("the class makes from "):]):
                    name, eq, value = named.partition("=")
                    sources.append((advice_floor.path_key(name.strip()), named.strip(), value.strip() if eq else None))
            if x:
                out.append(((x[0], plain(x[1])), sources))
    return out


# Checking a try

class Check:
    """What the rules make of a refused command ARGS, its stderr ERR and its try, TRIED (the try's
    arguments), COMMENT the comment its line ended with: the level, the command raised to the next
    level, and each rule's faults (None: the rule does not apply) but those its runs tell (R1, R2)."""

    def __init__(self, args, tried, err, comment):
        self.args, self.tried, self.comment = args, tried, comment
        given, frame = value_words(args)
        got, got_frame = value_words(tried)
        gf, tf = in_force(given), in_force(got)
        # What sized the refusal, not a pass that failed beside it.
        refusals = "\n".join(l for l in err.split("\n") if " pass failed: " not in l)
        sizing = {(k, plain(v)) for k, v in advice_floor.sizing_values(refusals)}
        left = left_to_class(err)
        given_slots = {w.slot for w in given}
        # A count the try gives in place of a set the command gave: what it stands for.
        in_place = {}
        for (option, key), t in tf.items():
            for set_key, count_key in SET_COUNTS.items():
                if key == count_key and (option, count_key) not in given_slots and (option, set_key) in gf:
                    in_place[(option, key)] = gf[(option, set_key)]
        lowered, reals = [], []
        for slot, t in tf.items():
            g = gf.get(slot) or in_place.get(slot)
            if g is None:
                continue
            gn, tn = integer_of(g.value), integer_of(t.value)
            if gn is not None and tn is not None:
                if tn < gn:
                    lowered.append((t, gn, tn))
            elif slot in gf and gn is None and tn is None:
                gr, tr = real_of(g.value), real_of(t.value)
                if gr is not None and tr is not None and gr != tr:
                    reals.append((t, g, gr, tr))
        indices = {i for t in got for i in path_indices(t.key)}
        held = {two_figures_up(i) for i in indices}
        # A count held at an index given under it stands above the level; it does not set it.
        free = [tn for t, _, tn in lowered if not (re.fullmatch(r"[A-Z0-9_]+", t.key) and tn in held)]
        self.level = max(free or [tn for _, _, tn in lowered]) if lowered else None
        level = self.level
        self.faults = {r: None for r, _ in RULES}

        # R2: the try moved 15 % back up.
        self.raised = None
        if lowered or reals:
            out = list(tried)
            up = next_level(level) if level is not None else None
            for t, gn, tn in lowered:
                out[t.at] = f"{t.name}={with_integer(t.value, min(gn, max(tn, up)))}"
            for t, g, gr, tr in reals:
                back = max(tr * 0.85, gr) if tr > gr else min(tr / 0.85, gr)
                out[t.at] = f"{t.name}={back:.6g}"
            self.raised = out
            self.moved = [w for w, v in zip(out, tried) if w != v]

        # R3: what stays. What the try leaves to the class by name above the level, or with none,
        # is R4's and R5's.
        left_values = {x for x, _ in left}
        r3 = []
        if frame != got_frame:
            r3.append(f"the words that are no value, {shlex.join(frame)!r}, become {shlex.join(got_frame)!r}")
        by_turn = {(w.slot, w.turn): w for w in got}
        for g in given:
            last = gf[g.slot] is g
            n = integer_of(g.value)
            if last and n is not None and level is not None and n > level:
                continue  # R4's
            if last and n is None and real_of(g.value) is not None:
                continue  # a real may size by its inverse
            is_left = last and ((g.key, plain(g.value)) in left_values or any(x is g for x in in_place.values()))
            if is_left and (level is None or n is None):
                continue
            t = by_turn.get((g.slot, g.turn))
            if t is None:
                r3.append(f"{g.word} is gone" + (", left to the class" if is_left else ""))
            elif t.word != g.word:
                r3.append(f"{g.word} becomes {t.word}" + ("" if last else " (overridden, to stay as written)"))
        self.faults["R3"] = r3

        # R4: what comes down.
        if level is not None:
            r4 = []
            for slot, g in gf.items():
                n = integer_of(g.value)
                if n is None or n <= level:
                    continue
                t = tf.get(slot)
                if t is None:
                    stands_in = any(s is g for s in in_place.values())
                    if (g.key, plain(g.value)) not in left_values and not stands_in:
                        r4.append(f"{g.word}, above the level {level}, is gone, not left to the class by name")
                    continue
                if t.word == g.word:
                    # A count, not a set: a set given may stay where the try lowers what it sized.
                    if INTEGER.fullmatch(plain(g.value)) and (g.key, plain(g.value)) in sizing:
                        r4.append(f"{g.word} sized the refusal and stands above the level {level}, yet stays")
                    continue
                r4 += at_level(g.word, t, level, held)
            for slot, g in in_place.items():
                r4 += at_level(g.word, tf[slot], level, held)
            self.faults["R4"] = r4

        # R5: what a value left to the class is made from: each a whole path of the try, one lowered.
        if any(sources for _, sources in left):
            r5 = []
            tried_keys = {t.key: t for t in tf.values()}
            for (x_key, x_value), sources in left:
                lowered_one, found = False, True
                for key, named, value in sources:
                    t = tried_keys.get(key)
                    g = next((w for slot, w in list(gf.items()) + list(in_place.items()) if slot[1] == key), None)
                    if t is None:
                        r5.append(f"names {named}, which is no path of the try")
                        found = False
                    elif value is not None and plain(t.value) != plain(value):
                        r5.append(f"names {named}, where the try gives {t.word}")
                        found = False
                    elif g is not None and None not in (integer_of(g.value), integer_of(t.value)) and \
                            integer_of(t.value) < integer_of(g.value):
                        lowered_one = True
                if sources and found and not lowered_one:
                    names = ", ".join(named for _, named, _ in sources)
                    r5.append(f"{x_key}={x_value} is left to the class from {names}, "
                              + ("which the try does not lower" if len(sources) == 1 else "none of which the try lowers"))
            self.faults["R5"] = r5

        # R6: nothing added, nothing raised.
        r6 = []
        for t in got:
            if t.slot not in given_slots and t.slot not in in_place:
                r6.append(f"adds {t.option} {t.word}")
        for slot, g in in_place.items():
            if (slot[0], g.key) in {t.slot for t in got}:
                r6.append(f"gives {tf[slot].word} in place of {g.word}, yet keeps the set's word")
        for t in got:
            g = by_turn_given(given, t) or (in_place.get(t.slot) if tf.get(t.slot) is t else None)
            if g is None:
                continue
            gn, tn = integer_of(g.value), integer_of(t.value)
            if gn is not None and tn is not None:
                if tn > gn:
                    r6.append(f"raises {g.word} to {t.word}")
            elif gn is None and tn is None:
                gr, tr = real_of(g.value), real_of(t.value)
                if gr is not None and tr is not None and tr > gr and (g.key, plain(g.value)) not in sizing:
                    r6.append(f"raises {g.word} to {t.word}, a real no `sized by` names")
        self.faults["R6"] = r6

        # R7: one need.
        needs = [m for line in err.split("\n") for m in NEED.findall(line)[:1]]
        if len(needs) > 1:
            kinds = list(dict.fromkeys(needs))
            self.faults["R7"] = [] if len(kinds) == 1 else \
                ["the need differs: " + ", ".join(f"{a} and {b} MiB" for a, b in kinds)]


def by_turn_given(given, t):
    return next((g for g in given if g.slot == t.slot and g.turn == t.turn), None)


def at_level(given_word, t, level, held):
    """What is wrong with T, the try's word for GIVEN_WORD given above LEVEL, or nothing."""
    tn = integer_of(t.value)
    if tn is None:
        return [f"{given_word} becomes {t.word}, no integer"]
    if tn == level or (tn > level and tn in held and re.fullmatch(r"[A-Z0-9_]+", t.key)):
        return [] if two_figured(tn) else [f"{given_word} becomes {t.word}, not at two figures"]
    return [f"{given_word} becomes {t.word}, not the level {level}"]


# Running

class Limits:
    def __init__(self, cpu, peak):
        self.cpu, self.peak = cpu, peak


def host_env(host, status_only=False):
    env = dict(os.environ)
    env.pop("KT_MODELHOST_STATUS_ONLY", None)
    if status_only:
        env["KT_MODELHOST_STATUS_ONLY"] = "1"
    # The library the host loads is the one beside it, not another build's.
    env["LD_LIBRARY_PATH"] = os.path.dirname(os.path.abspath(host)) + \
        (":" + env["LD_LIBRARY_PATH"] if env.get("LD_LIBRARY_PATH") else "")
    return env


def run(host, args, limits, status_only=False):
    """Status, stderr, CPU seconds, peak bytes and why it was ended (or None) of one run."""
    return host_run.run(host, args, limits.cpu, limits.peak, host_env(host, status_only))


def last_line(err):
    return next((l for l in reversed(err.split("\n")) if l.strip()), "")


ENDED = {"cpu": "ended past the CPU limit", "peak": "ended past the memory limit",
         "wall": "ended asleep past ten times the CPU limit"}


def said(status, err, ended):
    if ended:
        return ENDED[ended]
    last = last_line(err)
    return f"exit {status}" + (f": {last}" if last and status != 0 else "")


class Outcome:
    """One command: its run, and where it was refused with a value to try, the try's run and the
    command raised to the next level's; each rule's verdict."""

    def __init__(self, host, shape, args, limits):
        self.shape, self.args = shape, args
        self.status, err, _, _, self.ended = run(host, args, limits)
        self.refused = self.status == 3 and not self.ended
        self.last = last_line(err)
        self.tried = self.no_value = False
        self.verdicts = {}  # rule: ("held" | "broken" | "said", [what broke])
        if not self.refused:
            return
        if self.last.startswith(NO_VALUE):
            self.no_value = True
            return
        read = read_try(self.last)
        if read is None:
            self.verdicts["R1"] = ("broken", ["no value to try read from the last line"])
            return
        self.tried = True
        value, comment = read
        tried = value.arguments(args, advice_floor.apply_try)
        check = Check(args, tried, err, comment)
        status, err1, _, _, ended = run(host, tried, limits)
        self.verdicts["R1"] = ("held", []) if status == 0 and not ended else ("broken", [said(status, err1, ended)])
        if check.raised is not None:
            if comment is not None:
                self.verdicts["R2"] = ("said", [])
            else:
                status, _, _, _, ended = run(host, check.raised, limits, status_only=True)
                # Refused, failing its passes, or a path given gone (exit 2): no level to try.
                if status in (2, 3, 4) and not ended:
                    self.verdicts["R2"] = ("held", [])
                else:
                    how = ENDED[ended] if ended else "lists" if status == 0 else \
                        f"exits {status}"
                    self.verdicts["R2"] = ("broken", [f"raised to the next level ({' '.join(check.moved)}) it {how}"])
        for rule, faults in check.faults.items():
            if faults is not None:
                self.verdicts[rule] = ("broken", faults) if faults else ("held", [])

    def broken(self):
        return [(r, v[1]) for r, v in sorted(self.verdicts.items()) if v[0] == "broken"]


# Making the commands

def integer_items(listing, run_args):
    """The integer items of a run, each with the value in force: the run's own --set integers as it
    gives them, then those the model's own block assigns (the last assignment not refused)."""
    items = {}
    for i in range(1, len(run_args)):
        if run_args[i - 1] == "--set" and chain_sweep.GIVEN_INTEGER.match(run_args[i]):
            name, value = run_args[i].split("=", 1)
            items[name] = value
    own, blocks = {}, 0
    for line in listing.splitlines():
        blocks += line.startswith("model ")
        if blocks > 1:
            break
        m = ASSIGNED.match(line)
        if m and not line.endswith(" refused"):
            own[m.group(1)] = m.group(2)
    for name, value in own.items():
        if name.upper() not in {n.upper() for n in items}:
            items[name] = value
    return items


def with_words(run_args, words):
    """The run with each (option, NAME=VALUE) of WORDS in the place of the run's own value of that
    path, the first time; else after it."""
    out, replaced = list(run_args), set()
    for i in range(0, len(words), 2):
        option, word = words[i], words[i + 1]
        key = advice_floor.path_key(word.split("=", 1)[0])
        for j in range(1, len(out)):
            if (option, key) not in replaced and out[j - 1] == option and "=" in out[j] and \
                    advice_floor.path_key(out[j].split("=", 1)[0]) == key and j < len(run_args):
                out[j] = word
                replaced.add((option, key))
                break
        else:
            out += [option, word]
    return out


def class_commands(run_args, items, sizing):
    """(shape, arguments) of the generic shapes of one class: ITEMS its integer items with their
    values, SIZING those that size something."""
    out = []
    for name in items:
        out += [("one", with_words(run_args, ["--set", f"{name}={v}"])) for v in ONE]
    for i, a in enumerate(sizing):
        for b in sizing[i + 1:]:
            out.append(("two", with_words(run_args, ["--set", f"{a}={PAIR[0]}", "--set", f"{b}={PAIR[1]}"])))
            out.append(("apart", with_words(run_args, ["--set", f"{a}={LARGE}", "--set", f"{b}={SMALL}"])))
            out.append(("apart", with_words(run_args, ["--set", f"{b}={LARGE}", "--set", f"{a}={SMALL}"])))
    for large in sizing:
        words = []
        for name, value in items.items():
            words += ["--set", f"{name}={LARGE if name == large else value}"]
        out.append(("defaults", with_words(run_args, words)))
    return out


def special_commands(runs):
    by_class = {r[0]: r for r in runs}
    return [(shape, with_words(by_class[c], words)) for shape, c, words in SPECIAL if c in by_class]


def made_commands(host, limits, jobs):
    """Every shape's commands over the README's runs."""
    runs = chain_sweep.sensible_runs(chain_sweep.readme())

    def items_of(r):
        p = subprocess.run([host] + r, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=host_env(host),
                           stdin=subprocess.DEVNULL, text=True, errors="replace")
        return integer_items(p.stdout, r)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        per_run = list(pool.map(items_of, runs))
        probes = [(r, n) for r, items in zip(runs, per_run) for n in items]
        refused = list(pool.map(
            lambda p: run(host, with_words(p[0], ["--set", f"{p[1]}={PROBE}"]), limits, status_only=True)[0] == 3,
            probes))
    sizing = {}
    for (r, n), yes in zip(probes, refused):
        if yes:
            sizing.setdefault(r[0], []).append(n)
    out = []
    for r, items in zip(runs, per_run):
        out += class_commands(r, items, sizing.get(r[0], []))
    return out + special_commands(runs)


def listed_commands(path):
    return [("listed", advice_floor.shell_words(line.strip())) for line in open(path, encoding="utf-8")
            if line.strip() and not line.lstrip().startswith("#")]


def shown(args, room=400):
    """A command as the shell reads it, its middle left out past ROOM characters."""
    text = shlex.join(args)
    if len(text) <= room or len(args) <= 16:
        return text
    head, tail = shlex.join(args[:12]), shlex.join(args[-4:])
    return f"{head} … ({len(args) - 16} words) … {tail}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--host", default=os.path.join(ROOT, "build", "bin", "modelhost"),
                    help="the host, of an optimised build (default build/bin/modelhost)")
    ap.add_argument("--jobs", type=int, default=4, help="commands at once (default 4: a run may take 1 GB)")
    ap.add_argument("--short", action="store_true", help="a handful of cheap refusals, for CI")
    ap.add_argument("--commands", metavar="FILE", help="the commands of FILE, one a line, instead of those made")
    ap.add_argument("--only", action="append", default=[], help="the commands holding this text (case-blind); repeatable")
    ap.add_argument("--limit-cpu", type=int, default=60, help="CPU seconds after which a run is ended (default 60)")
    ap.add_argument("--limit-mb", type=float, default=4000.0, help="resident MB after which a run is ended (default 4000)")
    o = ap.parse_args()
    began, cpu_began = time.monotonic(), resource.getrusage(resource.RUSAGE_CHILDREN)
    if not os.access(o.host, os.X_OK):
        print(f"no host at {o.host}", file=sys.stderr)
        return 2
    limits = Limits(max(1, o.limit_cpu), o.limit_mb * 1e6)
    jobs = max(1, o.jobs)
    try:
        if o.commands:
            commands = listed_commands(o.commands)
        elif o.short:
            commands = [("short", list(c)) for c in SHORT]
        else:
            commands = made_commands(o.host, limits, jobs)
    except (ValueError, OSError) as e:
        print(e, file=sys.stderr)
        return 2
    only = [t.upper() for t in o.only]
    commands = [(s, a) for s, a in commands if not only or any(t in shlex.join(a).upper() for t in only)]

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(lambda c: Outcome(o.host, c[0], c[1], limits), commands))

    broken = 0
    for x in outcomes:
        if x.ended:
            print(f"{x.shape}: {shown(x.args)}\n  {ENDED[x.ended]}")
        faults = x.broken()
        if not faults:
            continue
        broken += 1
        print(f"{x.shape}: {shown(x.args)}\n  the host said: {x.last if len(x.last) <= 400 else x.last[:400] + ' …'}")
        for rule, what in faults:
            for w in what:
                print(f"  {rule}: {w}")

    print()
    print(f"{'rule':<48}{'commands':>9}{'held':>7}{'broken':>8}{'said':>6}")
    for rule, title in RULES:
        v = [x.verdicts[rule][0] for x in outcomes if rule in x.verdicts]
        said_n = str(v.count("said")) if rule == "R2" else "-"
        print(f"{rule + ' ' + title:<48}{len(v):>9}{v.count('held'):>7}{v.count('broken'):>8}{said_n:>6}")
    print()
    print(f"{'shape':<16}{'commands':>9}{'refused':>9}{'tries':>7}{'no value':>10}{'broken':>8}")
    for shape in dict.fromkeys(x.shape for x in outcomes):
        xs = [x for x in outcomes if x.shape == shape]
        print(f"{shape:<16}{len(xs):>9}{sum(x.refused for x in xs):>9}{sum(x.tried for x in xs):>7}"
              f"{sum(x.no_value for x in xs):>10}{sum(bool(x.broken()) for x in xs):>8}")
    print()
    print(f"{len(outcomes)} commands run, {sum(x.refused for x in outcomes)} refused, "
          f"{sum(x.tried for x in outcomes)} tries followed, {broken} broken")
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = used.ru_utime + used.ru_stime - cpu_began.ru_utime - cpu_began.ru_stime
    print(f"measured, not the same from run to run: CPU {cpu:.1f} s of the hosts, wall {time.monotonic() - began:.1f} s")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
