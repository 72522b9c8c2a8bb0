#!/usr/bin/env python3
"""Makes refused commands of every class, follows each one's value to try, and checks it against the
README's rules for a value to try ("Follow the value to try") and what a refused command may cost.

    tools/advice_rules/advice_rules.py [--host build/bin/modelhost] [--jobs 4] [--short]
        [--only TEXT ...] [--commands FILE] [--limit-cpu 60] [--limit-mb 4000]
        [--cost-cpu S] [--cost-mb MB] [--floor HOST]

The commands, each from a class's run in the README's "The runs":
  - one: each integer item of the run (an integer its assignments give in the model's own block,
    `assign #N NAME := V integer`, or `NAME.VALUE := V`; or one the run gives with --set that its
    listing does not call a real) at 2000000000, 20000000 and 1000000;
  - two: each pair of the class's items that size something (alone at 20000000, refused) at
    1000000 and 20000000;
  - apart: each such pair, one at 1000000 and the other at 3, each way;
  - defaults: every integer item given with --set at the value its listing assigns, one that sizes
    something at 1000000;
  - a table of commands of their own: graded sections (DOMAINREV), paths under a count near the
    level, two counts alike where the journal fills, a set with gaps, counts in quotes, a list
    option given twice, sets a class makes from a count, an overridden --set, a spacing;
  - and the shapes users give, where the class has what they need. A set the class makes from a
    count (NPOINTS from NPTS, NCURVES from NCURVE) is one its listing assigns beside that count, the
    offset between them its listing's (PIPE_INT2 makes NPOINTS {1:NPTS-1}, read where the set is
    empty at a count of 5); a domain is a block of sections with a spacing (`SECTION(1).INTERIORNODES`
    and `SPACINGPREFERENCE`, the class's own or a sub-model's, `XDOMAIN.`):
      overridden: the first item that sizes something at 300000 then 3, and at 3 then 300000; each
        such set likewise ({1:300000} and {1:3});
      offset: each such count and its set, at 3 and {1:300000}, at 300000 and {1:3}, at 300000 and
        the set agreeing with it by the class's offset, at 300000 and {1:200000};
      spacing-sections: each domain at 8 sections, seven of 1000 elements and SECTION(3) spaced 1.5e-7;
      two-spacings: each domain at 2 sections both spaced 1e-9, at 8 with sections 3 and 5 spaced
        1.5e-7 and the others of 1000 elements, and SPACINGPREFERENCE=1e-9 beside SECTION(2)'s;
      default-spacing: each domain at 1 section, its MINNODECOUNT where the run's listing gives
        one, each written out beside SPACINGPREFERENCE=1e-12;
      minnodecount: each domain's MINNODECOUNT at 100000 beside 1000000 sections and beside 8;
      graded: sections of i·k elements and of round(k·r^i), r from 1.05 to 2, 10 to 3000 of them
        (GRADED: the whole grid where the run gives the count of sections, two rows elsewhere);
      path-near, path-above: paths under a count, their index about the level the try comes to or
        well above it (LHHW's NTERMS(i) and KAD(r,i,k), STAGE's POW(1).COEF("A",i), POWERLAW's,
        DOMAINREV's SECTION(i) for i from 19001 to 23001 under NUMSECTIONS=200000);
      set-off-1: each such count at 3 beside its set from 2, {2:6000000};
      quoted: each such set, and each domain's SPACINGPREFERENCE, in double quotes; each such set
        with blanks inside the quotes, which the host does not read (exit 2: not followed);
      spelled: NPTS=1e6, NPTS=+1000000, NBINT=2E9 and NR=1.0e3, where the class has the item;
      three-large: the first three items that size something at 1000000, 300000 and 100000;
      list-members: a list option the run gives a count (SITES=1) as a set of several members,
        {4500,1} and {4500,2,3}: the count is its first member.
  - and each row of the README's given/try table ("Follow the value to try"), its command as given.
--short: a cheap command of each shape but graded, and the table's one cheap row, for CI. --commands
FILE: the commands of FILE alone, one a line as the shell reads them ('#' lines skipped), a first
word naming modelhost (the README's `build/bin/modelhost CLASS ...`) dropped. --only keeps the commands holding any of the
texts given (case-blind).

Each command is run at --host; one refused (exit 3) ends with a value to try (`modelhost: try ...`)
or with `no value to try`. A try line is read as bash reads it, globbing off: a word bash would
split, join or expand otherwise than printed shows there (a line with an expansion or an operator
outside quotes is not run at all). The try is run as printed, its program replaced by --host. What
kind each value given is, a count or a real, is the refused run's listing's to say (its `user NAME
:= VALUE KIND` lines, else the item's assignments), not its digits: `LENGTH=2000000` may be a real;
one the listing does not name is read by its digits. A count is read as the host reads it: decimal
or exponent form (`1e6`, `+1000000`, `1.0e3`), an integer where integral and within 32 bits. A
set's count is its largest integer, blanks inside it or not; a list option's set (`--list-option
'SITES={4500,1}'`) counts its first member, and comes down with it, the others kept. The rules
(run with --help for the README sentence each checks):
  R1 the try lists: its command exits 0 (a try line that does not read as words breaks it).
  R2 the bracket: the level is the largest integer the try lowered; every value it lowered raised to
     the next level (the least two-figure number at or above the level over 0.85; a real it raised
     15 % smaller, one it lowered 15 % larger; none past what was given) is refused or fails its
     passes, or a path given is gone (exit 3, 4 or 2, asked with KT_MODELHOST_STATUS_ONLY=1).
  R3 every value given at or below the level stays word for word (one left to the class too), an
     overridden one as written, and so does every word that is no number (the class, the options,
     texts, sets of names) and every real the try does not move.
  R4 every integer given above the level that the try changes, or a count a `sized by` clause of
     the refusal names, comes to the level at two figures (a set's is its largest); one the try
     drops is left to the class by name, or is a set the try gives its count in place of. A count
     that holds paths given under it, those past its parent whose first part is indexed
     (NUMSECTIONS over SECTION(i).…, XDOMAIN.NUMSECTIONS over XDOMAIN.SECTION(i).…, POW(1).NR over
     POW(1).COEF("A",i)), may be held at the least two-figure number at or above such an index, or
     stay as given below it; held, it does not set the level.
  R5 each `the try leaves to the class X=..., which the class makes from Y=...` names in Y words
     of the try, each its whole path (at the value printed, where one is), one of them lowered; and
     X is the class's to make: in the try's own listing X has an `assign` line, no `user X := ...`,
     its value another than given (a listing cut at 1 MiB tells nothing of a line it lacks), and X
     is no real or text.
  R6 no word added, none given more often than in the command (but a count in place of a set the
     class makes from it: NPOINTS -> NPTS, NCURVES -> NCURVE, the set's word gone) and no value
     raised; a real moves only up, where a `sized by` clause names it (a spacing), to a value of
     two significant figures.
  R7 the need (`would need about X MiB for the models and Y MiB for the journal`) is the same pair
     on every line that gives one.
  R8 a try's comment is `  # the search's bound ended with NAME=A ... listing and NAME=B ...
     refused`, the same paths on both sides, those the try moved (none kept as given, none it moved
     left out but past the host's `and N more`); each A is the try's own value of that path; the try
     with each at B is refused (exit 3, 4 or 2, status alone); and the bracket was open: the try
     raised to the next level (R2's command) is not refused. Where all hold, the tool halves
     between the two (the geometric middle at two figures, status alone, up to four runs) to find
     about the farthest that lists, and tells how far short of it the try stood: information, no
     fault.
  R9 no value to try: the values given that a `sized by` clause of the refusal names or that its
     last line names, what the search's runs saw (where no clause names one, every count given),
     each count lowered to one level (1000, 100, 10, 3, each integer given below the largest named,
     and at each index of a path given, at two figures, the level a count holding it stands at; a
     count at or below the level kept), and with a set the class makes from a count given left to
     the class, that count lowered (two an offset apart never meet at one level); each real named
     raised alone (10, 1000, a million and a billion times, at two figures), then with the counts
     at the first of 1000, 100, 10, 3 below them; and two spacings or more given raised together,
     each by the same factors; none of them lists (status alone): one that lists was a try.
  R10 the whole command: the try's first word is the program as called (--host as given), then the
     command's words in their order, each path spelled as given; a try of options alone, an older
     host's, breaks it.
  R11 the cost: the refused run with its search, the processes it starts with it (wait4's figures
     of the child: user and system CPU summed over them, the largest resident size of any), within
     the README's table "What a refused command costs" (its CPU and memory rows, read as the tool
     starts; --cost-cpu and --cost-mb give others). A command past them is run twice more, its
     least figures judged: one run's swing with the machine's load. A run ended at --limit-cpu or
     --limit-mb breaks it too.
  R12 the README's given/try table: each row's command, run as given, ends with the row's try word
     for word (the README's program, build/bin/modelhost, the one called; a `…` any run of
     characters within its word; the row whole, `modelhost: try ...`, or without `modelhost: `).

Each fault is of a kind, about a value given or a run (R2's next level, R9's run that lists). Where
a README sentence says a shape may break a rule (NARROWED: `Where a count is given small beside the
set the class makes from it`, ...), a fault of that rule is said only where the command is of that
shape and the fault is the one the sentence names there; any other stays broken, and a rule with
any fault broken is broken.

--floor HOST: each command is run also at HOST, an earlier host (main as it was), its try read as
at --host (an older host's program path or options alone, the words after the program compared)
and run there, and every command whose try is worse here counted, under any of:
  (a) no try here (none, or one that does not list; the command not listing itself) where the
      one there listed;
  (b) a try lower here than there, a count lower or a spacing larger, none the other way (compared
      path by path, a count given in place of a set as that set), where the try there, run here
      (status alone), lists;
  (c) a value given that the try there kept word for word and the try here lowers;
  (d) slower by a tenth, the refused run's CPU here over 1.1 times there's and 0.05 s more (a
      grain of the clock), with no nearer try here (none higher, none listing where there's did
      not); both run again twice while it seems so, the least of each compared.
The floor is information: it does not change the exit status.

Printed: each command with a rule broken, what the host said last and what broke (a fault said
among them marked so); each fault said, with its command and the sentence it leans on; each try
whose comment holds, with the farthest found to list; a table per rule (commands it applied to,
held, broken, said), one per narrowing's sentence (its beginning, its rule, the commands said by
it) and one per shape (refused, tries, commented, no value to try, broken, and below: the
largest factor a commented try of the shape stood short of the farthest found to list); with
--floor a table of the four counts, then each command counted under each with what set it apart;
a summary line `N commands run, M refused, K tries followed, B broken`; and last the CPU and wall
time measured, with the slowest command's CPU and peak and the largest peak's command, which alone
vary from run to run (and with them R11's verdict on a command near its bounds and the floor's
count (d)). A run past --limit-cpu seconds or --limit-mb MB resident is ended, and said so.

Exit status 1 where any rule is broken, 2 where a host is missing, a command cannot be read, or
the README gives no bounds on the cost and --cost-cpu and --cost-mb are not both given. Its short
form is a test (advice_rules_short in tests/CMakeLists.txt); advice_rules_test.py beside it runs it
against stand-in hosts whose tries are known (advice_rules_hosts).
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
import textwrap
import time
from collections import Counter
from decimal import Decimal, InvalidOperation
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
BOUND = re.compile(r"  # the search's bound ended with (\S.*) listing and (\S.*) refused")
# Where no value to try is said: the levels a count named comes down to, and how far a real named
# goes up, each tried in turn.
NO_VALUE_LEVELS = (1000, 100, 10, 3)
NO_VALUE_FACTORS = (10, 1000, 1000000, 1000000000)
HALVINGS = 4
# Runs of a command whose figures passed a bound, the least of them taken.
COST_RUNS = 3
COSTS_SECTION = "### What a refused command costs"


class Costs:
    """The README's bounds on a refused command, from its table: the rows as written, the CPU in
    seconds and the memory in bytes (a MB 10^6 of them)."""

    def __init__(self, text):
        at = text.find("\n" + COSTS_SECTION + "\n")
        if at < 0:
            raise ValueError(f"README.md has no section {COSTS_SECTION[4:]!r}")
        end = text.find("\n#", at + 1)
        rows = [l.strip() for l in text[at:end if end > 0 else len(text)].split("\n") if l.startswith("|")]
        found = {}
        for unit, first in (("s", "CPU"), ("MB", "memory")):
            for row in rows:
                m = re.fullmatch(r"\|\s*(%s\b[^|]*?)\s*\|\s*(\d+(?:\.\d+)?) %s\s*\|" % (first, unit), row)
                if m:
                    found[unit] = (f"{m.group(1)} | {m.group(2)} {unit}", float(m.group(2)))
                    break
            else:
                raise ValueError(f"README.md's table {COSTS_SECTION[4:]!r} has no row of {first} in {unit}")
        (self.cpu_row, self.cpu), (self.peak_row, mb) = found["s"], found["MB"]
        self.peak = mb * 1e6


def readme_costs():
    """The README's Costs, or None and why not."""
    try:
        return Costs(chain_sweep.readme()), None
    except (OSError, ValueError) as e:
        return None, str(e)


