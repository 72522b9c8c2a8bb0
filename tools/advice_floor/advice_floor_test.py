#!/usr/bin/env python3
"""advice_floor.py against two stand-in hosts whose tries, CPU and peaks are known, so that each rule
is seen to fire, and to fire the right way round; and the reader of a try line the sweeps share.

    tools/advice_floor/advice_floor_test.py
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "advice_floor.py")
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache left in the source tree
import advice_floor  # noqa: E402
import host_run  # noqa: E402

# A build of the host as far as the floor sees it. Its command is `CASE --set N=1000 --set DROP=1
# --value NOTE=...`; builds.json beside it says what this build does with CASE: the CPU it burns and
# the MB it holds at the first run and at the try's (N below 1000), the N its try gives, the largest
# N that lists, what its refusal says sized it and what its try leaves to the class. A build that
# prints the whole command refuses while DROP is given (a value the class makes itself) and leaves
# it out of its try, which the options of an older host cannot do; its program word is not a host
# anywhere, so a try run as printed fails. NOTE holds a quote, which the whole command writes as
# bash needs.
STAND_IN = r'''
import json, os, re, sys, time


def quoted(word):
    return word if re.fullmatch(r"[A-Za-z0-9_@%+=:,./-]+", word) else "'" + word.replace("'", "'\\''") + "'"


plan = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "builds.json")))[sys.argv[1]]
pairs = list(zip(sys.argv[2::2], sys.argv[3::2]))
given = dict(word.split("=", 1) for _, word in pairs)
if given.get("NOTE") != "it's here":
    sys.exit(f"modelhost: NOTE read as {given.get('NOTE')!r}")
at_try = int(given["N"]) < 1000
began = time.process_time()
while time.process_time() - began < plan["cpu"][at_try]:
    pass
held = bytearray(plan["mb"][at_try] * 10**6)
held[::4096] = b"\1" * len(range(0, len(held), 4096))  # resident only once written
if int(given["N"]) <= plan["lists"] and not (plan["whole"] and "DROP" in given):
    sys.exit(0)
if at_try:
    print("modelhost: no value to try: N", file=sys.stderr)
    sys.exit(3)
for clause in plan["sizing"]:
    print(f"modelhost: ARRAY, sized by {clause}: array of 2000 elements refused", file=sys.stderr)
if plan["leaves"]:
    print(f"modelhost: the try leaves to the class {plan['leaves']}", file=sys.stderr)
if plan["whole"]:
    words = ["build/bin/modelhost", sys.argv[1]]
    for flag, word in pairs:
        if not word.startswith("DROP="):
            words += [flag, f"N={plan['try']}" if word.startswith("N=") else word]
    print("modelhost: try " + " ".join(map(quoted, words)), file=sys.stderr)
else:
    print(f"modelhost: try --set N={plan['try']}" + (" (not seen to list)" if plan["unseen"] else ""), file=sys.stderr)
sys.exit(3)
'''

COMMAND = "--set N=1000 --set DROP=1 --value 'NOTE=it'\\''s here'"
BURN = 0.8  # CPU seconds, past the --cpu-growth given below and far past a stand-in's own start


def build(form="old", lists=True, unseen=False, cpu=(0, 0), mb=(0, 0), tries=10, largest=None,
          sizing=("N=1000",), leaves=""):
    """What one build does with a case: its try gives N=10 (or TRIES), which lists or not; where it
    lists, N up to LARGEST does too (by default 10, the try itself)."""
    return {"whole": form == "whole", "try": tries, "lists": largest or (10 if lists else 5), "unseen": unseen,
            "cpu": cpu, "mb": mb, "sizing": list(sizing), "leaves": leaves}


GREW = r"grew by \d+ % \(\d+ to \d+ MB\)"
PAST = r"grew by \d+ %, past 50 MB \(\d+ to \d+ MB\)"

# (case, before, after, the faults printed, each a pattern; none: not printed), at the defaults but
# --cpu-growth 0.4. A stand-in peaks some 10 MB above what it holds, and no lower than the floor
# itself, near 20 MB: a child's peak starts from its parent's at the fork.
NOT_NEAR = "the try no longer within 15 % of the largest that lists"
MOVED = "the try moves N=1000, which sized nothing, to N=10"
RULES = [
    ("lost", build(), build(lists=False), ["no longer lists"]),
    # The try raised 15 % (N=12) is refused, or lists too: the try lies near the largest that
    # lists, or does not.
    ("no_longer_near", build(), build(largest=12), [NOT_NEAR]),
    ("no_longer_near_whole", build("whole"), build("whole", largest=12), [NOT_NEAR]),
    ("near_at_the_edge", build(), build(largest=11), []),
    ("near_now", build(largest=12), build(), []),
    # A value given that sized nothing (N, here) and that the try moves.
    ("unsized_moved", build(), build(sizing=["M=5"]), [MOVED]),
    ("unsized_moved_whole", build("whole"), build("whole", sizing=[]), [MOVED]),
    ("unsized_as_before", build(sizing=[]), build(sizing=[]), [MOVED + r" \(as at the earlier build\)"]),
    ("unsized_before_alone", build(sizing=[]), build(), []),
    ("sized_in_a_later_line", build(), build(sizing=["M=5", "DROP=1, N=1000"]), []),
    ("named_past_the_clause", build(), build(sizing=["R=1: N=1000"]), [MOVED]),
    ("left_to_the_class", build(), build(sizing=[], leaves="N=1000, which it makes 10 of the values given"), []),
    ("made_from_it", build(), build(sizing=[], leaves="DROP=1, which the class makes from N=10"), []),
    ("lost_from_whole", build("whole"), build(lists=False), ["no longer lists"]),
    ("kept_in_whole", build(), build("whole"), []),
    ("kept_unseen", build(), build(unseen=True), []),
    ("gained", build(lists=False, unseen=True), build("whole"), []),
    ("cpu_grew", build(), build(cpu=(BURN, 0)), [r"CPU grew by \d\.\d\d s"]),
    ("cpu_fell", build(cpu=(BURN, 0)), build(), []),
    ("try_cpu_grew", build("whole"), build("whole", cpu=(0, BURN)), [r"the try's CPU grew by \d\.\d\d s"]),
    ("try_cpu_fell", build("whole", cpu=(0, BURN)), build("whole"), []),
    ("peak_grew", build(mb=(60, 0)), build(mb=(70, 0)), ["peak " + GREW]),
    ("peak_fell", build(mb=(70, 0)), build(mb=(60, 0)), []),
    ("peak_within", build(mb=(60, 0)), build(mb=(62, 0)), []),
    ("try_peak_grew", build("whole", mb=(0, 60)), build("whole", mb=(0, 70)), ["the try's peak " + GREW]),
    ("both_grew", build(mb=(60, 0)), build(cpu=(BURN, 0), mb=(70, 0)), [r"CPU grew by \d\.\d\d s", "peak " + GREW]),
]
# The same with --peak-mb 50 and the growth rule out of the way: a peak that crosses the bound.
PAST_BOUND = [
    ("crossed", build(mb=(20, 0)), build(mb=(60, 0)), ["peak " + PAST]),
    ("try_crossed", build("whole", mb=(0, 20)), build("whole", mb=(0, 60)), ["the try's peak " + PAST]),
    ("past_at_both", build(mb=(60, 0)), build(mb=(70, 0)), []),
    ("below_at_both", build(), build(mb=(20, 0)), []),
    ("crossed_back", build(mb=(60, 0)), build(mb=(20, 0)), []),
]
# With --same-build, --cpu-growth 0.4 and the peak's defaults: what each side says is judged, word
# for word, and no figure, however far apart.
SAME = [
    ("try_moved", build(), build(tries=9), ["said otherwise"]),
    ("lost_alike", build(), build(lists=False), ["no longer lists", "said otherwise"]),
    ("figures_apart", build(mb=(20, 0)), build(cpu=(BURN, 0), mb=(70, 0)), []),
]
HEAD = re.compile(r"^(\S+) .*   \((.*)\): (.*)$")


def printed(out):
    """The faults printed of each case, by case."""
    return {m.group(1): m.group(3).split("; ") for m in map(HEAD.match, out.splitlines()) if m}


class Builds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.hosts = {}
        for side, column in (("before", 1), ("after", 2)):
            os.mkdir(os.path.join(cls.dir.name, side))
            host = cls.hosts[side] = os.path.join(cls.dir.name, side, "modelhost")
            with open(host, "w") as f:
                f.write(f"#!{sys.executable} -S\n" + STAND_IN)
            os.chmod(host, 0o755)
            with open(os.path.join(cls.dir.name, side, "builds.json"), "w") as f:
                json.dump({c[0]: c[column] for c in RULES + PAST_BOUND + SAME}, f)
        # Both sets at once: their runs are the test's time, most of it the burns.
        runs = [cls.start(RULES, "rules.txt", "--jobs", "8", "--cpu-growth", "0.4"),
                cls.start(PAST_BOUND, "past.txt", "--jobs", "4", "--peak-mb", "50", "--peak-growth", "1000"),
                cls.start(SAME, "same.txt", "--jobs", "4", "--cpu-growth", "0.4", "--same-build")]
        cls.rules, cls.past, cls.same = [(*p.communicate(timeout=60), p.returncode) for p in runs]

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @classmethod
    def start(cls, cases, name, *options):
        commands = os.path.join(cls.dir.name, name)
        with open(commands, "w") as f:
            f.write("# the stand-ins' cases\n\n" + "".join(f"{c[0]} {COMMAND}\n" for c in cases))
        # Run away from any build/bin/modelhost, the program word of the whole commands printed.
        return subprocess.Popen([sys.executable, SCRIPT, "--before", cls.hosts["before"], "--after", cls.hosts["after"],
                                 "--repeat", "1", "--commands", commands, *options], cwd=cls.dir.name,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def check(self, result, cases):
        out, err, status = result
        self.assertEqual(err, "")
        faults = printed(out)
        for case, _, _, expected in cases:
            with self.subTest(case=case):
                if not expected:
                    self.assertNotIn(case, faults, out)
                    continue
                self.assertIn(case, faults, out)
                self.assertEqual(len(faults[case]), len(expected), faults[case])
                for fault, pattern in zip(faults[case], expected):
                    self.assertRegex(fault, "^" + pattern + "$")
        # The file's commands alone were run, not the README's.
        self.assertRegex(out.splitlines()[-1], rf"^{len(cases)} commands run at each build \(best of 1\), "
                                               rf"{sum(bool(c[3]) for c in cases)} below the floor; ")
        self.assertEqual(status, 1)

    def test_rules(self):
        self.check(self.rules, RULES)

    def test_peak_bound(self):
        self.check(self.past, PAST_BOUND)

    def test_same_build(self):
        self.check(self.same, SAME)

    def test_what_each_build_said(self):
        out = self.rules[0]
        block = out[out.index("lost_from_whole "):]
        # The whole command is run at the build's host, its words as the host quoted them.
        self.assertRegex(block, r"\n  before: exit 3, try build/bin/modelhost lost_from_whole --set N=10 "
                                r"--value 'NOTE=it'\"'\"'s here': lists; moved 15 % back \(N=12\): "
                                r"refused; CPU \d\.\d\d \+ \d\.\d\d s, peak \d+ MB\n")
        self.assertRegex(block, r"\n  after:  exit 3, try --set N=10: exit 3, no value to try: N; CPU ")

    def test_what_stops_it(self):
        bad = os.path.join(self.dir.name, "bad.txt")
        with open(bad, "w") as f:
            f.write("lost --set 'N=1000\n")
        cases = [("no host", ["--before", os.path.join(self.dir.name, "none")], "no host at "),
                 ("no file", ["--commands", os.path.join(self.dir.name, "none.txt")], "No such file"),
                 ("a command not read", ["--commands", bad], "not read as shell words: lost")]
        for what, options, said in cases:
            with self.subTest(what):
                p = subprocess.run([sys.executable, SCRIPT, "--before", self.hosts["before"], "--after",
                                    self.hosts["after"], *options],
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual((p.returncode, p.stdout), (2, ""))
                self.assertIn(said, p.stderr)


class Readings(unittest.TestCase):
    """The floor's readings of a refused run's stderr and of a try, on lines as the host prints them."""

    def test_sizing_values(self):
        held = "; most of it held by EXPONENT, 400000 elements, 153 MiB, sized by NR=200000; COEF, 4 MiB"
        cases = [
            ("modelhost: ACT_ENERGY and 1 more array, sized by NR=200000: array of 200000 elements refused" + held,
             {("NR", "200000")}),
            ("modelhost: VOLFLOWTAB and 9 more arrays, sized by NPOINT=3000, NCT=3000: array of 9000000 elements",
             {("NPOINT", "3000"), ("NCT", "3000")}),
            ("modelhost: PIPE_INT, sized by NPOINTS={1:10000}: pattern of 46531 non-zeros refused",
             {("NPOINTS", "{1:10000}")}),
            ("modelhost: USERREACTION: counting pass failed: no element (2) of DBLKINT, sized by "
             "KT_DBLKINT_SET1={1}; NBINT=3 makes KT_DBLKINT_SET1={1:3}", {("KT_DBLKINT_SET1", "{1}")}),
            ("modelhost: X, sized by POLY-ATT={ZMOM, SFLOW}, coef(\"a: b\", 1)=2: set refused",
             {("POLY-ATT", "{ZMOM, SFLOW}"), ('COEF("A: B",1)', "2")}),
            ("modelhost: no value to try: at POW(1).NR=32 the passes fail: no element (33) of POW(1).MW, sized by "
             "POW(1).NR=32", {("POW(1).NR", "32")}),
            ("modelhost: no value to try: at NR=5 the passes fail: no element (1) of POW(1).MW, sized by POW(1).NR "
             "(not given, no value)", set()),
            ("modelhost: journal full: events past 256 MiB dropped", set()),
        ]
        for line, values in cases:
            with self.subTest(line):
                self.assertEqual(advice_floor.sizing_values(line), values)

    def test_left_to_class(self):
        cases = [
            ("modelhost: the try leaves to the class SECTION(1).NUMELEMENTS=100000, which it makes 8 of the values "
             "given; NPOINTS={1:10000}, which it makes {1:20000} of the values given",
             {("SECTION(1).NUMELEMENTS", "100000"), ("NPOINTS", "{1:10000}")}),
            # What the class makes it from: the value the try moved in its place.
            ("modelhost: the try leaves to the class KT_DBLKINT_SET1={1:2000000}, which the class makes from "
             "NBINT=600000", {("KT_DBLKINT_SET1", "{1:2000000}"), ("NBINT", "600000")}),
            ("modelhost: ACT_ENERGY, sized by NR=200000: array of 200000 elements refused", set()),
        ]
        for line, values in cases:
            with self.subTest(line):
                self.assertEqual(advice_floor.left_to_class("modelhost: try x\n" + line), values)

    def test_near_miss(self):
        # (the command's words, the try's, the try's words moved 15 % back; None: none can be)
        cases = [
            ("--set NR=200000 --set 'POW(1).NR=200000'", "--set NR=15000 --set 'POW(1).NR=15000'",
             ["NR=17250", "POW(1).NR=17250"]),
            ("--set N=1000", "--set N=100", ["N=115"]),  # 100 times 1.15 is 114.99999999999999
            ("--set N=1000", "--set N=10", ["N=12"]),
            ("--set 'NPOINTS={1:300000}'", "--set 'NPOINTS={1:4900}'", ["NPOINTS={1:5635}"]),
            ("--value DIAM=0.1 --set 'NPOINTS={1:300000}'", "--value DIAM=0.1 --set NPTS=4900", ["NPTS=5635"]),
            ("--set NBINT=2000 --value nbint=2000", "--set NBINT=100 --value nbint=100", ["NBINT=115", "nbint=115"]),
            ("--set SPACINGPREFERENCE=1e-12", "--set SPACINGPREFERENCE=2e-06", ["SPACINGPREFERENCE=1.739e-06"]),
            ("--set NR=200000 --set NHYPASS=0", "--set NR=13000 --set NHYPASS=13000", ["NR=14950"]),
            ("--components A,B --set NCURVE=100 --set NPOINT=3000", "--components A,B --set NCURVE=100 --set NPOINT=580",
             ["NPOINT=667"]),
            ("--set NCURVE=100 --set NPOINT=3000", "--set NCURVE=100", None),
        ]
        for given, tried, moved in cases:
            with self.subTest(tried):
                args, try_args = (["STAGE"] + advice_floor.shell_words(w) for w in (given, tried))
                back = advice_floor.near_miss(args, try_args)
                self.assertEqual(back and [w for w, t in zip(back, try_args) if w != t], moved)
                self.assertTrue(back is None or len(back) == len(try_args))


class TryLines(unittest.TestCase):
    def test_both_forms(self):
        keep = lambda args, options: args + ["then"] + options
        cases = [
            ("modelhost: try --set NPTS=4900 --set 'NPOINTS={1:4900}'",
             ["PIPE_INT", "then", "--set", "NPTS=4900", "--set", "NPOINTS={1:4900}"]),
            ("modelhost: try --set NR=180 --set NTERM=180 (not seen to list)",
             ["PIPE_INT", "then", "--set", "NR=180", "--set", "NTERM=180"]),
            ("modelhost: try build/bin/modelhost PIPE_INT --components A,B --value 'TAG=it'\\''s' --set NPTS=4900",
             ["PIPE_INT", "--components", "A,B", "--value", "TAG=it's", "--set", "NPTS=4900"]),
            ("modelhost: try /opt/x/modelhost 'PIPE INT' '(not seen to list)'", ["PIPE INT", "(not seen to list)"]),
            ("modelhost: no value to try: at NPTS=5 the passes fail", None),
            ("modelhost: try ", None),
            ("modelhost: try --set 'NPOINTS={1:4900}", None),
            ("modelhost: journal full: events past 256 MiB dropped", None),
        ]
        for line, arguments in cases:
            with self.subTest(line):
                value = host_run.read_try(line)
                self.assertEqual(value and value.arguments(["PIPE_INT"], keep), arguments)


if __name__ == "__main__":
    unittest.main()
