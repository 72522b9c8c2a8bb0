#!/usr/bin/env python3
"""advice_rules.py against a stand-in host whose refusals and tries are known, so that each rule is
seen to fire and to hold; and the tool's readings and the commands it makes, on small inputs.

    tools/advice_rules/advice_rules_test.py
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "advice_rules.py")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache left in the source tree
import advice_rules  # noqa: E402

# The host as far as the rules see it. Its command is `CASE WORDS...`; plan.json beside it says, by
# CASE, the words of the refused command, what that prints on stderr, and the bounds within which
# another run lists: each NAME given a value its bounds hold ([least, largest]; a name not bounded,
# any). The refused command prints its lines (one with none lists as any other); a run that does not
# list is refused too, silent when asked for its status alone (or failing its passes, where the case
# says so), else with no value to try.
STAND_IN = r'''
import json, os, re, sys

plan = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "plan.json")))[sys.argv[1]]
words = sys.argv[2:]


def number(text):
    text = text.strip().strip('"')
    ends = re.findall(r"-?\d+(?=\s*\}$)", text) if text.startswith("{") else []
    try:
        return float(ends[-1]) if ends else float(text)
    except ValueError:
        return None


def lists():
    for i in range(1, len(words)):
        if words[i - 1].startswith("--") and "=" in words[i]:
            name, value = words[i].split("=", 1)
            low, high = plan["bounds"].get(name, [None, None])
            n = number(value)
            if n is not None and ((low is not None and n < low) or (high is not None and n > high)):
                return False
    return True


if words == plan["command"] and plan["err"]:
    sys.stderr.write("".join(line + "\n" for line in plan["err"]))
    sys.exit(3)
if lists():
    sys.exit(0)
if os.environ.get("KT_MODELHOST_STATUS_ONLY") == "1":
    sys.exit(plan["status_only"])
print("modelhost: no value to try: N", file=sys.stderr)
sys.exit(3)
'''


def tried(case, words, comment=""):
    return f"modelhost: try build/bin/modelhost {case} {words}" + (f"  # {comment}" if comment else "")


SIZED = "modelhost: ARRAY, sized by {}: array of 1000 elements refused"
NEED = "modelhost: X, sized by N=1000: set refused: with the journal they would pass 640 MiB (the run " \
       "would need about {} MiB for the models and {} MiB for the journal; it held 640 MiB)"
TEN = {"N": [None, 11]}

# (case, the command's words, its stderr but the try, the try's words, bounds, the faults printed,
# each (rule, pattern)). The try's line is the last; a case's stderr without one ends as it is.
CASES = [
    ("holds", "--set N=1000 --set M=3", [SIZED.format("N=1000")], "--set N=10 --set M=3", TEN, []),
    ("try_refused", "--set N=1000", [], "--set N=10", {"N": [None, 5]},
     [("R1", "exit 3: modelhost: no value to try: N")]),
    # N=10 over 0.85 is 11.8: the bracket's next level is 12.
    ("bracket_open", "--set N=1000", [], "--set N=10", {"N": [None, 12]},
     [("R2", r"raised to the next level \(N=12\) it lists")]),
    ("bracket_said", "--set N=1000", [], ("--set N=10", "the bracket stood 40 % wide"), {"N": [None, 12]}, []),
    ("bracket_fails", "--set N=1000", [], "--set N=10", TEN, []),
    ("bracket_gone", "--set N=1000", [], "--set N=10", TEN, []),
    ("hash_in_a_word", "--set N=1000 --set 'TAG=a #b' --set 'PATH=c#d'", [],
     "--set N=10 --set 'TAG=a #b' --set PATH=c#d", TEN, []),
    ("small_changed", "--set N=1000 --set M=3", [], "--set N=10 --set M=2", TEN,
     [("R3", "M=3 becomes M=2")]),
    ("overridden", "--set N=5 --set N=1000", [], "--set N=10 --set N=10", TEN,
     [("R3", r"N=5 becomes N=10 \(overridden, to stay as written\)"), ("R6", "raises N=5 to N=10")]),
    ("components", "--components A,B --set N=1000", [], "--components A --set N=10", TEN,
     [("R3", "the words that are no value, .* become .*")]),
    ("text_changed", "--set N=1000 --set 'MODE=Fast run'", [], "--set N=10 --set MODE=Fast", TEN,
     [("R3", "MODE=Fast run becomes MODE=Fast")]),
    ("sized_stays", "--set N=1000 --set M=1000", [SIZED.format("N=1000, M=1000")], "--set N=10 --set M=1000",
     TEN, [("R4", "M=1000 sized the refusal and stands above the level 10, yet stays")]),
    # Named only by a pass that failed beside the refusal: it sized no refusal.
    ("named_by_a_pass", "--set N=1000 --set M=1000",
     [SIZED.format("N=1000"), "modelhost: CASE: counting pass failed: no element (4) of A, sized by M=1000"],
     "--set N=10 --set M=1000", TEN, []),
    ("not_met", "--set N=1000 --set M=1000", [], "--set N=100 --set M=10", {"N": [None, 100], "M": [None, 100]},
     [("R4", "M=1000 becomes M=10, not the level 100")]),
    ("three_figures", "--set N=1000", [], "--set N=105", {"N": [None, 105]},
     [("R4", "N=1000 becomes N=105, not at two figures")]),
    # The count stands at the index of the path given under it, the level set by the path's value.
    ("held_count", "--set N=1000 --set 'ROW(250).M=1000'", [], "--set N=250 --set 'ROW(250).M=40'",
     {"ROW(250).M": [None, 40]}, []),
    # Raised, the count stays at its hold, and the rest goes no further than given.
    ("held_count_open", "--set N=1000 --set 'ROW(250).M=1000'", [], "--set N=250 --set 'ROW(250).M=40'",
     {"N": [250, None], "ROW(250).M": [None, 48]}, [("R2", r"raised to the next level \(ROW\(250\).M=48\) it lists")]),
    ("raised_to_the_given", "--set N=11 --set M=1000", [], "--set N=10 --set M=10", {"N": [None, 11], "M": [None, 12]},
     [("R2", r"raised to the next level \(N=11 M=12\) it lists")]),
    ("range_at_the_level", "--set 'P={1:1000}' --set N=1000", [], "--set 'P={1:10}' --set N=10", TEN, []),
    # The level is the largest value lowered, a range's end among them.
    ("range_apart", "--set 'P={1:1000}' --set N=1000", [], "--set 'P={1:12}' --set N=10", TEN,
     [("R4", "N=1000 becomes N=10, not the level 12")]),
    ("quoted", "--set 'N=\"1000\"'", [], "--set 'N=\"10\"'", TEN, []),
    ("dropped", "--set N=1000 --set K=1000", [], "--set N=10", TEN,
     [("R4", "K=1000, above the level 10, is gone, not left to the class by name")]),
    ("left", "--set N=1000 --set K=1000", ["modelhost: the try leaves to the class K=1000, which the class makes "
                                           "from N=10"], "--set N=10", TEN, []),
    # A source named without its value: the try's own word of it, lowered or not.
    ("left_from_lowered", "--set N=1000 --set 'P={1:1000}'",
     ["modelhost: the try leaves to the class P={1:1000}, which the class makes from N"], "--set N=10", TEN, []),
    ("left_unlowered", "--set N=3 --set 'P={1:1000}'",
     ["modelhost: the try leaves to the class P={1:1000}, which the class makes from N"], "--set N=3", TEN,
     [("R5", r"P=\{1:1000\} is left to the class from N, which the try does not lower")]),
    ("left_from_two", "--set N=1000 --set R=2 --set K=1000",
     ["modelhost: the try leaves to the class K=1000, which the class makes from R, N=10"], "--set N=10 --set R=2",
     TEN, []),
    ("left_below", "--set N=1000 --set S=1",
     ["modelhost: the try leaves to the class S=1, which the class makes from N=10"], "--set N=10", TEN,
     [("R3", "S=1 is gone, left to the class")]),
    ("source_kept", "--set N=1000 --set R=2 --set K=1000",
     ["modelhost: the try leaves to the class K=1000, which the class makes from R=2"], "--set N=10 --set R=2", TEN,
     [("R5", "K=1000 is left to the class from R=2, which the try does not lower")]),
    ("sources_kept", "--set N=1000 --set R=2 --set M=5 --set K=1000",
     ["modelhost: the try leaves to the class K=1000, which the class makes from R=2 and M"],
     "--set N=10 --set R=2 --set M=5", TEN,
     [("R5", "K=1000 is left to the class from R=2, M, none of which the try lowers")]),
    # N alone is no path of the try: POW(1).N is.
    ("source_in_a_path", "--set 'POW(1).N=1000' --set K=1000",
     ["modelhost: the try leaves to the class K=1000, which the class makes from N=10"], "--set 'POW(1).N=10'",
     {"POW(1).N": [None, 11]}, [("R5", "names N=10, which is no path of the try")]),
    ("source_elsewhere", "--set N=1000 --set K=1000",
     ["modelhost: the try leaves to the class K=1000, which the class makes from N=20"], "--set N=10", TEN,
     [("R5", "names N=20, where the try gives N=10")]),
    ("added", "--set N=1000", [], "--set N=10 --set X=5", TEN, [("R6", "adds --set X=5")]),
    ("count_in_place", "--set 'NPOINTS={1:1000}'", [], "--set NPTS=10", {"NPTS": [None, 11]}, []),
    ("count_beside_the_set", "--set 'NPOINTS={1:1000}'", [], "--set 'NPOINTS={1:1000}' --set NPTS=10",
     {"NPTS": [None, 11]},
     [("R6", r"gives NPTS=10 in place of NPOINTS=\{1:1000\}, yet keeps the set's word")]),
    ("raised", "--set N=1000 --set M=3", [], "--set N=10 --set M=5", TEN,
     [("R3", "M=3 becomes M=5"), ("R6", "raises M=3 to M=5")]),
    # A spacing grows where it sized the refusal; taken back 15 %, it is refused again.
    ("spacing", "--set S=1e-12", [SIZED.format("S=1e-12")], "--set S=2e-06", {"S": [2e-06, None]}, []),
    ("real_raised", "--set S=1e-12", [], "--set S=2e-06", {"S": [2e-06, None]},
     [("R6", "raises S=1e-12 to S=2e-06, a real no `sized by` names")]),
    ("need_same", "--set N=1000", [NEED.format(100, 50), NEED.format(100, 50)], "--set N=10", TEN, []),
    ("need_differs", "--set N=1000", [NEED.format(100, 50), NEED.format(120, 50)], "--set N=10", TEN,
     [("R7", "the need differs: 100 and 50 MiB, 120 and 50 MiB")]),
    ("no_value", "--set N=1000", ["modelhost: no value to try: at N=5 the passes fail"], None, TEN, []),
    ("unreadable", "--set N=1000", ["modelhost: try build/bin/modelhost unreadable --set 'N=10"], None, TEN,
     [("R1", "no value to try read from the last line")]),
    ("lists", "--set N=5", [], None, TEN, []),
]
# What a run that does not list answers when asked for its status alone, where not 3: its passes
# fail, or a path given is gone.
STATUS_ONLY = {"bracket_fails": 4, "bracket_gone": 2}
HEAD = re.compile(r"^listed: (\S+) ")
FAULT = re.compile(r"^  (R\d): (.*)$")


def printed(out):
    """The faults printed of each case, by case, each (rule, what broke)."""
    faults, case = {}, None
    for line in out.splitlines():
        m = HEAD.match(line)
        if m:
            case = m.group(1)
            faults[case] = []
        elif FAULT.match(line) and case:
            faults[case].append(FAULT.match(line).groups())
        elif not line.startswith("  "):
            case = None
    return faults


class Host(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.host = os.path.join(cls.dir.name, "modelhost")
        with open(cls.host, "w") as f:
            f.write(f"#!{sys.executable} -S\n" + STAND_IN)
        os.chmod(cls.host, 0o755)
        plan, lines = {}, ["# the stand-in's cases", ""]
        for case, words, err, try_words, bounds, _ in CASES:
            command = advice_rules.advice_floor.shell_words(words)
            if try_words is not None:
                words_, comment = try_words if isinstance(try_words, tuple) else (try_words, "")
                err = err + [tried(case, words_, comment)]
            plan[case] = {"command": command, "err": err, "bounds": bounds,
                          "status_only": STATUS_ONLY.get(case, 3)}
            lines.append(f"{case} {words}")
        with open(os.path.join(cls.dir.name, "plan.json"), "w") as f:
            json.dump(plan, f)
        cls.commands = os.path.join(cls.dir.name, "commands.txt")
        with open(cls.commands, "w") as f:
            f.write("\n".join(lines) + "\n")
        cls.out, cls.err, cls.status = cls.tool("--commands", cls.commands, "--jobs", "8")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @classmethod
    def tool(cls, *options, host=None):
        # Run away from any build/bin/modelhost, the program word of the tries printed.
        p = subprocess.run([sys.executable, SCRIPT, "--host", host or cls.host, *options], cwd=cls.dir.name,
                           capture_output=True, text=True, timeout=120)
        return p.stdout, p.stderr, p.returncode

    def test_each_rule(self):
        self.assertEqual(self.err, "")
        faults = printed(self.out)
        for case, _, _, _, _, expected in CASES:
            with self.subTest(case=case):
                if not expected:
                    self.assertNotIn(case, faults, self.out)
                    continue
                self.assertIn(case, faults, self.out)
                self.assertEqual([r for r, _ in faults[case]], [r for r, _ in expected], faults[case])
                for (_, what), (_, pattern) in zip(faults[case], expected):
                    self.assertRegex(what, "^" + pattern + "$")
        self.assertEqual(self.status, 1)

    def test_what_the_host_said(self):
        block = self.out[self.out.index("listed: try_refused "):]
        self.assertRegex(block, r"^listed: try_refused --set N=1000\n"
                                r"  the host said: modelhost: try build/bin/modelhost try_refused --set N=10\n")

    def test_tables(self):
        rows = {m.group(1): m.groups()[1:] for m in
                re.finditer(r"^(R\d) .*?\s+(\d+)\s+(\d+)\s+(\d+)\s+(\S+)$", self.out, re.M)}
        refused = [c for c in CASES if c[0] != "lists"]
        tries = [c for c in refused if c[3] is not None]
        broken = lambda rule: sum(any(r == rule for r, _ in c[5]) for c in CASES)
        self.assertEqual(rows["R1"], (str(len(tries) + 1), str(len(tries) - 1), "2", "-"))  # one unread
        # Each try moves a value but left_unlowered's; one said, so not run.
        self.assertEqual(rows["R2"], (str(len(tries) - 1), str(len(tries) - 5), "3", "1"))
        self.assertEqual(rows["R7"], ("2", "1", "1", "-"))
        for rule in ("R3", "R4", "R5", "R6"):
            with self.subTest(rule):
                self.assertEqual(rows[rule][2], str(broken(rule)))
        self.assertRegex(self.out, r"\nlisted\s+%d\s+%d\s+%d\s+1\s+%d\n" % (
            len(CASES), len(refused), len(tries), sum(bool(c[5]) for c in CASES)))
        self.assertIn(f"\n{len(CASES)} commands run, {len(refused)} refused, {len(tries)} tries followed, "
                      f"{sum(bool(c[5]) for c in CASES)} broken\nmeasured, ", self.out)

    def test_nothing_broken(self):
        out, err, status = self.tool("--commands", self.commands, "--only", "holds", "--only", "NEED_SAME")
        self.assertEqual((err, status), ("", 0))
        self.assertIn("\n2 commands run, 2 refused, 2 tries followed, 0 broken\n", out)

    def test_what_stops_it(self):
        bad = os.path.join(self.dir.name, "bad.txt")
        with open(bad, "w") as f:
            f.write("holds --set 'N=1000\n")
        cases = [("no host", [], os.path.join(self.dir.name, "none"), "no host at "),
                 ("no file", ["--commands", os.path.join(self.dir.name, "none.txt")], None, "No such file"),
                 ("a command not read", ["--commands", bad], None, "not read as shell words: holds")]
        for what, options, host, message in cases:
            with self.subTest(what):
                out, err, status = self.tool(*options, host=host)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)


class Readings(unittest.TestCase):
    def test_levels(self):
        cases = [(270, 320), (4900, 5800), (17000, 20000), (10, 12), (12, 15), (1, 2), (99, 120), (180, 220)]
        for level, up in cases:
            with self.subTest(level):
                self.assertEqual(advice_rules.next_level(level), up)
        self.assertEqual([advice_rules.two_figures_up(x) for x in (0.5, 99, 100, 101, 9950, 10001)],
                         [1, 99, 100, 110, 10000, 11000])

    def test_integers(self):
        cases = [("20000", 20000), (' "20000" ', 20000), ("{1:299998,300000}", 300000), ("{1:3,7}", 7),
                 ("{0:10}", 10), ("{A,B}", None), ("{}", None), ("1.5", None), ("1e3", None), ("abc", None)]
        for value, n in cases:
            with self.subTest(value):
                self.assertEqual(advice_rules.integer_of(value), n)
        self.assertEqual([advice_rules.with_integer(v, 58) for v in ("49", '"49"', "{1:49}", "{1:47,49}")],
                         ["58", '"58"', "{1:58}", "{1:47,58}"])

    def test_try_lines(self):
        cases = [("modelhost: try build/bin/modelhost X --set 'T=a #b' --set P=c#d  # stood wide",
                  (["X", "--set", "T=a #b", "--set", "P=c#d"], "stood wide")),
                 ("modelhost: try build/bin/modelhost X --set N=10", (["X", "--set", "N=10"], None)),
                 ("modelhost: try build/bin/modelhost X --set 'N=10", None),
                 ("modelhost: try ", None),
                 ("modelhost: no value to try: N", None)]
        for line, read in cases:
            with self.subTest(line):
                value = advice_rules.read_try(line)
                self.assertEqual(value and (value[0].arguments([], None), value[1]), read)

    def test_comments(self):
        cases = [("x --set N=1  # stood 40 % wide", ("x --set N=1", "stood 40 % wide")),
                 ("x --set 'T=a #b'", ("x --set 'T=a #b'", None)),
                 ('x --set "T=a #b"', ('x --set "T=a #b"', None)),
                 ("x --set T=a#b", ("x --set T=a#b", None)),
                 ("x --set T=\\#b", ("x --set T=\\#b", None)),
                 ("x 'it'\\''s' # said", ("x 'it'\\''s'", "said"))]
        for line, split in cases:
            with self.subTest(line):
                self.assertEqual(advice_rules.host_run.split_comment(line), split)

    def test_left_to_class(self):
        line = ("modelhost: the try leaves to the class NTERMS(1)=3000000, which the class makes from NTERM=34000; "
                "SECTION(1).NUMELEMENTS=100000, which it makes 8 of the values given; K={1:5}, which the class "
                "makes from NR=2 and NTERM=34000; NPOINTS={1:6000000}, which the class makes from NPTS")
        self.assertEqual(advice_rules.left_to_class("modelhost: x\n" + line), [
            (("NTERMS(1)", "3000000"), [("NTERM", "NTERM=34000", "34000")]),
            (("SECTION(1).NUMELEMENTS", "100000"), []),
            (("K", "{1:5}"), [("NR", "NR=2", "2"), ("NTERM", "NTERM=34000", "34000")]),
            (("NPOINTS", "{1:6000000}"), [("NPTS", "NPTS", None)])])


class Commands(unittest.TestCase):
    LISTING = "\n".join([
        'model C "Model C\tV1"',
        "user NR := 1 integer --set",
        "assign #1 NC := 2 integer level=5 context=7",
        "assign #2 NPTS.VALUE := 10 integer level=5 context=7",
        "assign #3 NR := 0 integer level=5 context=7 refused",
        "assign #4 LOCKED := 4 integer level=5 context=7 refused",
        "assign #5 T := 1.5 real level=5 context=7",
        "assign #6 NC := 3 integer level=5 context=7",
        'model SUB(1) "Model S\tV1"',
        "assign #1 INNER := 5 integer level=5 context=7",
    ])

    def test_integer_items(self):
        # The run's own first, as it gives them; then the model's own block's, the last not refused.
        items = advice_rules.integer_items(self.LISTING, ["C", "--components", "A,B", "--set", "NR=1"])
        self.assertEqual(items, {"NR": "1", "NC": "3", "NPTS": "10"})

    def test_shapes(self):
        run = ["C", "--components", "A,B", "--set", "NR=1"]
        items = {"NR": "1", "NC": "3", "NPTS": "10"}
        made = advice_rules.class_commands(run, items, ["NR", "NPTS"])
        shapes = [s for s, _ in made]
        self.assertEqual(shapes, ["one"] * 9 + ["two", "apart", "apart"] + ["defaults"] * 2)
        given = lambda args: " ".join(args[2:])
        self.assertEqual(given(made[0][1]), "A,B --set NR=2000000000")  # in the run's place
        self.assertEqual(given(made[3][1]), "A,B --set NR=1 --set NC=2000000000")
        self.assertEqual([given(a) for _, a in made[9:]], [
            "A,B --set NR=1000000 --set NPTS=20000000",
            "A,B --set NR=1000000 --set NPTS=3",
            "A,B --set NR=3 --set NPTS=1000000",
            "A,B --set NR=1000000 --set NC=3 --set NPTS=10",
            "A,B --set NR=1 --set NC=3 --set NPTS=1000000"])
        self.assertEqual(advice_rules.class_commands(run, {}, []), [])

    def test_special_words(self):
        run = ["Z", "--list-option", "SITES=1", "--set", "A=1"]
        self.assertEqual(advice_rules.with_words(run, ["--list-option", "SITES=3", "--list-option", "SITES=4500",
                                                       "--set", "a=2"]),
                         ["Z", "--list-option", "SITES=3", "--set", "a=2", "--list-option", "SITES=4500"])


if __name__ == "__main__":
    unittest.main()