COSTS, COSTS_UNREAD = readme_costs()
RULES = [
    ("R1", "the try lists"),
    ("R2", "the bracket"),
    ("R3", "at or below the level, word for word"),
    ("R4", "above the level, at it"),
    ("R5", "left to the class, made by it"),
    ("R6", "no word added, no value raised"),
    ("R7", "one need on every line"),
    ("R8", "the comment: a bracket left open"),
    ("R9", "no value to try: none lists"),
    ("R10", "the whole command, as given"),
    ("R11", "within what a refused command costs"),
    ("R12", "the README's given/try table"),
]


# Where the README says a rule may not hold: the shape it names, read of what the command gave (a
# Seen), and the fault it names there. Only such a fault of that rule is said; any other stays broken.

class Seen:
    """What a narrowing reads of one command: its words, what the host said, what its listing calls
    each value given; where a try was followed, its words, its comment as printed and, by set, how
    far short of its count the try's listing shows the class making it."""

    def __init__(self, args, err, kinds):
        self.args, self.err, self.kinds = args, err, kinds
        self.tried, self.tail, self.offsets = None, None, {}
        self.force = list(in_force(value_words(args)[0]).values())


def in_quotes(value):
    v = value.strip()
    return len(v) >= 2 and v[0] == v[-1] == '"'


def spacing(w):
    """Whether a value given is a spacing: a --set of an item so named, the class's, a section's or a
    sub-model's (`SECTION(3).PREFERREDSPACING`, `XDOMAIN.SPACINGPREFERENCE`)."""
    return w.option == "--set" and w.key.rsplit(".", 1)[-1] in ("PREFERREDSPACING", "SPACINGPREFERENCE")


def plain_counts(x):
    """The counts given, sets not among them."""
    return [w for w in x.force if members(w.value) is None and x.kinds.count(w) is not None]


def quoted_size(x):
    """The sets and reals given in double quotes (a count in quotes goes down in quotes)."""
    return {w.key for w in x.force if in_quotes(w.value) and
            (members(w.value) is not None or x.kinds.real(w) is not None)}


def count_beside_spacing(x):
    """The counts and the spacings given, where both are: the search lowers counts or moves a real."""
    counts = {w.key for w in plain_counts(x)}
    spaced = {w.key for w in x.force if spacing(w) and x.kinds.real(w) is not None}
    return (counts, spaced) if counts and spaced else None


def list_members(x):
    """The list options read as a count, given as a set of several members (`SITES={4500,1}`)."""
    return {w.key for w in x.force if listed_set(w) and sum(b - a + 1 for a, b in members(w.value) if b >= a) > 1}


def path_under_sub_model(x):
    """Each sub-model's count a path is given under (`POW(1).NR` under `POW(1).COEF("A",16001)`),
    with the counts of its name given beside it (`NR`), which it must agree with."""
    counts, keys = plain_counts(x), [w.key for w in x.force]
    return [(w.key, {c.key for c in counts if c.key.rsplit(".", 1)[-1] == w.key.rsplit(".", 1)[-1]})
            for w in counts if re.search(r"\)\.[^.()]+$", w.key) and held_at(w.key, keys)]


def two_spacings(x):
    """The spacings given, two or more."""
    spaced = {w.key for w in x.force if spacing(w) and x.kinds.real(w) is not None}
    return spaced if len(spaced) > 1 else None


def count_small_beside_set(x):
    """Each count given small beside the set the class makes from it, given large, where the two do
    not meet from 1: the set given starts above 1, or the class makes it short of its count (as the
    try's listing shows: PIPE_INT2's NPOINTS is {1:NPTS-1})."""
    force, out = {w.slot: w for w in x.force}, set()
    for set_key, count_key in SET_COUNTS.items():
        s, c = force.get(("--set", set_key)), force.get(("--set", count_key))
        m, n = (members(s.value), x.kinds.count(c)) if s and c else (None, None)
        if m and n is not None and n < max(b for _, b in m) and (min(a for a, _ in m) > 1 or x.offsets.get(set_key)):
            out.add(c.key)
    return out


def made_short(x, set_key, count_key):
    """How far short of its count the class makes the set, as the try's listing shows, else as the
    host's messages say (`NPTS=2590 makes NPOINTS={1:2589}`); None where neither tells."""
    if set_key in x.offsets:
        return x.offsets[set_key]
    m = re.search(rf"\b{re.escape(count_key)}=(\d+) makes {re.escape(set_key)}=\{{1:(\d+)\}}", x.err or "")
    return int(m.group(1)) - int(m.group(2)) if m else None


def count_and_set_apart(x):
    """Each count given beside a smaller set where the class makes the set short of its count
    (PIPE_INT2's NPOINTS, {1:NPTS-1}), the set's count below what the class would make: the values
    the search lowers together and never brings to one level."""
    force, out = {w.slot: w for w in x.force}, set()
    for set_key, count_key in SET_COUNTS.items():
        s, c = force.get(("--set", set_key)), force.get(("--set", count_key))
        m, n = (members(s.value), x.kinds.count(c)) if s and c else (None, None)
        short = made_short(x, set_key, count_key) if m and n is not None else None
        if short and short > 0 and max(b for _, b in m) < n - short:
            out |= {s.key, c.key}
    return out


def set_given_twice(x):
    """The sets given more than once whose count the try gives in their place."""
    given = value_words(x.args)[0]
    tried = {w.slot for w in value_words(x.tried)[0]} if x.tried else set()
    return {set_key for set_key, count_key in SET_COUNTS.items()
            if sum(w.slot == ("--set", set_key) for w in given) > 1 and ("--set", count_key) in tried and
            all(w.slot != ("--set", count_key) for w in given)}


def holders_untold(x):
    """The spacings given, where what held the most is named with nothing that sized it."""
    held = [line.split("most of it held by", 1)[1] for line in x.err.splitlines() if "most of it held by" in line]
    if not held or any("sized by" in h for h in held):
        return set()
    return {w.key for w in x.force if spacing(w)}


def bound_comment(x):
    """A try with the comment of a search's bound ended."""
    return x.tail is not None and BOUND.fullmatch(x.tail) is not None


def lists_within(f, keys):
    """a run that lists, changing these values alone"""
    return f.kind == "lists" and bool(f.moved) and f.moved <= keys


def spacing_moved(f, shape):
    """a run that lists, a spacing raised, a count given beside it lowered or not"""
    counts, spaced = shape
    return f.kind == "lists" and bool(f.moved & spaced) and f.moved <= counts | spaced


def sub_model_moved(f, shape):
    """a run that lists, the sub-model's count lowered, with the counts of its name alone"""
    return f.kind == "lists" and any(key in f.moved and f.moved <= group for key, group in shape)


def raised_together(f, keys):
    """the run with the spacings raised together lists"""
    return f.kind == "together" and bool(f.moved) and f.moved <= keys


def on_the_count(f, keys):
    """on that count's word alone: it changed, or raised to its next level it lists"""
    return (f.kind == "changed" and f.key in keys) or lists_within(f, keys)


def overridden_set_gone(f, keys):
    """the overridden word of that set gone"""
    return f.kind == "overridden gone" and f.key in keys


def spacing_raised(f, keys):
    """a spacing given raised, though no `sized by` names it"""
    return f.kind == "unsized raise" and f.key in keys


def set_off_the_level(f, keys):
    """that set brought down to another figure than the level"""
    return f.kind == "not at level" and f.key in keys


def next_level_lists(f, _):
    """the try raised to its next level lists"""
    return f.kind == "lists"


# The README's sentences, as they begin there: data, so that a beginning can follow the README.
BOUND_SENTENCE = "Where the bounds (8 runs, 3 commands) end before the bracket closes, the try is the largest seen to list"
SMALL_SENTENCE = "Where a count is given small beside the set the class makes from it"
IN_PLACE_SENTENCE = "Where the try gives a count in place of a set, every word of the set goes, an overridden one too"
UNTOLD_SENTENCE = "Where the refusal names nothing that sized what held the most, a spacing given grows all the same"
NO_VALUE_SENTENCE = "A lower value of those it names may list all the same where"
SPACINGS_SENTENCE = "Of two spacings or more given, the search raises one alone"
APART_SENTENCE = "Where the class makes the set short of its count"
# Each (rule, sentence, shape, fault): a fault of that rule is said where the command is of the shape
# and the fault is the one the sentence names there.
NARROWED = [
    ("R2", BOUND_SENTENCE, bound_comment, next_level_lists),
    ("R2", SMALL_SENTENCE, count_small_beside_set, on_the_count),
    ("R3", SMALL_SENTENCE, count_small_beside_set, on_the_count),
    ("R3", IN_PLACE_SENTENCE, set_given_twice, overridden_set_gone),
    ("R6", UNTOLD_SENTENCE, holders_untold, spacing_raised),
    ("R9", NO_VALUE_SENTENCE, quoted_size, lists_within),
    ("R9", NO_VALUE_SENTENCE, count_beside_spacing, spacing_moved),
    ("R9", NO_VALUE_SENTENCE, list_members, lists_within),
    ("R9", NO_VALUE_SENTENCE, path_under_sub_model, sub_model_moved),
    ("R9", APART_SENTENCE, count_and_set_apart, lists_within),
    ("R4", APART_SENTENCE, count_and_set_apart, set_off_the_level),
    ("R9", SPACINGS_SENTENCE, two_spacings, raised_together),
]


def narrowed(rule, f, x):
    """The sentence that says the fault F of RULE may be, for the command X (a Seen); else None."""
    for r, sentence, shape, fits in NARROWED:
        if r == rule:
            found = shape(x)
            if found and fits(f, found):
                return sentence
    return None


# The README's sentences --help quotes, each with what checks it.

PAIRS = "not checked: a class's pair, which the README's commands under it show (the README test runs them)"
# Each (beginning, what checks it); a sentence a narrowing leans on has its narrowing told beside.
SENTENCE_RULES = [
    ("`modelhost: try build/bin/modelhost …` | paste the words after `try `", "R1, R10"),
    ("`modelhost: try build/bin/modelhost … # the search's bound ended", "R8"),
    ("`modelhost: no value to try: …` | change what it names", "R9"),
    ("The lines before the last say what was refused and what sized it",
     "not checked: R4, R6 and R9 read the `sized by` clauses, none judges them"),
    ("What the refused run and its search cost is in", "R11"),
    ("To learn only whether a command lists", "not checked: the tool's runs of status alone lean on it"),
    ("A value to try is the whole command to paste.", "R10"),
    ("Its line begins `modelhost: try `", "R1: a try is read from such a line alone"),
    ("It names the program as you called it", "R10"),
    ("The host ran it as printed", "R1"),
    ("The refusal's `sized by` and the search's runs tell", "R4, R9"),
    ("Every integer you gave that sized the refusal", "R4"),
    ("A value the `sized by` does not name may stay as given",
     "R4, which judges what a `sized by` names or the try moves, no other"),
    ("Every value at or below the level stays word for word", "R3"),
    ("A count that holds paths given under it", "R4, R9"),
    ("A value is left to the class only where the try lowers", "R5"),
    ("A value given that the class makes from one the try lowers", "R4"),
    ("A try adds no word", "R6"),
    ("A try raises no value", "R6"),
    (UNTOLD_SENTENCE, "R6"),
    ("Only the word in force that sized the refusal changes", "R3"),
    (IN_PLACE_SENTENCE, "R6"),
    ("Where there is no value to try, the last line says so", "R9"),
    (NO_VALUE_SENTENCE, "R9"),
    (SPACINGS_SENTENCE, "R9"),
    ("| given | try |", "R12"),
    ("A try at level L is printed only where L lists", "R2"),
    (SMALL_SENTENCE, "R2"),
    (APART_SENTENCE, "R4, R9"),
    ("`LHHW --components A,B --set NR=400 --set NTERM=400` ends",
     "not checked: its commands are not among those the tool makes; R2 judges their shape"),
    (BOUND_SENTENCE, "R8"),
    ("A try is never below what the class accepts", "R1: such a try would not list"),
    ("The search for a value to try is bounded by its work",
     "not checked: R11 measures the cost, not what bounds it"),
    ("runs of the model in the search", "not checked: the search's runs are the host's, unseen"),
    ("commands run to confirm the try", "not checked: the host's, unseen but in R11's CPU"),
    ("bytes held and journalled by the search's runs", "not checked: the host's own count"),
    ("CPU of an optimised build's refused run", "R11"),
    ("memory of any of its processes", "R11"),
    ("The need, at the 640 MiB, in MiB", "not checked: the need's figures, which only the host's fit knows"),
    ("Where a value to try was found, it is fitted from the search's runs", "R7"),
    ("Otherwise, and where a real goes down", "not checked: the figures the host measured"),
    ("`PIPE_INT`, `TUBRX_TCOOL`: `NPOINTS` is", PAIRS),
    ("`--set NPTS=N` alone makes them agree", PAIRS),
    ("A set given for `PIPE_INT`'s `NPOINTS` is `{1:NPTS}`", PAIRS),
    ("`PIPE_INT2` lists over a set within its own", PAIRS),
    ("`TUBRX_TCOOL` lists over any range from 1", PAIRS),
    ("`STAGE`: its kinetics' `POW(1).NR`", PAIRS),
    ("`LHHW`: each `NTERMS(i)` at most `NTERM`", PAIRS),
    ("`USERREACTION`: its index set", PAIRS),
    ("`ZIEGLERNATTA4`: the model's `NSITES`", PAIRS),
]
NOT_CHECKED = ("It does not check what only the host sees, the need's figures and the runs, commands and bytes "
               "of its search, nor the pairs of values a class must have agree, which the README's commands "
               "under them show.")
LINK = re.compile(r"\[([^\]]*)\]\([^)]*\)")
GIVEN_TRY = "| given | try |"


def section_lines(text, heading):
    """The lines of TEXT under HEADING to the next heading, code blocks left out; None where none."""
    lines = text.split("\n")
    if heading not in lines:
        return None
    out, fenced = [], False
    for line in lines[lines.index(heading) + 1:]:
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            if line.startswith("#"):
                break
            out.append(line)
    return out


def parts_of(lines):
    """(kind, text) of each part of LINES: "row" a table's row, its cells joined by ' | ' (its head
    and rule left out), "table" the given/try table whole (its head, the rows a list), "bullet" an
    item of a list, "text" a paragraph; markdown's links and bold marks dropped."""
    out, i = [], 0

    def flat(t):
        return LINK.sub(r"\1", t).replace("**", "").strip()

    while i < len(lines):
        line = lines[i]
        if line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append([flat(c) for c in lines[i].strip().strip("|").split(" | ")])
                i += 1
            if " ".join(lines[i - len(rows)].split()) == GIVEN_TRY:
                out.append(("table", rows[2:]))
            else:
                out += [("row", " | ".join(r)) for r in rows[2:]]
            continue
        if line.startswith("- "):
            out.append(("bullet", flat(line[2:])))
        elif line.strip():
            para = [line]
            while i + 1 < len(lines) and lines[i + 1].strip() and not lines[i + 1].startswith(("|", "- ")):
                i += 1
                para.append(lines[i])
            out.append(("text", flat(" ".join(para))))
        i += 1
    return out


def sentences_of(text):
    """TEXT split at each full stop a capital, a backtick or a bold mark follows, outside code spans
    and brackets."""
    out, start, code, depth = [], 0, False, 0
    for i, c in enumerate(text):
        if c == "`":
            code = not code
        elif code:
            continue
        elif c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif c == "." and depth <= 0 and re.match(r" [A-Z`*]", text[i + 1:i + 3]):
            out.append(text[start:i + 1])
            start = i + 2
    return out + ([text[start:]] if text[start:].strip() else [])


def readme_sentences(text):
    """The README sentences --help quotes, each (section, sentence): the given/try table one, its
    head with its rows' count. Where a section is missing, ValueError."""
    out = []

    def read(heading):
        lines = section_lines(text, heading)
        if lines is None:
            raise ValueError(f"README.md has no section {heading.lstrip('# ')!r}")
        return parts_of(lines)

    def add(section, parts, kinds):
        for kind, body in parts:
            if kind in kinds:
                found = sentences_of(body) if kind in ("text", "bullet") else \
                    [f"{GIVEN_TRY} ({len(body)} rows)"] if kind == "table" else [body]
                out.extend((section, s) for s in found)

    add("What to do when a run is refused", read("### What to do when a run is refused"), ("row", "bullet"))
    follow = read("### Follow the value to try")
    cut = next((i for i, p in enumerate(follow) if p == ("text", "How far a try goes:")), len(follow))
    add("Follow the value to try", follow[:cut], ("text", "bullet", "table"))
    add("How far a try goes", follow[cut + 1:], ("text", "bullet"))
    add("What a refused command costs", read("### What a refused command costs"), ("text", "row"))
    add("Read a refusal: the need", [p for p in read("### Read a refusal") if p[1][:8] == "The need"], ("text",))
    add("Make values agree", read("### Make values agree"), ("bullet",))
    return out


def flat_text(text):
    return " ".join(text.split())


def checked_by(sentence):
    """What checks a README SENTENCE, by the entry of SENTENCE_RULES it begins with (None: none), and
    the narrowings that lean on it, each (rule, the fault they say)."""
    s = flat_text(sentence)
    rules = [r for begin, r in SENTENCE_RULES if s.startswith(flat_text(begin))]
    leaning = [(r, fits.__doc__) for r, n, _, fits in NARROWED if s.startswith(flat_text(n))]
    return (rules[0] if rules else None), list(dict.fromkeys(leaning))


def readme_rows(text):
    """The given/try table's rows, each (the given command's words, its try as the README writes it)."""
    for kind, body in parts_of(section_lines(text, "### Follow the value to try") or []):
        if kind == "table":
            return [(advice_floor.shell_words(code(given)), code(tried)) for given, tried, *_ in body]
    return []


def code(cell):
    """What a cell's code span holds."""
    return cell[cell.find("`") + 1:cell.rfind("`")] if cell.count("`") >= 2 else cell


def readme_read():
    """The README's sentences and its given/try table; or None for each and why not."""
    try:
        text = chain_sweep.readme()
        return readme_sentences(text), readme_rows(text), None
    except (OSError, ValueError) as e:
        return None, None, str(e)


SENTENCES, TABLE, SENTENCES_UNREAD = readme_read()


def rules_help():
    """The README's sentences, each with what checks it, for --help."""
    lines = ["The README's sentences (read from README.md as the tool starts), each with the rule that checks",
             "it, or why none does; a narrowing's sentence with the fault it says, not broken:"]
    if SENTENCES is None:
        return "\n".join(lines + [f"  ({SENTENCES_UNREAD})", "", NOT_CHECKED])
    section = None

    def fill(text, indent):
        return textwrap.fill(text, 100, initial_indent=" " * indent, subsequent_indent=" " * (indent + 1),
                             break_on_hyphens=False)

    for where, sentence in SENTENCES:
        if where != section:
            section = where
            lines.append(f"  {where}")
        rule, leaning = checked_by(sentence)
        # A table row's figure and its unit stay on one line.
        kept = re.sub(r"(\d) (s|MB)$", "\\1\u00a0\\2", sentence)
        lines.append(fill(f"“{kept}” — {rule or 'no entry'}", 4))
        for r, fault in leaning:
            lines.append(fill(f"{r} said where the fault is {fault}", 6))
    lines += ["", textwrap.fill("Not checked: " + NOT_CHECKED, 100)]
    return "\n".join(lines)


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
# The shapes users give, made from each class's run where they apply. A value given large and small,
# one overriding the other, each way; a count and the set the class makes from it, one large and one
# small, each way, and both large, agreeing with the class's offset and not.
OVERRIDE = (300000, 3)
OFFSET = ((3, 300000), (300000, 3), (300000, None), (300000, 200000))
THREE = (1000000, 300000, 100000)
# A set given from 2 beside its count given small: the two never meet from 1.
OFF_ONE = 6000000
# The counts of sections given beside MINNODECOUNT: one the try lowers, one it keeps.
BESIDE_MINNODECOUNT = (1000000, 8)
# Counts as users spell them, each read as the host reads it: an integer where integral.
SPELLED = [("NPTS", "1e6"), ("NPTS", "+1000000"), ("NBINT", "2E9"), ("NR", "1.0e3")]
LIST_MEMBERS = ("{4500,1}", "{4500,2,3}")
# Sections graded linearly (i·k elements) and geometrically (round(k·r^i)): the whole grid where the
# run gives the sections' count, the rows marked elsewhere. Each (sections, k, r or None, elsewhere).
GRADED = [(10, 100000, None, False), (300, 100, None, True), (3000, 2, None, False), (3000, 3, None, False),
          (10, 1000, 2.0, False), (30, 10, 1.5, True), (100, 100, 1.1, False), (300, 1, 1.05, False)]
# Paths under a count, their index about the level the try comes to, or well above it.
PATHS = [
    ("path-near", ["LHHW", "--components", "A,B", "--set", "NR=1", "--set", "NTERM=3000000",
                   "--set", "KAD(1,20001,1)=1"]),
    ("path-near", ["LHHW", "--components", "A,B", "--set", "NR=3000", "--set", "NTERM=3000", "--set", "NTERMS(123)=5"]),
    ("path-near", ["LHHW", "--components", "A,B", "--set", "NR=3000", "--set", "NTERM=3000", "--set", "NTERMS(200)=5"]),
    ("path-near", ["STAGE", "--components", "A,B", "--set", "NR=200000", "--set", "POW(1).NR=200000",
                   "--set", 'POW(1).COEF("A",16001)=-1']),
    ("path-near", ["POWERLAW", "--components", "A,B", "--set", "NR=200000", "--set", 'COEF("A",1)=-1',
                   "--set", 'COEF("B",1)=1', "--set", 'COEF("A",20001)=-1']),
    *[("path-near", ["DOMAINREV", "--set", "NUMSECTIONS=200000", "--set", f"SECTION({i}).NUMELEMENTS=8"])
      for i in (19001, 20001, 21001, 22001, 23001)],
    ("path-above", ["LHHW", "--components", "A,B", "--set", "NR=1", "--set", "NTERM=3000000",
                    "--set", "KAD(1,1000000,1)=1"]),
    ("path-above", ["LHHW", "--components", "A,B", "--set", "NR=3000", "--set", "NTERM=3000",
                    "--set", "NTERMS(2500)=5"]),
    ("path-above", ["STAGE", "--components", "A,B", "--set", "NR=200000", "--set", "POW(1).NR=200000",
                    "--set", 'POW(1).COEF("A",150000)=-1']),
    ("path-above", ["POWERLAW", "--components", "A,B", "--set", "NR=200000", "--set", 'COEF("A",1)=-1',
                    "--set", 'COEF("B",1)=1', "--set", 'COEF("A",150000)=-1']),
]
ZN4 = ["ZIEGLERNATTA4", "--components", "CAT,COCAT,C2H4,PE", "--structure", "RS=ZNGLOBAL", "--set", "ZN=RS",
       "--set", "RS.CATALYST(1)=CAT", "--set", "RS.NCOCAT=1", "--set", "RS.COCATALYST(1)=COCAT",
       "--set", "RS.MONOMER(1)=C2H4", "--set", "POLYMER={PE}", "--set", "CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}",
       "--list-option", "SITES={20000000,1}", "--list-option", "POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}",
       "--set", 'RS.REACTION("PROPAGATION")=Yes']
# Each cheap, most refused at the ceiling on elements: its refused run with its search under 1.2 s of
# CPU on an optimised build, and within the 6 s unoptimised, so the cost holds on either; a count
# beside MINNODECOUNT is never under 1.8 s, the cheapest taken. No graded sections are that cheap.
SHORT = [
    ("one", ["LHHW", "--components", "A,B", "--set", "NTERM=100000000"]),
    ("paths", ["STAGE", "--components", "A,B", "--set", "NR=20000000", "--set", "POW(1).NR=1"]),
    ("paths", ["STAGE", "--components", "A,B", "--set", "NR=20000000", "--set", "POW(1).NR=5"]),
    ("paths", ["USERREACTION", "--set", "NBINT=20000000", "--set", "KT_DBLKINT_SET1={1:3}"]),
    ("overridden", ["LHHW", "--components", "A,B", "--set", "NTERM=3", "--set", "NTERM=100000000"]),
    ("offset", ["PIPE_INT2", "--components", "A,B", "--set", "NPTS=3", "--set", "NPOINTS={1:20000000}"]),
    ("spacing-sections", ["DOMAINREV", "--set", "NUMSECTIONS=3", "--set", "SECTION(1).NUMELEMENTS=20000000",
                          "--set", "SECTION(2).PREFERREDSPACING=1e-13", "--set", "SECTION(3).NUMELEMENTS=20000000"]),
    ("default-spacing", ["DOMAINREV", "--set", "NUMSECTIONS=1", "--set", "SPACINGPREFERENCE=1e-12"]),
    ("path-near", ["STAGE", "--components", "A,B", "--set", "NR=20000000", "--set", "POW(1).NR=20000000",
                   "--set", 'POW(1).COEF("A",16001)=-1']),
    ("path-above", ["LHHW", "--components", "A,B", "--set", "NR=1", "--set", "NTERM=3000000",
                    "--set", "KAD(1,1000000,1)=1"]),
    ("quoted", ["DOMAINREV", "--set", "NUMSECTIONS=2", "--set", 'SPACINGPREFERENCE="1e-12"']),
    ("list-members", ZN4),
    ("three-large", ["DOMAINREV", "--set", "NUMSECTIONS=100000000", "--set", "MINNODECOUNT=30000000",
                     "--set", "ENDNODE=20000000"]),
    ("two-spacings", ["DOMAINREV", "--set", "NUMSECTIONS=2", "--set", "SECTION(1).PREFERREDSPACING=1e-9",
                      "--set", "SECTION(2).PREFERREDSPACING=1e-9"]),
    ("minnodecount", ["DOMAINREV", "--set", "NUMSECTIONS=1", "--set", "MINNODECOUNT=20000000"]),
    ("set-off-1", ["TUBRX_TCOOL", "--components", "A,B", "--set", "NPTS=3", "--set", "NPOINTS={2:20000000}"]),
    ("quoted", ["PIPE_INT", "--components", "A,B", "--set", 'NPOINTS=" {1:300000} "']),
    ("spelled", ["STAGE", "--components", "A,B", "--set", "NR=2E7", "--set", "POW(1).NR=5"]),
    ("spelled", ["USERREACTION", "--set", "NBINT=+20000000", "--set", "KT_DBLKINT_SET1={1:3}"]),
]
# The README's given/try row the short form runs: its refused run with its search under 1.4 s.
SHORT_ROW = "TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:6000000}'"


# Reading values

def plain(value):
    """A value as the host reads it: trimmed, a pair of double quotes around it dropped."""
    v = value.strip()
    if len(v) >= 2 and v[0] == v[-1] == '"':
        v = v[1:-1].strip()
    return v


INTEGER = re.compile(r"-?\d+")
# A number as the host reads one: a sign, digits with a point, an exponent.
NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"


def read_integer(text):
    """An integer as the host reads it (`1e6`, `+1000000`, `1.0e3`, blanks around it): decimal or
    exponent form, integral and within 32 bits; else None."""
    t = text.strip()
    if not re.fullmatch(NUMBER, t):
        return None
    d = Decimal(t)
    # Past ten figures it is out of range: never built, however large its exponent.
    if d and d.adjusted() > 9 or d != d.to_integral_value():
        return None
    n = int(d)
    return n if -2 ** 31 <= n < 2 ** 31 else None


def members(value):
    """The members of a set of integers, each (first, last); else None."""
    v = plain(value)
    if len(v) > 2 and v[0] == "{" and v[-1] == "}":
        out = []
        for m in v[1:-1].split(","):
            m = m.strip()
            if len(m) >= 2 and m[0] == m[-1] == '"':
                m = m[1:-1]
            first, colon, last = m.partition(":")
            a = read_integer(first)
            b = read_integer(last) if colon else a
            if a is None or b is None:
                return None
            out.append((a, b))
        return out
    return None


def integer_of(value):
    """A count, or the largest integer of a set of integers (a range's end); else None."""
    v = plain(value)
    n = read_integer(v)
    if n is not None:
        return n
    m = members(v)
    return max(last for _, last in m) if m else None


def real_of(value):
    try:
        return float(plain(value))
    except ValueError:
        return None


def figures(value):
    """The significant figures a real is written with, or None where it reads as no number."""
    try:
        d = Decimal(plain(value))
    except InvalidOperation:
        return None
    return len(d.normalize().as_tuple().digits) if d.is_finite() else None


def with_integer(value, n):
    """VALUE with its integer (a set's largest, at its end) made N, in its own spelling."""
    v = value.strip()
    quoted = len(v) >= 2 and v[0] == v[-1] == '"'
    inner = plain(v)
    if read_integer(inner) is not None:
        text = str(n)
    else:
        text = re.sub(NUMBER + r"(\s*)\}$", lambda m: f"{n}{m.group(1)}}}", inner)
    return f'"{text}"' if quoted else text


def with_first(value, n):
    """A list option's set VALUE with its first member made N, the count it gives (`SITES={4500,1}`
    is 4500 sites); None where N is another member already."""
    m = members(value)
    if any(first <= n <= last for first, last in m[1:]):
        return None
    v = value.strip()
    quoted = len(v) >= 2 and v[0] == v[-1] == '"'
    text = re.sub(r"^\{(\s*)" + NUMBER + r"(\s*:\s*" + NUMBER + ")?", lambda x: f"{{{x.group(1)}{n}", plain(v), count=1)
    return f'"{text}"' if quoted else text


def listed_set(w):
    """Whether a Word is a list option given as a set of members: its count is its first member."""
    return w.option == "--list-option" and members(w.value) is not None


def count_in(w, value):
    """The count VALUE gives in W's place: a list option's first member, else as integer_of reads it."""
    m = members(value) if w.option == "--list-option" else None
    return m[0][0] if m else integer_of(value)


def with_count(w, n):
    """W's value with the count it gives made N, in its own spelling."""
    return with_first(w.value, n) if listed_set(w) else with_integer(w.value, n)


def lowered_to(value, n):
    """VALUE brought down to N: a count N, a set of integers one range from its least to N (None
    where its least lies above N)."""
    m = members(value)
    if m is None:
        return with_integer(value, n)
    least = min(first for first, _ in m)
    if least > n:
        return None
    quoted = value.strip().startswith('"')
    text = f"{{{least}:{n}}}"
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


def at_two_figures(x, integer):
    """X rounded to two significant figures; an integer stays one."""
    r = float(f"{x:.2g}")
    return int(r) if integer else r


def spelled(x):
    """A real as a value word: its two figures, as Python's shortest form writes them."""
    return f"{x:.2g}"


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


def held_at(key, keys):
    """Where a count KEY that holds paths of KEYS under it may stand: the least two-figure number at
    or above each index of the first part past KEY's parent of each such path (NUMSECTIONS holds
    SECTION(i).…, XDOMAIN.NUMSECTIONS XDOMAIN.SECTION(i).…, POW(1).NR POW(1).COEF("A",i)). A path
    indexed last (SECTION(3).NUMELEMENTS holds nothing of SECTION(3).PREFERREDSPACING) is none."""
    if key.endswith(")"):
        return set()
    parent = key[:key.rfind(".") + 1]
    out = set()
    for k in keys:
        m = re.match(r"[A-Z0-9_]+\(([^()]*)\)", k[len(parent):]) if k != key and k.startswith(parent) else None
        if m:
            out |= {two_figures_up(int(i)) for i in m.group(1).split(",") if INTEGER.fullmatch(i)}
    return out


def path_indices(key):
    """The integer indices of a path."""
    return [int(i) for inner in re.findall(r"\(([^()]*)\)", key) for i in inner.split(",") if INTEGER.fullmatch(i)]


USER = re.compile(r"^user (.+?) := .* (\w+) --[a-z-]+$")
ASSIGN_KIND = re.compile(r"^assign #\d+ (.+?) := .* (\w+) level=")
MODEL = re.compile(r"^model (\S+) ")


def listed_items(listing, user, assign):
    """Each line of LISTING that USER or ASSIGN matches, as (a user value's line, its item's path key,
    the match): a block after the model's own is a sub-model's, its items under its path."""
    prefix, blocks = "", 0
    for line in listing.split("\n"):
        m = MODEL.match(line)
        if m:
            blocks += 1
            prefix = "" if blocks == 1 else m.group(1) + "."
            continue
        m = user.match(line) or assign.match(line)
        if m:
            name = m.group(1)
            yield line.startswith("user "), advice_floor.path_key(prefix + (name[:-6] if name.endswith(".VALUE") else name)), m


def item_kinds(listing):
    """The kind of each item a listing tells (integer, real, set, ...), by path key: a value given's
    `user` line, else the item's last assignment."""
    users, assigned = {}, {}
    for given, key, m in listed_items(listing, USER, ASSIGN_KIND):
        (users if given else assigned)[key] = m.group(2)
    return {**assigned, **users}


class Kinds:
    """How the values given read, by what the listing says each item is: a real spelled as an integer
    is a real, an item it does not name is read by its digits."""

    def __init__(self, kinds=None):
        self.kinds = kinds or {}

    def count(self, w):
        """The integer a Word gives (a set's largest, a list option's first member), where it is no
        real; else None."""
        if self.kinds.get(w.key) == "real":
            return None
        return members(w.value)[0][0] if listed_set(w) else integer_of(w.value)

    def real(self, w):
        """The real a Word gives, where it is one; else None."""
        kind = self.kinds.get(w.key)
        if kind not in (None, "real") or (kind is None and integer_of(w.value) is not None):
            return None
        return real_of(w.value)


# Shell words, as bash reads them

# What bash would run or expand rather than read as a word: asked of bash, it would do it.
UNQUOTED = set("$`;&|<>\n")


def bash_words(text):
    """The words bash makes of TEXT, globbing off, and None; or None and why it reads no words."""
    for _, c, quote in host_run.shell_chars(text):
        if quote == '"' and c in "$`":
            return None, f"{c!r} inside double quotes, which bash expands"
        if quote is None and c in UNQUOTED:
            return None, f"{c!r} outside quotes, which bash does not read as a word"
    p = subprocess.run(["bash", "--norc", "--noprofile", "-c",
                        'set -f; eval "set -- $1" || exit 2; [ "$#" -eq 0 ] || printf "%s\\0" "$@"', "bash", text],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                       env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"})
    if p.returncode != 0 or p.stderr:
        return None, None
    words = p.stdout.decode("utf-8", "replace").split("\0")[:-1]
    return (words, None) if words else (None, None)


def read_try(line):
    """Of a `modelhost: try ...` line (else None): the Try (None where it reads as no words), its
    comment as printed, from the blanks before its `#` (None: none), and why it reads as no words
    (None: bash would not read it). A `#` inside a word (`PATH=c#d`) is the word's."""
    if not line.startswith(host_run.TRY):
        return None
    text = line[len(host_run.TRY):]
    before, comment = host_run.split_comment(text)
    tail = text[len(before):] if comment is not None else None
    words, why = bash_words(before.removesuffix(host_run.UNSEEN))
    return (host_run.Try(words) if words else None), tail, why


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


def refusal_sizing(err):
    """What sized the refusal, each (path key, value): not a pass that failed beside it."""
    refusals = "\n".join(l for l in err.split("\n") if " pass failed: " not in l)
    return {(k, plain(v)) for k, v in advice_floor.sizing_values(refusals)}


MORE = re.compile(r"(.*\S) and (\d+) more")


def bound_words(text):
    """The NAME=VALUE words of one side of a try's comment, each (path key, name, value), and how
    many more the host left unnamed (`... and 997 more`); None where one is no such word."""
    more = MORE.fullmatch(text)
    text, left = (more.group(1), int(more.group(2))) if more else (text, 0)
    out = [("more", "and more", left)] if left else []
    for word in advice_floor.top_split(text, " "):
        if "=" not in word or not word.split("=", 1)[0]:
            return None
        name, value = word.split("=", 1)
        out.append((advice_floor.path_key(name), name, value))
    return out


# Checking a try

class Fault:
    """What broke of a rule: its kind, as a narrowing reads it, and its text; the value given it is
    about, where one is (a Word); the paths the run it tells of changed (R2's next level, R9's run
    that lists); and the README sentence that says the command's shape may do so, once one does."""

    def __init__(self, kind, text, word=None, moved=()):
        self.kind, self.text, self.word, self.moved = kind, text, word, frozenset(moved)
        self.said = None

    @property
    def key(self):
        return self.word.key if self.word is not None else None


class Check:
    """What the rules make of a refused command ARGS, its stderr ERR and its try, TRIED (the try's
    arguments), KINDS what the listing says each item is; SAID the Try as printed and CALLED the
    program as called (R10 judged where given): the level, the command raised to the next level,
    and each rule's faults (None: the rule does not apply) but those its runs tell (R1, R2, R8)."""

    def __init__(self, args, tried, err, kinds=None, said=None, called=None):
        self.args, self.tried = args, tried
        kinds = kinds or Kinds()
        count, real = kinds.count, kinds.real
        given, frame = value_words(args)
        got, got_frame = value_words(tried)
        gf, tf = in_force(given), in_force(got)
        self.got = tf
        sizing = refusal_sizing(err)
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
            gn, tn = count(g), count(t)
            if gn is not None and tn is not None:
                if tn < gn:
                    lowered.append((t, gn, tn))
            elif slot in gf and gn is None and tn is None:
                gr, tr = real(g), real(t)
                if gr is not None and tr is not None and gr != tr:
                    reals.append((t, g, gr, tr))
        keys = [t.key for t in got]
        # What the try moved, by path (a count in place of a set by its own), and the values given.
        self.moved_keys = {t.key for t, _, _ in lowered} | {t.key for t, _, _, _ in reals}
        self.given, self.in_place = gf, in_place

        def held(key):
            return held_at(key, keys)

        # A count held at an index given under it stands above the level; it does not set it.
        free = [tn for t, _, tn in lowered if tn not in held(t.key)]
        self.level = max(free or [tn for _, _, tn in lowered]) if lowered else None
        level = self.level
        self.faults = {r: None for r, _ in RULES}

        # R2: the try moved 15 % back up.
        self.raised = None
        if lowered or reals:
            out = list(tried)
            up = next_level(level) if level is not None else None
            for t, gn, tn in lowered:
                out[t.at] = f"{t.name}={with_count(t, min(gn, max(tn, up)))}"
            for t, g, gr, tr in reals:
                back = max(tr * 0.85, gr) if tr > gr else min(tr / 0.85, gr)
                out[t.at] = f"{t.name}={back:.6g}"
            self.raised = out
            self.moved = [w for w, v in zip(out, tried) if w != v]
            self.moved_paths = {advice_floor.path_key(w.split("=", 1)[0]) for w in self.moved}

        # R3: what stays. What the try leaves to the class by name above the level, or with none,
        # is R4's and R5's; a real it moves, R6's.
        left_values = {x for x, _ in left}
        r3 = []
        if frame != got_frame:
            r3.append(Fault("frame", f"the words that are no value, {shlex.join(frame)!r}, become "
                                     f"{shlex.join(got_frame)!r}"))
        by_turn = {(w.slot, w.turn): w for w in got}
        for g in given:
            last = gf[g.slot] is g
            n = count(g)
            if last and n is not None and level is not None and n > level:
                continue  # R4's
            if last and n is None and real(g) is not None and g.slot in tf and \
                    real(tf[g.slot]) not in (None, real(g)):
                continue
            is_left = last and ((g.key, plain(g.value)) in left_values or any(x is g for x in in_place.values()))
            if is_left and (level is None or n is None):
                continue
            t = by_turn.get((g.slot, g.turn))
            if t is None:
                r3.append(Fault("gone" if last else "overridden gone",
                                f"{g.word} is gone" + (", left to the class" if is_left else ""), g))
            elif t.word != g.word:
                r3.append(Fault("changed" if last else "overridden changed",
                                f"{g.word} becomes {t.word}" + ("" if last else " (overridden, to stay as written)"), g))
        self.faults["R3"] = r3

        # R4: what comes down.
        if level is not None:
            r4 = []
            for slot, g in gf.items():
                n = count(g)
                if n is None or n <= level:
                    continue
                t = tf.get(slot)
                if t is None:
                    stands_in = any(s is g for s in in_place.values())
                    if (g.key, plain(g.value)) not in left_values and not stands_in:
                        r4.append(Fault("gone", f"{g.word}, above the level {level}, is gone, not left to the "
                                                "class by name", g))
                    continue
                if t.word == g.word:
                    # A count, not a set: a set given may stay where the try lowers what it sized; a
                    # count holding paths given under it, at or below where it is held.
                    if read_integer(plain(g.value)) is not None and (g.key, plain(g.value)) in sizing and \
                            not any(h >= n for h in held(g.key)):
                        r4.append(Fault("stays", f"{g.word} sized the refusal and stands above the level {level}, "
                                                 "yet stays", g))
                    continue
                r4 += at_level(g, t, count(t), level, held(t.key))
            for slot, g in in_place.items():
                r4 += at_level(g, tf[slot], count(tf[slot]), level, held(tf[slot].key))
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
                        r5.append(Fault("no path", f"names {named}, which is no path of the try"))
                        found = False
                    elif value is not None and plain(t.value) != plain(value):
                        r5.append(Fault("elsewhere", f"names {named}, where the try gives {t.word}"))
                        found = False
                    elif g is not None and None not in (count(g), count(t)) and count(t) < count(g):
                        lowered_one = True
                if sources and found and not lowered_one:
                    names = ", ".join(named for _, named, _ in sources)
                    r5.append(Fault("not lowered", f"{x_key}={x_value} is left to the class from {names}, " +
                                    ("which the try does not lower" if len(sources) == 1 else
                                     "none of which the try lowers")))
            self.faults["R5"] = r5

        # R6: nothing added, nothing raised; a real only up, where it sized the refusal.
        r6 = []
        for t in got:
            if t.slot not in given_slots and t.slot not in in_place:
                r6.append(Fault("added", f"adds {t.option} {t.word}"))
        for slot, g in in_place.items():
            if (slot[0], g.key) in {t.slot for t in got}:
                r6.append(Fault("kept set", f"gives {tf[slot].word} in place of {g.word}, yet keeps the set's word", g))
        times, given_times = Counter(t.slot for t in got), Counter(g.slot for g in given)
        for slot, n in times.items():
            if given_times[slot] and n > given_times[slot]:
                r6.append(Fault("repeated", f"gives {slot[0]} {tf[slot].name}=… {n} times, the command "
                                            f"{given_times[slot]}"))
        for t in got:
            g = by_turn_given(given, t) or (in_place.get(t.slot) if tf.get(t.slot) is t else None)
            if g is None:
                continue
            gn, tn = count(g), count(t)
            if gn is not None and tn is not None:
                if tn > gn:
                    r6.append(Fault("raised", f"raises {g.word} to {t.word}", g))
                continue
            gr, tr = real(g), real(t)
            if gn is not None or tn is not None or gr is None or tr is None or tr == gr:
                continue
            if tr < gr:
                r6.append(Fault("real lowered", f"lowers {g.word} to {t.word}, a real: one moves only up, a spacing", g))
            elif (g.key, plain(g.value)) not in sizing:
                r6.append(Fault("unsized raise", f"raises {g.word} to {t.word}, a real no `sized by` names", g))
            elif (figures(t.value) or 99) > 2:
                r6.append(Fault("figures", f"raises {g.word} to {t.word}, not at two significant figures", g))
        self.faults["R6"] = r6

        # R7: one need.
        needs = [m for line in err.split("\n") for m in NEED.findall(line)[:1]]
        if len(needs) > 1:
            pairs = list(dict.fromkeys(needs))
            self.faults["R7"] = [] if len(pairs) == 1 else \
                [Fault("need", "the need differs: " + ", ".join(f"{a} and {b} MiB" for a, b in pairs))]

        # R10: the command given, whole, its program as called, its words in their order and spelling.
        if said is not None:
            r10 = []
            if not said.whole:
                r10.append(Fault("options", f"gives options alone ({shlex.join(said.words)}), not the whole command"))
            elif called is not None and said.words[0] != called:
                r10.append(Fault("program", f"names the program {said.words[0]}, called as {called}"))
            for t in got:
                g = by_turn_given(given, t)
                if g is not None and t.name != g.name:
                    r10.append(Fault("respelled", f"{g.word} becomes {t.word}, its path respelled", g))

            def place(t):
                g = in_place.get(t.slot) if t.slot not in given_slots else None
                return (g.slot, g.turn) if g is not None else (t.slot, t.turn)

            given_order = sequence(args, given, lambda g: (g.slot, g.turn))
            tried_order = sequence(tried, got, place)
            common = {k for k, _ in given_order} & {k for k, _ in tried_order}
            a, b = shared(given_order, common), shared(tried_order, common)
            if [k for k, _ in a] != [k for k, _ in b]:
                r10.append(Fault("order", f"gives the words in another order: "
                                          f"{shlex.join(w for _, ws in b for w in ws)}, "
                                          f"given {shlex.join(w for _, ws in a for w in ws)}"))
            self.faults["R10"] = r10


def sequence(args, words, place):
    """ARGS as (what it is, its words): a value by PLACE, its path and turn; any other word by
    itself and its turn among its like."""
    at, seen, out, i = {w.at: w for w in words}, Counter(), [], 0
    while i < len(args):
        w = at.get(i + 1)
        if w is not None and args[i] == w.option:
            out.append((("value", place(w)), [w.option, w.word]))
            i += 2
        else:
            seen[args[i]] += 1
            out.append((("word", args[i], seen[args[i]]), [args[i]]))
            i += 1
    return out


def shared(order, common):
    """What of ORDER is in COMMON, each the first time: a count in place of a set kept beside it is
    R6's, no word out of order."""
    out, seen = [], set()
    for k, ws in order:
        if k in common and k not in seen:
            seen.add(k)
            out.append((k, ws))
    return out


def by_turn_given(given, t):
    return next((g for g in given if g.slot == t.slot and g.turn == t.turn), None)


def at_level(g, t, tn, level, held):
    """What is wrong with T, the try's word for G given above LEVEL, its count TN (HELD where it
    holds paths under it), or nothing."""
    if tn is None:
        return [Fault("no integer", f"{g.word} becomes {t.word}, no integer", g)]
    if tn == level or (tn > level and tn in held):
        return [] if two_figured(tn) else [Fault("figures", f"{g.word} becomes {t.word}, not at two figures", g)]
    return [Fault("not at level", f"{g.word} becomes {t.word}, not the level {level}", g)]


def with_values(args, changes):
    """ARGS with each (Word, value) of CHANGES given that value in its place."""
    out = list(args)
    for w, value in changes:
        out[w.at] = f"{w.name}={value}"
    return out


def without(args, slots):
    """ARGS without the values given to SLOTS, each (option, path key), each word with its option."""
    out, i = [], 0
    while i < len(args):
        if args[i] in VALUE_OPTIONS and i + 1 < len(args) and "=" in args[i + 1] and \
                (args[i], advice_floor.path_key(args[i + 1].split("=", 1)[0].strip())) in slots:
            i += 2
        else:
            out.append(args[i])
            i += 1
    return out


NAMED = re.compile(r"(?<![\w.)])([A-Za-z_]\w*(?:\([^()]*\))?(?:\.[A-Za-z_]\w*(?:\([^()]*\))?)*)=")


def no_value_runs(args, err, kinds):
    """The commands that could have been a try where none was said: the values given that sized the
    refusal or that its last line names (where no `sized by` names one, every count given), each
    count brought down to a level (those at or below it kept; a level at each index of a path
    given, where the count holding it stands), also with a set the class makes from a count given
    left to the class; each real raised alone; two spacings or more raised together, each as far as
    alone; then each real with the counts at the first level. Each (its arguments, what moved, as
    words, the paths it changed, and "together" for the spacings raised together, else "lists")."""
    given, _ = value_words(args)
    force = in_force(given)
    sizing = refusal_sizing(err)
    # The last line's own NAME=VALUE words are what the search's runs saw, at values of their own.
    seen = {advice_floor.path_key(n) for n in NAMED.findall(last_line(err))}
    sized = [w for w in force.values() if (w.key, plain(w.value)) in sizing]
    named = sized + [w for w in force.values() if w.key in seen and w not in sized]
    counts = [w for w in named if kinds.count(w) is not None]
    reals = [w for w in named if kinds.real(w) is not None]
    if not sized:
        # A refusal that names nothing leaves the search's runs to tell: any count given may have sized it.
        counts = [w for w in force.values() if kinds.count(w) is not None]
    out = []

    def lowered(level):
        changes = [(w, with_first(w.value, level) if listed_set(w) else lowered_to(w.value, level))
                   for w in counts if kinds.count(w) > level]
        return [(w, v) for w, v in changes if v is not None]

    def words(changes):
        return [f"{w.name}={v}" for w, v in changes]

    def keys(changes):
        return {w.key for w, _ in changes}

    levels = []
    if counts:
        top = max(kinds.count(w) for w in counts)
        small = {kinds.count(w) for w in force.values() if kinds.count(w) is not None}
        holds = {two_figures_up(i) for w in given for i in path_indices(w.key)}
        levels = sorted({n for n in set(NO_VALUE_LEVELS) | small | holds if 0 < n < top}, reverse=True)
    for level in levels:
        changes = lowered(level)
        if changes:
            out.append((with_values(args, changes), words(changes), keys(changes), "lists"))
        # Two that must agree with an offset (PIPE_INT2 makes NPOINTS {1:NPTS-1}) never meet at one
        # level: the set is the class's to make from its count.
        for set_key, count_key in SET_COUNTS.items():
            s, c = force.get(("--set", set_key)), force.get(("--set", count_key))
            if s is None or c is None or (kinds.count(c) or 0) <= level:
                continue
            moved = [(w, v) for w, v in changes if w is not s and w is not c] + [(c, lowered_to(c.value, level))]
            out.append((without(with_values(args, moved), {s.slot}), words(moved) + [f"({s.word} left to the class)"],
                        keys(moved) | {s.key}, "lists"))
    raised = [(w, spelled(at_two_figures(kinds.real(w) * factor, False)))
              for w in reals if kinds.real(w) > 0 for factor in NO_VALUE_FACTORS]
    out += [(with_values(args, [(w, v)]), words([(w, v)]), {w.key}, "lists") for w, v in raised]
    # Of two spacings or more, the one that sized it may be any: all of them go up together.
    spacings = [w for w in force.values() if spacing(w) and (kinds.real(w) or 0) > 0]
    if len(spacings) > 1:
        for factor in NO_VALUE_FACTORS:
            changes = [(w, spelled(at_two_figures(kinds.real(w) * factor, False))) for w in spacings]
            out.append((with_values(args, changes), words(changes), keys(changes), "together"))
    # A spacing among counts past the ceiling fits only with both moved.
    first = next((n for n in levels if n in NO_VALUE_LEVELS), None)
    if first is not None:
        changes = lowered(first)
        out += [(with_values(args, changes + [(w, v)]), words(changes + [(w, v)]), keys(changes) | {w.key}, "lists")
                for w, v in raised if changes]
    return out


LISTED_USER = re.compile(r"^user (.+?) := (.*) \w+ --[a-z-]+$")
LISTED_ASSIGN = re.compile(r"^assign #\d+ (.+?) := (.*) \w+ level=\S+ context=\S+(.*)$")


def listed_values(listing):
    """What a LISTING says sets each item, by path key (a sub-model's under its path): the keys a
    value given sets (`user` lines), and the value of each one's last assignment neither refused nor
    unmade."""
    users, assigned = set(), {}
    for given, key, m in listed_items(listing, LISTED_USER, LISTED_ASSIGN):
        if given:
            users.add(key)
        elif not m.group(3).strip():
            assigned[key] = m.group(2)
    return users, assigned


def joined(ranges):
    """Ranges of integers sorted, those that meet joined, the empty dropped."""
    out = []
    for a, b in sorted(r for r in ranges if r[0] <= r[1]):
        if out and a <= out[-1][1] + 1:
            out[-1] = (out[-1][0], max(out[-1][1], b))
        else:
            out.append((a, b))
    return out


def same_listed(a, b):
    """Whether two values are one, sets of integers by their members (`{1,2,3}` is `{1:3}`)."""
    ma, mb = members(a), members(b)
    return joined(ma) == joined(mb) if ma is not None and mb is not None else same_value(a, b)


def value_kind(kinds, key, value):
    """What a value is: as the listing calls its item, else by its reading."""
    if key in kinds.kinds:
        return kinds.kinds[key]
    if read_integer(plain(value)) is not None:
        return "integer"
    return "set" if value.strip().startswith("{") else "real" if real_of(value) is not None else "text"


def made_by_class(err, check, listing, try_err, kinds):
    """R5's faults, by the try's own LISTING (TRY_ERR its stderr), of each value the try leaves to
    the class from values named: it is the class's to make (assigned there, no `user` line), and
    moves with what the try lowered (another value than given); a real or a text the class makes
    from no count. A listing cut short tells nothing of a line it does not hold."""
    users, assigned = listed_values(listing)
    whole = "listing cut at " not in try_err
    out = []
    for (key, value), sources in left_to_class(err):
        if not sources:
            continue
        what = value_kind(kinds, key, value)
        if what in ("real", "text"):
            out.append(Fault("a " + what, f"{key}={value}, a {what}, is dropped as left to the class"))
        elif key in users:
            out.append(Fault("given", f"{key}={value} is left to the class, yet the try's listing gives it "
                                      f"(`user {key} := …`)"))
        elif key in assigned:
            if any(k in check.moved_keys for k, _, _ in sources) and same_listed(assigned[key], value):
                out.append(Fault("unmoved", f"{key}={value} is left to the class, yet the try's listing assigns "
                                            f"it {briefly(assigned[key], 60)}, as given"))
        elif whole:
            out.append(Fault("unmade", f"{key}={value} is left to the class, yet the try's listing assigns it "
                                       f"nowhere"))
    return out


def made_offsets(listing, got):
    """How far short of its count the class makes each set in a try's LISTING, by set: where the try
    gives the count (GOT, its values in force by slot) and leaves the set to the class, or gives the
    set too, which refuses what the class would make."""
    out = {}
    for set_key, count_key in SET_COUNTS.items():
        t = got.get(("--set", count_key))
        n = integer_of(t.value) if t else None
        if n is None:
            continue
        made = set_made(listing, set_key, refused=("--set", set_key) in got)
        if made is not None:
            out[set_key] = n - made
    return out


# The program as the README calls it.
README_PROGRAM = "build/bin/modelhost"


def table_fault(row, last, program):
    """Where the host's LAST line is not ROW, the README's given/try table's try (whole, or without
    its `modelhost: `), word for word: what sets them apart; else None. The README's program stands
    for PROGRAM, a `…` for any run of characters within its word."""
    said = (row if row.startswith("modelhost: ") else "modelhost: " + row).split()
    got = last.split()
    for i, (w, g) in enumerate(zip(said, got)):
        if i == 2 and said[1] == "try" and w == README_PROGRAM:
            alike = g in (program, shlex.quote(program))
        else:
            alike = re.fullmatch(r"\S*".join(re.escape(p) for p in w.split("…")), g) is not None
        if not alike:
            return f"the README's `{row}`, the host's `{last}`: word {i + 1}, {w} beside {g}"
    if len(said) != len(got):
        return f"the README's `{row}`, the host's `{last}`: {len(said)} words beside {len(got)}"
    return None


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


def item_name(path):
    """The last item a path names, without its indices or `.VALUE`, upper-case (`COEF` of
    `POW(1).COEF("A",1)`)."""
    path = path.upper()
    path = path[:-6] if path.endswith(".VALUE") else path
    depth, at = 0, 0
    for i, c in enumerate(path):
        depth += c == "("
        depth -= c == ")"
        if c == "." and depth == 0:
            at = i + 1
    return path[at:].split("(", 1)[0]


def listing_lines(names):
    """A test of a listing's lines keeping what the rules read of it: its blocks' heads and the
    `user` and `assign` lines of the items NAMES (item_name's). A large listing is never held whole."""
    names = {item_name(n) for n in names}

    def keep(line):
        if line.startswith("model "):
            return True
        words = line.split(" ", 3)
        path = words[1] if words[0] == "user" else words[2] if words[0] == "assign" and len(words) > 2 else None
        return path is not None and item_name(path) in names
    return keep


def run_listed(host, args, limits, names=None):
    """Status, stderr, listing, CPU seconds, peak bytes and why it was ended (or None) of one run:
    host_run's, its listing kept as far as it tells of the values given (their kinds) and of the
    items NAMES."""
    names = [w.key for w in value_words(args)[0]] + list(names or [])
    code, err, cpu, peak, ended, listing = host_run.run(host, args, limits.cpu, limits.peak, host_env(host),
                                                         keep_stdout=listing_lines(names))
    return code, err, listing, cpu, peak, ended


def last_line(err):
    return next((l for l in reversed(err.split("\n")) if l.strip()), "")


ENDED = {"cpu": "ended past the CPU limit", "peak": "ended past the memory limit",
         "wall": "ended asleep past ten times the CPU limit"}


def said(status, err, ended):
    if ended:
        return ENDED[ended]
    last = last_line(err)
    return f"exit {status}" + (f": {last}" if last and status != 0 else "")


def refused_so(status, ended):
    """Refused, failing its passes, or a path given gone (exit 2): no try there."""
    return status in (2, 3, 4) and not ended


def how(status, ended):
    return ENDED[ended] if ended else "lists" if status == 0 else f"exits {status}"


class Outcome:
    """One command: its run, and where it was refused with a value to try, the try's run and the
    command raised to the next level's; each rule's verdict. Its CPU and peak are the least of its
    runs where the first passed the README's bounds (COSTS). ROW, where given, is the try the README's
    given/try table says of it (R12)."""

    def __init__(self, host, shape, args, limits, costs, row=None):
        self.shape, self.args = shape, args
        self.status, err, listing, self.cpu, self.peak, self.ended = run_listed(host, args, limits)
        self.runs = 1
        self.refused = self.status == 3 and not self.ended
        self.last = last_line(err)
        self.tried = self.no_value = self.commented = self.try_lists = False
        self.tried_args = None  # the try's arguments, where one was read
        self.halved = None  # (what the halving found, the factor the try stood short of it)
        self.next_refused = False  # a commented try's next level refused, which the host did not see
        self.verdicts = {}  # rule: ("held" | "broken" | "said", [Fault])
        self.kinds = Kinds(item_kinds(listing))
        seen = Seen(args, err, self.kinds)
        if self.refused or self.ended in ("cpu", "peak"):
            self.cost(host, limits, costs)
        if self.refused:
            self.follow(host, err, limits, seen)
        if row is not None:
            self.readme_row(host, row)
        self.narrow(seen)

    def narrow(self, seen):
        """Each fault a README sentence says the command's shape may have, said; a rule whose faults
        all are, said."""
        for rule, (verdict, faults) in list(self.verdicts.items()):
            if verdict != "broken" or not faults:
                continue
            for f in faults:
                f.said = narrowed(rule, f, seen)
            if all(f.said for f in faults):
                self.verdicts[rule] = ("said", faults)

    def cost(self, host, limits, costs):
        """R11: the refused run with its search within the README's CPU and memory. Figures of one
        run swing with the machine's load: one past them is run again, its least figures taken."""
        if self.ended:
            self.verdicts["R11"] = ("broken", [Fault("ended", f"{ENDED[self.ended]} ({limits.cpu} s, "
                                                              f"{limits.peak / 1e6:g} MB)")])
            return
        while (self.cpu > costs.cpu or self.peak > costs.peak) and self.runs < COST_RUNS:
            _, _, cpu, peak, ended = run(host, self.args, limits)
            self.runs += 1
            if not ended:
                self.cpu, self.peak = min(self.cpu, cpu), min(self.peak, peak)
        least = f" (the least of {self.runs} runs)" if self.runs > 1 else ""
        faults = []
        if self.cpu > costs.cpu:
            faults.append(Fault("cpu", f"CPU {self.cpu:.2f} s{least}, past {costs.cpu:g} s"))
        if self.peak > costs.peak:
            faults.append(Fault("peak", f"peak {self.peak / 1e6:.0f} MB{least}, past {costs.peak / 1e6:g} MB"))
        self.verdicts["R11"] = ("broken", faults) if faults else ("held", [])

    def readme_row(self, host, row):
        """R12: the last line as the README's given/try table says it, word for word."""
        fault = table_fault(row, self.last, host)
        self.verdicts["R12"] = ("broken", [Fault("table", fault)]) if fault else ("held", [])

    def follow(self, host, err, limits, seen):
        """The value to try the refusal ends with, or its want of one, by R1 to R10."""
        args, kinds = self.args, self.kinds
        if self.last.startswith(NO_VALUE):
            self.no_value = True
            for tried, moved, keys, kind in no_value_runs(args, err, kinds):
                status, _, _, _, ended = run(host, tried, limits, status_only=True)
                if status == 0 and not ended:
                    text = f"at {' '.join(moved)} it lists: a try was there"
                    self.verdicts["R9"] = ("broken", [Fault(kind, ("raised together, " if kind == "together" else "")
                                                            + text, moved=keys)])
                    break
            else:
                self.verdicts["R9"] = ("held", [])
            return
        read = read_try(self.last)
        value, tail, why = read if read else (None, None, None)
        if value is None:
            self.verdicts["R1"] = ("broken", [Fault("unread", f"the try line holds {why}" if why else
                                                    "no value to try read from the last line")])
            return
        self.tried = True
        self.commented = tail is not None
        tried = self.tried_args = value.arguments(args, advice_floor.apply_try)
        seen.tried, seen.tail = tried, tail
        check = Check(args, tried, err, kinds, value, host)
        status, err1, try_listing, _, _, ended = run_listed(
            host, tried, limits, list(SET_COUNTS) + [key for (key, _), _ in left_to_class(err)])
        self.try_lists = status == 0 and not ended
        self.verdicts["R1"] = ("held", []) if self.try_lists else ("broken", [Fault("refused", said(status, err1, ended))])
        seen.offsets = made_offsets(try_listing or "", check.got)
        bound = BOUND.fullmatch(tail) if tail is not None else None
        raised = None
        if check.raised is not None:
            status, _, _, _, ended = run(host, check.raised, limits, status_only=True)
            raised = (status, ended)
            if refused_so(status, ended):
                self.verdicts["R2"] = ("held", [])
            else:
                self.verdicts["R2"] = ("broken", [Fault("lists" if status == 0 and not ended else "other",
                                                        f"raised to the next level ({' '.join(check.moved)}) it "
                                                        f"{how(status, ended)}", moved=check.moved_paths)])
        if tail is not None:
            faults = self.bound(host, limits, check, tried, tail, bound, raised)
            self.verdicts["R8"] = ("broken", faults) if faults else ("held", [])
        if self.try_lists and check.faults["R5"] is not None:
            check.faults["R5"] += made_by_class(err, check, try_listing or "", err1, kinds)
        for rule, faults in check.faults.items():
            if faults is not None:
                self.verdicts[rule] = ("broken", faults) if faults else ("held", [])

    def bound(self, host, limits, check, tried, tail, bound, raised):
        """R8's faults of a try's comment TAIL, as printed; where it holds, the halving between."""
        if not bound:
            return [Fault("form", f"the comment `{tail.strip()}` is not `  # the search's bound ended with NAME=A "
                                  f"listing and NAME=B refused`")]
        listing, refused = bound_words(bound.group(1)), bound_words(bound.group(2))
        if not listing or not refused or [(k, v) for k, _, v in listing if k == "more"] != [
                (k, v) for k, _, v in refused if k == "more"] or [k for k, _, _ in listing] != [k for k, _, _ in refused]:
            return [Fault("sides", f"the comment's two sides, `{bound.group(1)}` and `{bound.group(2)}`, do not name "
                                   f"the same paths")]
        more = any(k == "more" for k, _, _ in listing)
        listing = [w for w in listing if w[0] != "more"]
        refused = [w for w in refused if w[0] != "more"]
        by_key = {t.key: t for t in check.got.values()}
        given = {slot[1]: g for slot, g in check.given.items()}
        faults = []
        for key, name, value in listing:
            t = by_key.get(key)
            if t is None:
                faults.append(Fault("not given", f"the comment names {name}, which the try does not give"))
            elif not same_value(t.value, value):
                faults.append(Fault("not the try", f"the comment's {name}={value} listing is not the try's {t.word}"))
            elif key not in check.moved_keys and key in given and given[key].word == t.word:
                faults.append(Fault("kept", f"the comment names {name}, which the try keeps as given, {t.word}",
                                    given[key]))
        # Past a few paths the host counts the rest: those it names are judged, not what it left out.
        named = {key for key, _, _ in listing}
        if not more:
            faults += [Fault("unnamed", f"the try moves {by_key[key].word}, which the comment does not name")
                       for key in sorted(check.moved_keys - named) if key in by_key]
        if faults:
            return faults
        at_b = with_values(tried, [(by_key[key], value) for key, _, value in refused])
        status, _, _, _, ended = run(host, at_b, limits, status_only=True)
        if not refused_so(status, ended):
            faults.append(Fault("lists", f"the comment's {bound.group(2)} refused: at it the try {how(status, ended)}"))
        # Open as the host saw it: the least it saw refused lies past the next level. A next level
        # refused that the host's bound kept it from seeing is no fault of the comment.
        at_next = {advice_floor.path_key(w.split("=", 1)[0]): w.split("=", 1)[1] for w in check.moved}
        seen = [(name, value, at_next[key]) for key, name, value in refused if key in at_next]
        if not faults and seen and all(integer_of(v) is not None and integer_of(n) is not None and integer_of(v) <= integer_of(n)
                        for _, v, n in seen):
            faults.append(Fault("needless", f"the comment is needless: the least it says was refused "
                                            f"({bound.group(2)}) is at or below the next level "
                                            f"({' '.join(check.moved)}), the bracket closed"))
        self.next_refused = raised is not None and refused_so(*raised)
        if not faults:
            pairs = [(by_key[k], a, b) for (k, _, a), (_, _, b) in zip(listing, refused)]
            self.halved = halve(host, limits, tried, pairs)
        return faults

    def said(self):
        """What the host said last, its try's fate beside it."""
        if self.ended:
            return ENDED[self.ended]
        if self.tried:
            return f"try {shown(self.tried_args)} ({'lists' if self.try_lists else 'does not list'})"
        return f"exit {self.status}" + (f": {briefly(self.last)}" if self.last and self.status != 0 else "")

    def broken(self):
        """Each rule broken, with its faults (those said among them), in the rules' order."""
        return [(r, v[1]) for r, v in self.in_order() if v[0] == "broken"]

    def said_faults(self):
        """Each fault said, with its rule."""
        return [(r, f) for r, v in self.in_order() for f in v[1] if f.said]

    def in_order(self):
        return sorted(self.verdicts.items(), key=lambda x: int(x[0][1:]))


# The floor: the same commands at an earlier host

FLOOR_COUNTS = [("a", "no try here, where one listed there"),
                ("b", "a lower try here, where the one there lists here"),
                ("c", "a value given small lowered here, kept there"),
                ("d", "slower by a tenth (CPU), with no nearer try")]
SLOWER = 1.1
# A tenth of a command of some milliseconds is the clock's grain, not the host's work.
GRAIN = 0.05


class Floor:
    """A command at the floor host: its run, the try it gave (its arguments after the program, which
    an older host names its own way) and whether that lists there."""

    def __init__(self, floor, args, limits):
        self.status, err, self.cpu, self.peak, self.ended = run(floor, args, limits)
        self.last = last_line(err)
        self.tried_args, self.listed = None, False
        if self.status == 3 and not self.ended:
            read = read_try(self.last)
            if read and read[0] is not None:
                self.tried_args = read[0].arguments(args, advice_floor.apply_try)
                status, _, _, _, ended = run(floor, self.tried_args, limits, status_only=True)
                self.listed = status == 0 and not ended

    def said(self):
        if self.ended:
            return ENDED[self.ended]
        if self.tried_args is not None:
            return f"try {shown(self.tried_args)} ({'lists' if self.listed else 'does not list'})"
        return f"exit {self.status}" + (f": {briefly(self.last)}" if self.last and self.status != 0 else "")


def briefly(text, room=300):
    return text if len(text) <= room else text[:room] + " …"


def try_values(args, tried):
    """The values a try gives in force, by the slot of the command's value each stands for: a count
    in place of a set given, the set's."""
    given = {w.slot for w in value_words(args)[0]}
    out = {}
    for (option, key), t in in_force(value_words(tried)[0]).items():
        slot = (option, key)
        for set_key, count_key in SET_COUNTS.items():
            if key == count_key and slot not in given and (option, set_key) in given:
                slot = (option, set_key)
        out[slot] = t
    return out


def compare_tries(args, here, there, kinds):
    """How the try HERE stands to THERE, both of the command ARGS: -1 lower (a count lower, a
    spacing larger, none the other way), 1 higher, 0 alike or each way; and the values apart."""
    h, t = try_values(args, here), try_values(args, there)
    signs, apart = set(), []
    for slot in [s for s in h if s in t]:
        a, b = h[slot], t[slot]
        an, bn = kinds.count(a), kinds.count(b)
        if an is not None and bn is not None:
            sign = (an > bn) - (an < bn)
        else:
            ar, br = kinds.real(a), kinds.real(b)
            if ar is None or br is None:
                continue
            sign = (ar < br) - (ar > br)  # a spacing sizes by its inverse
        if sign:
            signs.add(sign)
            apart.append(f"{a.word} here, {b.word} there")
    return (signs.pop() if len(signs) == 1 else 0), "; ".join(apart)


def against_floor(host, floor, x, f, limits):
    """Where the command's try here (the Outcome X) is worse than at the floor (F), each (count, what)."""
    out = []
    here_lists = (x.status == 0 and not x.ended) or x.try_lists
    if f.listed and not here_lists:
        out.append(("a", f"here {x.said()}; there {f.said()}"))
    order = 0
    if x.tried_args is not None and f.tried_args is not None:
        order, apart = compare_tries(x.args, x.tried_args, f.tried_args, x.kinds)
        if order < 0 and x.try_lists and f.listed:
            status, _, _, _, ended = run(host, f.tried_args, limits, status_only=True)
            if status == 0 and not ended:
                out.append(("b", f"{apart}; the try there lists here"))
        h, t = in_force(value_words(x.tried_args)[0]), in_force(value_words(f.tried_args)[0])
        for slot, g in in_force(value_words(x.args)[0]).items():
            n, kept, now = x.kinds.count(g), t.get(slot), h.get(slot)
            if n is not None and kept is not None and plain(kept.value) == plain(g.value) and \
                    now is not None and (x.kinds.count(now) or n) < n:
                out.append(("c", f"{g.word} becomes {now.word} here, kept there"))
    nearer = order > 0 or (here_lists and not f.listed)
    if (x.refused or x.ended) and not f.ended and not nearer:
        # Both run again while it looks slower: the least of each side's runs is compared.
        here_cpu = x.cpu
        for _ in range(COST_RUNS - 1):
            if x.ended or here_cpu <= f.cpu * SLOWER + GRAIN:
                break
            _, _, cpu, _, ended = run(host, x.args, limits)
            here_cpu = here_cpu if ended else min(here_cpu, cpu)
            _, _, cpu, _, ended = run(floor, x.args, limits)
            f.cpu = f.cpu if ended else min(f.cpu, cpu)
        if here_cpu > f.cpu * SLOWER + GRAIN:
            out.append(("d", f"CPU {here_cpu:.2f} s here, {f.cpu:.2f} s there"))
    return out


def same_value(a, b):
    """Whether two values are one: as written, or as the same count or real."""
    if plain(a) == plain(b):
        return True
    n = integer_of(b)
    if n is not None:
        return integer_of(a) == n
    r = real_of(b)
    return r is not None and real_of(a) == r


def halve(host, limits, tried, pairs):
    """About the farthest from the try that lists, between each (Word, A, B) of PAIRS, the try's
    value and the one refused: the geometric middle at two figures, run status alone, HALVINGS
    times at most. (what it found, as words, the factor the try stood short of it), or None."""
    moving = []
    for t, a, b in pairs:
        ai, bi = count_in(t, a), count_in(t, b)
        numbers = (ai, bi, True) if ai is not None and bi is not None else (real_of(a), real_of(b), False)
        if None in numbers[:2] or numbers[0] <= 0 or numbers[1] <= 0:
            return None
        if numbers[0] != numbers[1]:
            moving.append([t, numbers[0], numbers[1], numbers[2]])
    if not moving:
        return None
    first = moving[0][1]
    for _ in range(HALVINGS):
        mids = [(t, at_two_figures(math.sqrt(lo * hi), integer), integer) for t, lo, hi, integer in moving]
        lo, hi, mid = moving[0][1], moving[0][2], mids[0][1]
        if not min(lo, hi) < mid < max(lo, hi):
            break
        out = with_values(tried, [(t, with_count(t, m) if integer else spelled(m)) for t, m, integer in mids])
        status, _, _, _, ended = run(host, out, limits, status_only=True)
        for m, (_, value, _) in zip(moving, mids):
            m[1 if status == 0 and not ended else 2] = value
    t, found, refused, integer = moving[0]
    factor = found / first if refused > first else first / found
    return f"{t.name}={found if integer else spelled(found)}", factor


# Making the commands

def integer_items(listing, run_args):
    """The integer items of a run, each with the value in force: the run's own --set integers as it
    gives them (not one its listing calls a real), then those the model's own block assigns (the
    last assignment not refused)."""
    items, kinds = {}, item_kinds(listing)
    for i in range(1, len(run_args)):
        if run_args[i - 1] == "--set" and chain_sweep.GIVEN_INTEGER.match(run_args[i]) and \
                kinds.get(advice_floor.path_key(run_args[i].split("=", 1)[0])) != "real":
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


SET_ASSIGNED = re.compile(r"^assign #\d+ (\S+) := \{([^{}]*)\} set ")
DOMAIN = re.compile(r"((?:[A-Z0-9_]+\.)?)SECTION\(1\)\.INTERIORNODES")


def set_made(listing, set_key, refused=False):
    """The largest member of the set SET_KEY the model's own block last assigns; None where empty
    or not assigned. REFUSED: what it assigns where a user's value refused it."""
    last, blocks = None, 0
    for line in listing.splitlines():
        blocks += line.startswith("model ")
        if blocks > 1:
            break
        m = SET_ASSIGNED.match(line)
        if m and advice_floor.path_key(m.group(1)) == set_key and line.endswith(" refused") == refused:
            last = m.group(2)
    found = members("{" + last + "}") if last else None
    return max(b for _, b in found) if found else None


def set_pairs(listing, items):
    """The sets the class makes from a count of ITEMS, each (the set, the count, the count's value):
    the offset between them is the listing's to tell (set_offset)."""
    kinds = item_kinds(listing)
    return [(set_key, count, items[count]) for set_key, count in SET_COUNTS.items()
            if kinds.get(set_key) == "set" and count in items]


def set_offset(listing, set_key, count_value, listed_at):
    """How far below its count the set the class makes from it ends (PIPE_INT2: NPOINTS {1:NPTS-1},
    1): from LISTING, or where the set is empty there from LISTED_AT(5), a listing with the count 5."""
    n, made = int(count_value), set_made(listing, set_key)
    if made is None:
        n, made = 5, set_made(listed_at(5), set_key)
    return None if made is None else n - made


def domains(kinds):
    """The prefixes of a class's domains of sections, each with its spacing: '' its own,
    'XDOMAIN.' a sub-model's."""
    return sorted({m.group(1) for k in kinds for m in [DOMAIN.fullmatch(k)] if m and
                   kinds.get(m.group(1) + "SPACINGPREFERENCE") == "real"})


def graded_words(prefix, n, k, ratio):
    words = ["--set", f"{prefix}NUMSECTIONS={n}"]
    for i in range(1, n + 1):
        words += ["--set", f"{prefix}SECTION({i}).NUMELEMENTS={i * k if ratio is None else round(k * ratio ** i)}"]
    return words


def user_commands(run_args, items, sizing, kinds, pairs):
    """(shape, arguments) of the shapes users give, of one class: ITEMS its integer items, SIZING
    those that size something, KINDS what its listing says each item is, PAIRS each set it makes
    from a count, (the set, the count, the offset between them)."""
    out = []

    def add(shape, *words):
        out.append((shape, with_words(run_args, [w for pair in words for w in ("--set", pair)])))

    large, small = OVERRIDE
    if sizing:
        add("overridden", f"{sizing[0]}={large}", f"{sizing[0]}={small}")
        add("overridden", f"{sizing[0]}={small}", f"{sizing[0]}={large}")
    for set_key, count, offset in pairs:
        add("overridden", f"{set_key}={{1:{large}}}", f"{set_key}={{1:{small}}}")
        add("overridden", f"{set_key}={{1:{small}}}", f"{set_key}={{1:{large}}}")
        for n, end in OFFSET:
            add("offset", f"{count}={n}", f"{set_key}={{1:{n - offset if end is None else end}}}")
        add("quoted", f'{set_key}="{{1:{large}}}"')
        add("quoted", f'{set_key}=" {{1:{large}}} "')
        add("set-off-1", f"{count}={small}", f"{set_key}={{2:{OFF_ONE}}}")
    for prefix in domains(kinds):
        spaced = [f"{prefix}NUMSECTIONS=8"]
        for i in range(1, 9):
            spaced.append(f"{prefix}SECTION({i}).PREFERREDSPACING=1.5e-7" if i == 3 else
                          f"{prefix}SECTION({i}).NUMELEMENTS=1000")
        add("spacing-sections", *spaced)
        add("two-spacings", f"{prefix}NUMSECTIONS=2", f"{prefix}SECTION(1).PREFERREDSPACING=1e-9",
            f"{prefix}SECTION(2).PREFERREDSPACING=1e-9")
        add("two-spacings", *[f"{prefix}SECTION({i}).PREFERREDSPACING=1.5e-7" if i in (3, 5) else w
                              for i, w in enumerate(spaced)])
        add("two-spacings", f"{prefix}SPACINGPREFERENCE=1e-9", f"{prefix}SECTION(2).PREFERREDSPACING=1e-9")
        add("default-spacing", f"{prefix}NUMSECTIONS=1", f"{prefix}SPACINGPREFERENCE=1e-12")
        if prefix + "MINNODECOUNT" in items:
            add("default-spacing", f"{prefix}MINNODECOUNT={items[prefix + 'MINNODECOUNT']}",
                f"{prefix}SPACINGPREFERENCE=1e-12")
            for n in BESIDE_MINNODECOUNT:
                add("minnodecount", f"{prefix}NUMSECTIONS={n}", f"{prefix}MINNODECOUNT=100000")
        add("quoted", f'{prefix}SPACINGPREFERENCE="1e-12"')
        whole = prefix + "NUMSECTIONS" in items
        for n, k, ratio, elsewhere in GRADED:
            if whole or elsewhere:
                out.append(("graded", with_words(run_args, graded_words(prefix, n, k, ratio))))
    if len(sizing) >= 3:
        add("three-large", *[f"{name}={n}" for name, n in zip(sizing, THREE)])
    for name, value in SPELLED:
        if name in items:
            add("spelled", f"{name}={value}")
    for i in range(1, len(run_args)):
        if run_args[i - 1] == "--list-option" and re.fullmatch(r"[A-Z][A-Z-]*=\d+", run_args[i]):
            name = run_args[i].split("=", 1)[0]
            out += [("list-members", with_words(run_args, ["--list-option", f"{name}={v}"])) for v in LIST_MEMBERS]
    return out


def special_commands(runs):
    by_class = {r[0]: r for r in runs}
    return [(shape, with_words(by_class[c], words)) for shape, c, words in SPECIAL if c in by_class]


def made_commands(host, limits, jobs):
    """Every shape's commands over the README's runs."""
    runs = chain_sweep.sensible_runs(chain_sweep.readme())

    def listing_of(r):
        p = subprocess.run([host] + r, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=host_env(host),
                           stdin=subprocess.DEVNULL, text=True, errors="replace")
        return p.stdout

    def items_of(r):
        listing = listing_of(r)
        items = integer_items(listing, r)
        pairs = []
        for set_key, count, value in set_pairs(listing, items):
            offset = set_offset(listing, set_key, value,
                                lambda n: listing_of(with_words(r, ["--set", f"{count}={n}"])))
            if offset is not None:
                pairs.append((set_key, count, offset))
        return items, item_kinds(listing), pairs

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        per_run = list(pool.map(items_of, runs))
        probes = [(r, n) for r, (items, _, _) in zip(runs, per_run) for n in items]
        refused = list(pool.map(
            lambda p: run(host, with_words(p[0], ["--set", f"{p[1]}={PROBE}"]), limits, status_only=True)[0] == 3,
            probes))
    sizing = {}
    for (r, n), yes in zip(probes, refused):
        if yes:
            sizing.setdefault(r[0], []).append(n)
    out = []
    for r, (items, _, _) in zip(runs, per_run):
        out += class_commands(r, items, sizing.get(r[0], []))
    out += special_commands(runs)
    for r, (items, kinds, pairs) in zip(runs, per_run):
        out += user_commands(r, items, sizing.get(r[0], []), kinds, pairs)
    return out + [(shape, list(args)) for shape, args in PATHS]


def listed_commands(path):
    """The commands of PATH, one a line; a first word naming the host (`build/bin/modelhost CLASS
    ...`, as the README writes them) is the program, not the class."""
    out = []
    for line in open(path, encoding="utf-8"):
        if line.strip() and not line.lstrip().startswith("#"):
            words = advice_floor.shell_words(line.strip())
            if words and os.path.basename(words[0]) in ("modelhost", "modelhost.exe"):
                words = words[1:]
            out.append(("listed", words))
    return out


def shown(args, room=400):
    """A command as the shell reads it, its middle left out past ROOM characters."""
    text = shlex.join(args)
    if len(text) <= room or len(args) <= 16:
        return text
    head, tail = shlex.join(args[:12]), shlex.join(args[-4:])
    return f"{head} … ({len(args) - 16} words) … {tail}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, epilog=rules_help(),
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--host", default=os.path.join(ROOT, "build", "bin", "modelhost"),
                    help="the host, of an optimised build (default build/bin/modelhost)")
    ap.add_argument("--jobs", type=int, default=4, help="commands at once (default 4: a run may take 1 GB)")
    ap.add_argument("--short", action="store_true", help="a handful of cheap refusals, for CI")
    ap.add_argument("--commands", metavar="FILE", help="the commands of FILE, one a line, instead of those made")
    ap.add_argument("--only", action="append", default=[], help="the commands holding this text (case-blind); repeatable")
    ap.add_argument("--limit-cpu", type=int, default=60, help="CPU seconds after which a run is ended (default 60)")
    ap.add_argument("--limit-mb", type=float, default=4000.0, help="resident MB after which a run is ended (default 4000)")
    ap.add_argument("--cost-cpu", type=float, metavar="S",
                    help="CPU seconds a refused command may take, R11's bound (default the README's, "
                         f"{COSTS.cpu:g})" if COSTS else "CPU seconds a refused command may take, R11's bound")
    ap.add_argument("--cost-mb", type=float, metavar="MB",
                    help="MB any process of a refused command may hold, R11's bound (default the README's, "
                         f"{COSTS.peak / 1e6:g})" if COSTS else "MB any process of a refused command may hold")
    ap.add_argument("--floor", metavar="HOST",
                    help="an earlier host, main as it was: each command whose try is worse here, counted")
    o = ap.parse_args()
    began, cpu_began = time.monotonic(), resource.getrusage(resource.RUSAGE_CHILDREN)
    for host in [o.host] + ([o.floor] if o.floor else []):
        if not os.access(host, os.X_OK):
            print(f"no host at {host}", file=sys.stderr)
            return 2
    if COSTS is None and (o.cost_cpu is None or o.cost_mb is None):
        print(f"{COSTS_UNREAD}: give --cost-cpu and --cost-mb", file=sys.stderr)
        return 2
    costs = Limits(COSTS.cpu if o.cost_cpu is None else o.cost_cpu,
                   COSTS.peak if o.cost_mb is None else o.cost_mb * 1e6)
    limits = Limits(max(1, o.limit_cpu), o.limit_mb * 1e6)
    jobs = max(1, o.jobs)
    try:
        if o.commands:
            commands = listed_commands(o.commands)
        elif o.short:
            commands = [(shape, list(c)) for shape, c in SHORT]
        else:
            commands = made_commands(o.host, limits, jobs)
    except (ValueError, OSError) as e:
        print(e, file=sys.stderr)
        return 2
    # The README's given/try table, each row's command judged by its try there too (R12): in the
    # short form, the one cheap row.
    rows = {}
    if not o.commands:
        if TABLE is None:
            print(SENTENCES_UNREAD, file=sys.stderr)
            return 2
        for given, row in TABLE:
            if not o.short or shlex.join(given) == SHORT_ROW:
                rows[shlex.join(given)] = row
                commands.append(("given/try", given))
    only = [t.upper() for t in o.only]
    commands = [(s, a) for s, a in commands if not only or any(t in shlex.join(a).upper() for t in only)]

    def one(c):
        x = Outcome(o.host, c[0], c[1], limits, costs, rows.get(shlex.join(c[1])) if c[0] == "given/try" else None)
        if not o.floor:
            return x, []
        return x, against_floor(o.host, o.floor, x, Floor(o.floor, c[1], limits), limits)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(one, commands))
    outcomes = [x for x, _ in results]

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
            for f in what:
                print(f"  {rule} said: {f.text}" if f.said else f"  {rule}: {f.text}")

    said_here = [x for x in outcomes if x.said_faults()]
    if said_here:
        print("\nSaid, where a README sentence says the command's shape may do so:")
    for x in said_here:
        print(f"{x.shape}: {shown(x.args)}")
        for rule, f in x.said_faults():
            print(f"  {rule} said: {f.text}\n    by “{f.said} …”")

    halved = [x for x in outcomes if x.halved]
    if halved:
        print("\nTries whose search's bound ended, and about the farthest that lists, halved between:")
    for x in halved:
        print(f"{x.shape}, its bound ended: {shown(x.args)}\n  about {x.halved[0]} lists: the try stood "
              f"{x.halved[1]:.2g} times short of it" + ("; its next level is refused too, unseen by the host"
                                                        if x.next_refused else ""))

    print()
    print(f"{'rule':<48}{'commands':>9}{'held':>7}{'broken':>8}{'said':>6}")
    for rule, title in RULES:
        v = [x.verdicts[rule][0] for x in outcomes if rule in x.verdicts]
        said_n = str(v.count("said")) if any(r == rule for r, _, _, _ in NARROWED) else "-"
        print(f"{rule + ' ' + title:<48}{len(v):>9}{v.count('held'):>7}{v.count('broken'):>8}{said_n:>6}")
    print()
    print(f"{'said, by the sentence it leans on':<72}{'rule':>6}{'said':>6}")
    for rule, sentence in dict.fromkeys((r, n) for r, n, _, _ in NARROWED):
        n = sum(any(r == rule and f.said == sentence for r, f in x.said_faults()) for x in outcomes)
        begins = sentence if len(sentence) <= 68 else sentence[:67] + "…"
        print(f"{'“' + begins + '”':<72}{rule:>6}{n:>6}")
    print()
    print(f"{'shape':<18}{'commands':>9}{'refused':>9}{'tries':>7}{'commented':>11}{'no value':>10}{'broken':>8}"
          f"{'below':>7}")
    for shape in dict.fromkeys(x.shape for x in outcomes):
        xs = [x for x in outcomes if x.shape == shape]
        below = max((x.halved[1] for x in xs if x.halved), default=None)
        print(f"{shape:<18}{len(xs):>9}{sum(x.refused for x in xs):>9}{sum(x.tried for x in xs):>7}"
              f"{sum(x.commented for x in xs):>11}{sum(x.no_value for x in xs):>10}"
              f"{sum(bool(x.broken()) for x in xs):>8}"
              f"{'-' if below is None else f'{below:.2g}':>7}")
    if o.floor:
        print()
        print(f"The floor, {o.floor}: each command whose try is worse here")
        print(f"{'worse here':<58}{'commands':>9}")
        for letter, title in FLOOR_COUNTS:
            print(f"{f'({letter}) {title}':<58}{sum(any(k == letter for k, _ in w) for _, w in results):>9}")
        for letter, _ in FLOOR_COUNTS:
            for x, worse in results:
                for what in [w for k, w in worse if k == letter]:
                    print(f"({letter}) {x.shape}: {shown(x.args)}\n  {what}")
    print()
    print(f"{len(outcomes)} commands run, {sum(x.refused for x in outcomes)} refused, "
          f"{sum(x.tried for x in outcomes)} tries followed, {broken} broken")
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = used.ru_utime + used.ru_stime - cpu_began.ru_utime - cpu_began.ru_stime
    print(f"measured, not the same from run to run: CPU {cpu:.1f} s of the hosts, wall {time.monotonic() - began:.1f} s")
    if outcomes:
        slow, big = max(outcomes, key=lambda x: x.cpu), max(outcomes, key=lambda x: x.peak)
        print(f"  the slowest command: CPU {slow.cpu:.2f} s, peak {slow.peak / 1e6:.0f} MB ({slow.shape}: "
              f"{shown(slow.args, 200)})")
        print(f"  the largest peak: {big.peak / 1e6:.0f} MB, CPU {big.cpu:.2f} s ({big.shape}: {shown(big.args, 200)})")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
