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
# CASE, the words of the refused command, what that prints on stderr (PROGRAM in it: the program as
# called, quoted for the shell) and on stdout, and the bounds within which another run lists: each
# NAME given a value its bounds hold ([least, largest]; a name not bounded, any). The refused command
# prints its lines (one with none lists as any other); another run that lists prints the try's listing;
# a run that does not list is refused too, silent when asked for its status alone (or failing its
# passes, where the case says so), else with no value to try. A set's number is its last (a list option's the case names, its first); the
# refused command may spend CPU seconds (burn) and hold MB (hold) in a process of its own, as the
# host's search does.
STAND_IN = r'''
import json, os, re, shlex, sys

plan = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "plan.json")))[sys.argv[1]]
words = sys.argv[2:]
SPEND = "import sys, time\nheld = b'\\x01' * int(float(sys.argv[2]) * 1e6)\nend = time.process_time() + " \
        "float(sys.argv[1])\nwhile time.process_time() < end:\n    pass\n"


def number(name, text):
    text = text.strip().strip('"')
    first = name in plan.get("first", [])
    ends = re.findall(r"^\{\s*(-?\d+)" if first else r"-?\d+(?=\s*\}$)", text) if text.startswith("{") else []
    try:
        return float(ends[-1]) if ends else float(text)
    except ValueError:
        return None


def lists():
    # The last value given a name is the one in force.
    given = dict(words[i].split("=", 1) for i in range(1, len(words))
                 if words[i - 1].startswith("--") and "=" in words[i])
    for name, value in given.items():
        low, high = plan["bounds"].get(name, [None, None])
        n = number(name, value)
        if n is not None and ((low is not None and n < low) or (high is not None and n > high)):
            return False
    return True


if words == plan["command"] and plan["err"]:
    if plan.get("burn") or plan.get("hold"):
        import subprocess
        subprocess.run([sys.executable, "-S", "-c", SPEND, str(plan.get("burn", 0)), str(plan.get("hold", 0))])
    sys.stdout.write("".join(line + "\n" for line in plan["listing"]))
    sys.stderr.write("".join(line.replace("PROGRAM", shlex.quote(sys.argv[0])) + "\n" for line in plan["err"]))
    sys.exit(3)
if lists():
    if os.environ.get("KT_MODELHOST_STATUS_ONLY") != "1":
        sys.stdout.write("".join(line + "\n" for line in plan.get("try_listing", [])))
    sys.exit(0)
if os.environ.get("KT_MODELHOST_STATUS_ONLY") == "1":
    sys.exit(plan["status_only"])
print("modelhost: no value to try: N", file=sys.stderr)
sys.exit(3)
'''


def tried(case, words, comment=""):
    return f"modelhost: try PROGRAM {case} {words}" + (f"  # {comment}" if comment else "")


class Raw:
    """A try line as printed, whole."""

    def __init__(self, line):
        self.line = line


def bound(listing, refused):
    return f"the search's bound ended with {listing} listing and {refused} refused"


SIZED = "modelhost: ARRAY, sized by {}: array of 1000 elements refused"
NEED = "modelhost: X, sized by N=1000: set refused: with the journal they would pass 640 MiB (the run " \
       "would need about {} MiB for the models and {} MiB for the journal; it held 640 MiB)"
TEN = {"N": [None, 11]}

# (case, the command's words, its stderr but the try, the try's words (with its comment after the two
# blanks and `#`, or a Raw line as printed), bounds, the faults printed, each (rule, pattern)). The
# try's line is the last; a case's stderr without one ends as it is.
CASES = [
    ("holds", "--set N=1000 --set M=3", [SIZED.format("N=1000")], "--set N=10 --set M=3", TEN, []),
    ("try_refused", "--set N=1000", [], "--set N=10", {"N": [None, 5]},
     [("R1", "exit 3: modelhost: no value to try: N")]),
    # N=10 over 0.85 is 11.8: the bracket's next level is 12.
    ("bracket_open", "--set N=1000", [], "--set N=10", {"N": [None, 12]},
     [("R2", r"raised to the next level \(N=12\) it lists")]),
    # The search's bound ended with the bracket open: 12 lists, 14 is refused.
    ("bracket_said", "--set N=1000", [], ("--set N=10", bound("N=10", "N=14")), {"N": [None, 12]}, []),
    ("bound_many", "--set N=1000 --set 'P={1:1000}'", [], ("--set N=10 --set 'P={1:10}'",
                                                         bound("N=10 P={1:10}", "N=100 P={1:100}")),
     {"N": [None, 30]}, []),
    ("bound_spacing", "--set S=1e-12", [SIZED.format("S=1e-12")], ("--set S=2e-06", bound("S=2e-06", "S=1e-08")),
     {"S": [1e-07, None]}, []),
    # Each comment broken one way; the bracket closed where the comment's form leaves R2 to judge it.
    ("bound_form", "--set N=1000", [], ("--set N=10", "the bracket stood 40 % wide"), TEN,
     [("R8", "the comment `# the bracket stood 40 % wide` is not `  # the search's bound .*`")]),
    ("bound_one_blank", "--set N=1000", [], Raw("modelhost: try PROGRAM bound_one_blank --set N=10 # "
                                               + bound("N=10", "N=14")), TEN,
     [("R8", "the comment `# the search's bound ended with N=10 listing and N=14 refused` is not .*")]),
    ("bound_sides", "--set N=1000", [], ("--set N=10", bound("N=10", "M=14")), {"N": [None, 12]},
     [("R8", "the comment's two sides, `N=10` and `M=14`, do not name the same paths")]),
    ("bound_not_given", "--set N=1000", [], ("--set N=10", bound("M=10", "M=14")), {"N": [None, 12]},
     [("R8", "the comment names M, which the try does not give"),
      ("R8", "the try moves N=10, which the comment does not name")]),
    # The comment names what the try lowered, no more, no less.
    ("bound_kept", "--set N=1000 --set M=3", [], ("--set N=10 --set M=3", bound("N=10 M=3", "N=14 M=4")),
     {"N": [None, 12]}, [("R8", "the comment names M, which the try keeps as given, M=3")]),
    ("bound_unnamed", "--set N=1000 --set K=1000", [], ("--set N=10 --set K=10", bound("N=10", "N=14")),
     {"N": [None, 12], "K": [None, 12]}, [("R8", "the try moves K=10, which the comment does not name")]),
    ("bound_not_the_try", "--set N=1000", [], ("--set N=10", bound("N=12", "N=14")), {"N": [None, 12]},
     [("R8", "the comment's N=12 listing is not the try's N=10")]),
    ("bound_lists", "--set N=1000", [], ("--set N=10", bound("N=10", "N=12")), {"N": [None, 12]},
     [("R8", "the comment's N=12 refused: at it the try lists")]),
    # Past a few paths the host names how many more: those it names are judged, the count must agree.
    ("bound_more", "--set N=1000", [], ("--set N=10", bound("N=10 and 2 more", "N=14 and 2 more")), {"N": [None, 12]}, []),
    ("bound_more_apart", "--set N=1000", [], ("--set N=10", bound("N=10 and 2 more", "N=14 and 3 more")), {"N": [None, 12]},
     [("R8", "the comment's two sides, `N=10 and 2 more` and `N=14 and 3 more`, do not name the same paths")]),
    # The next level refused where the host's bound kept it from running it: the comment is true.
    ("bound_needless", "--set N=1000", [], ("--set N=10", bound("N=10", "N=14")), TEN, []),
    # The least the host says it saw refused is the next level: it saw the bracket closed.
    ("bound_closed_seen", "--set N=1000", [], ("--set N=10", bound("N=10", "N=12")), TEN,
     [("R8", r"the comment is needless: the least it says was refused \(N=12\) is at or below the next level "
             r"\(N=12\), the bracket closed")]),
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
    # Held at its hold, a count stays as given (DOMAINREV's NUMSECTIONS over 3000 sections given).
    ("held_stays", "--set N=30 --set 'ROW(30).M=1000'", [SIZED.format("N=30, ROW(30).M=1000")],
     "--set N=30 --set 'ROW(30).M=10'", {"ROW(30).M": [None, 11]}, []),
    # A sub-model's count holds the paths under that sub-model (XDOMAIN.NUMSECTIONS, POW(1).NR).
    ("held_in_a_sub_model", "--set SUB.N=1000 --set 'SUB.ROW(250).M=1000'", [],
     "--set SUB.N=250 --set 'SUB.ROW(250).M=40'", {"SUB.ROW(250).M": [None, 40]}, []),
    # A count under an indexed part holds nothing beside it.
    ("held_by_none", "--set 'ROW(250).M=1000' --set 'ROW(250).K=1000'", [],
     "--set 'ROW(250).M=250' --set 'ROW(250).K=40'", {"ROW(250).K": [None, 40]},
     [("R4", r"ROW\(250\).K=1000 becomes ROW\(250\).K=40, not the level 250")]),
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
    ("no_value", "--set N=1000", ["modelhost: no value to try: at N=5 the passes fail"], None, {"N": [1000, None]}, []),
    ("unreadable", "--set N=1000", ["modelhost: try build/bin/modelhost unreadable --set 'N=10"], None, TEN,
     [("R1", "no value to try read from the last line")]),
    # Words bash reads otherwise than shlex: a parenthesis is its syntax, braces two words.
    ("parenthesis", "--set 'POW(1).N=1000'", ["modelhost: try PROGRAM parenthesis --set POW(1).N=10"], None,
     {"POW(1).N": [None, 11]}, [("R1", "no value to try read from the last line")]),
    ("expansion", "--set N=1000 --set 'M=$M'", ["modelhost: try PROGRAM expansion --set N=10 --set M=$M"], None,
     TEN, [("R1", "the try line holds '\\$' outside quotes, which bash does not read as a word")]),
    ("braces", "--set 'P={1,2,3}' --set N=1000", [], "--set P={1,2,3} --set N=10", TEN,
     [("R3", "the words that are no value, .* become .*"), ("R3", r"P=\{1,2,3\} becomes P=1")]),
    # Where no value is said, the values the refusal names are tried lower (a spacing higher).
    ("no_value_lists", "--set N=1000", [SIZED.format("N=1000"), "modelhost: no value to try: N"], None, TEN,
     [("R9", "at N=10 it lists: a try was there")]),
    ("no_value_none", "--set N=1000", [SIZED.format("N=1000"), "modelhost: no value to try: N"], None,
     {"N": [2000, None]}, []),
    # M, given small, is a level of its own: at 5 both list, at 3 M would be lowered too.
    ("no_value_small", "--set N=1000 --set M=5", [SIZED.format("N=1000, M=5"), "modelhost: no value to try: N"],
     None, {"N": [None, 5], "M": [5, None]}, [("R9", "at N=5 it lists: a try was there")]),
    ("no_value_spacing", "--set S=1e-12", [SIZED.format("S=1e-12"), "modelhost: no value to try: S"], None,
     {"S": [1e-09, None]}, [("R9", "at S=1e-09 it lists: a try was there")]),
    # The command as given: its program, its words, their order and spelling.
    ("program", "--set N=1000", [], Raw("modelhost: try /usr/local/bin/modelhost program --set N=10"), TEN,
     [("R10", "names the program /usr/local/bin/modelhost, called as /.*/modelhost")]),
    ("options_alone", "--set N=1000", [], Raw("modelhost: try --set N=10"), TEN,
     [("R10", r"gives options alone \(--set N=10\), not the whole command")]),
    ("reordered", "--set N=1000 --set M=3", [], "--set M=3 --set N=10", TEN,
     [("R10", "gives the words in another order: reordered --set M=3 --set N=10, "
              "given reordered --set N=1000 --set M=3")]),
    ("respelled", "--set 'POW(1).N=1000'", [], "--set 'pow(1).N=10'", {"pow(1).N": [None, 11]},
     [("R10", r"POW\(1\).N=1000 becomes pow\(1\).N=10, its path respelled")]),
    ("repeated", "--set N=1000", [], "--set N=10 --set N=10", TEN,
     [("R6", "gives --set N=… 2 times, the command 1")]),
    ("appended", "--set N=1000", [], "--set N=1000 --set N=10", TEN,
     [("R6", "gives --set N=… 2 times, the command 1")]),
    ("real_lowered", "--value DIAM=0.1 --set N=1000", [], "--value DIAM=0.05 --set N=10", TEN,
     [("R6", "lowers DIAM=0.1 to DIAM=0.05, a real: one moves only up, a spacing")]),
    ("spacing_figures", "--set S=1e-12", [SIZED.format("S=1e-12")], "--set S=1.23456e-06",
     {"S": [1.23456e-06, None]}, [("R6", "raises S=1e-12 to S=1.23456e-06, not at two significant figures")]),
    # The listing says what a value is: these reals are spelled as integers.
    ("reals_as_integers", "--set L=2000000 --set S=1", [SIZED.format("L=2000000, S=1")],
     "--set L=2000000 --set S=3.6", {"S": [3.6, None]}, []),
    ("real_as_integer_lowered", "--set L=2000000 --set S=1", [SIZED.format("L=2000000, S=1")],
     "--set L=20 --set S=1", {"L": [None, 20]},
     [("R6", "lowers L=2000000 to L=20, a real: one moves only up, a spacing")]),
    ("set_with_blanks", "--set N=3 --set 'P={ 1 : 6000000 }'", [], "--set N=3 --set 'P={1:160000}'",
     {"P": [None, 160000]}, []),
    # A refusal that names nothing: any count given may have sized it, not only the one the last line names.
    ("no_value_unnamed", "--set N=1000 --set M=1", ["modelhost: no value to try: at M=1 the run is refused"], None,
     TEN, [("R9", "at N=10 it lists: a try was there")]),
    # What the last line says the search's runs saw is named too, at values of its own.
    ("no_value_seen", "--set N=1000 --set M=1000",
     [SIZED.format("N=1000"), "modelhost: no value to try: at N=5 and M=5 the passes fail"], None,
     {"N": [None, 11], "M": [None, 11]}, [("R9", "at N=10 M=10 it lists: a try was there")]),
    # A count holding a path given under it is tried at the path's index, below which the path is gone.
    ("no_value_held", "--set N=1000 --set 'ROW(250).M=1'", [SIZED.format("N=1000"), "modelhost: no value to try: N"],
     None, {"N": [250, 300]}, [("R9", "at N=250 it lists: a try was there")]),
    # A count and a smaller set, given apart, where the class makes the set short of its count, never
    # meet at one level: the set is left to the class, and the count lowered alone lists, where the
    # README says it may (said). Where the class makes the set whole, the two meet: broken.
    ("no_value_offset", "--set NPTS=1000 --set 'NPOINTS={1:900}'",
     [SIZED.format("NPTS=1000, NPOINTS={1:900}"), "modelhost: no value to try: NPTS; NPTS=5 makes NPOINTS={1:4}"], None,
     {"NPTS": [None, 11], "NPOINTS": [None, 5]}, []),
    ("no_value_offset_whole", "--set NPTS=1000 --set 'NPOINTS={1:900}'",
     [SIZED.format("NPTS=1000, NPOINTS={1:900}"), "modelhost: no value to try: NPTS; NPTS=5 makes NPOINTS={1:5}"], None,
     {"NPTS": [None, 11], "NPOINTS": [None, 5]},
     [("R9", r"at NPTS=10 \(NPOINTS=\{1:900\} left to the class\) it lists: a try was there")]),
    # A list option's count is its first member: it comes down, the others stay. One of several
    # members is where the README says no value to try may be wrong: said, not broken.
    ("no_value_members", "--list-option 'SITES={4500,1}'",
     [SIZED.format("SITES={4500,1}"), "modelhost: no value to try: S"], None, {"SITES": [None, 1000]}, []),
    ("no_value_member", "--list-option SITES=4500",
     [SIZED.format("SITES=4500"), "modelhost: no value to try: S"], None, {"SITES": [None, 1000]},
     [("R9", r"at SITES=1000 it lists: a try was there")]),
    # A spacing among counts: neither moved alone lists, both together do.
    ("no_value_both", "--set N=1000 --set S=1e-12", [SIZED.format("N=1000, S=1e-12"), "modelhost: no value to try: N"],
     None, {"N": [None, 999], "S": [1e-06, None]}, [("R9", "at N=100 S=1e-06 it lists: a try was there")]),
    # Past what a refused command may cost (given low: COST), in a process the refused run starts.
    ("cost_cpu", "--set N=1000", [], "--set N=10", TEN,
     [("R11", r"CPU \d\.\d\d s \(the least of 3 runs\), past 0.3 s")]),
    ("cost_peak", "--set N=1000", [], "--set N=10", TEN,
     [("R11", r"peak \d+ MB \(the least of 3 runs\), past 150 MB")]),
    # Where a README sentence says a shape may break a rule, only the fault it names there is said
    # (SAID): any other of the rule stays broken. The set given twice: only its overridden word goes.
    ("in_place_twice", "--set 'NPOINTS={1:3}' --set 'NPOINTS={1:1000}' --set M=3", [], "--set NPTS=10 --set M=2",
     {"NPTS": [None, 11]}, [("R3", "M=3 becomes M=2")]),
    # A count given small beside the set the class makes short of it (as the try's listing shows): its
    # own next level may list, a value dropped may not.
    ("offset_dropped", "--value DIAM=0.1 --set NPTS=3 --set 'NPOINTS={1:1000}'",
     ["modelhost: the try leaves to the class NPOINTS={1:1000}, which the class makes from NPTS=2"], "--set NPTS=2",
     {"NPTS": [None, 3]}, [("R3", "DIAM=0.1 is gone")]),
    # A set given from 2 beside its count: no words of the frame may move.
    ("off_one_reordered", "--components A,B --set NPTS=3 --set 'NPOINTS={2:1000}'",
     ["modelhost: the try leaves to the class NPOINTS={2:1000}, which the class makes from NPTS=2"],
     "--components B,A --set NPTS=2", {"NPTS": [None, 3]},
     [("R3", "the words that are no value, .* become .*")]),
    # Nothing sized what held the most: a spacing may grow, no word be added.
    ("untold_added", "--set 'SECTION(3).PREFERREDSPACING=1.5e-7'",
     ["modelhost: journal full: …; most of it held by VALUE, 840334 elements, 462 MiB"],
     "--set 'SECTION(3).PREFERREDSPACING=2.3e-07' --set LENGTH=1.0", {"SECTION(3).PREFERREDSPACING": [2.3e-07, None]},
     [("R6", "adds --set LENGTH=1.0")]),
    # No value to try where a run changing values of the shape named lists: said; another: broken.
    ("no_value_quoted", "--set 'S=\"1e-12\"'", [SIZED.format('S="1e-12"'), "modelhost: no value to try: S"], None,
     {"S": [1e-09, None]}, []),
    ("no_value_quoted_other", "--set 'S=\"1e-12\"' --set N=1000", [SIZED.format("N=1000"), "modelhost: no value to try: N"],
     None, TEN, [("R9", "at N=10 it lists: a try was there")]),
    ("no_value_beside_count", "--set NUMSECTIONS=1 --set SPACINGPREFERENCE=1e-12",
     [SIZED.format("SPACINGPREFERENCE=1e-12"), "modelhost: no value to try: S"], None,
     {"SPACINGPREFERENCE": [1e-09, None]}, []),
    ("no_value_component", "--components SPACING,B --set N=1000", [SIZED.format("N=1000"), "modelhost: no value to try: N"],
     None, TEN, [("R9", "at N=10 it lists: a try was there")]),
    ("no_value_names", "--list-option 'POLY-ATT={SZMOM,SSFLOW}' --set N=1000",
     [SIZED.format("N=1000"), "modelhost: no value to try: N"], None, TEN, [("R9", "at N=10 it lists: a try was there")]),
    ("no_value_sub_model", "--set NR=1000 --set 'POW(1).NR=1000' --set 'POW(1).COEF(A,300)=-1'",
     [SIZED.format("NR=1000, POW(1).NR=1000"), "modelhost: no value to try: NR"], None,
     {"NR": [None, 300], "POW(1).NR": [300, 300]}, []),
    ("no_value_sub_model_other", "--set N=1000 --set 'POW(1).NR=5' --set 'POW(1).COEF(A,300)=-1'",
     [SIZED.format("N=1000"), "modelhost: no value to try: N"], None, TEN, [("R9", "at N=10 it lists: a try was there")]),
    # Two spacings, neither alone enough: raised together they list.
    ("no_value_together", "--set 'A.PREFERREDSPACING=1e-12' --set 'B.PREFERREDSPACING=1e-12'",
     [SIZED.format("A.PREFERREDSPACING=1e-12"), "modelhost: no value to try: A"], None,
     {"A.PREFERREDSPACING": [1e-09, None], "B.PREFERREDSPACING": [1e-09, None]}, []),
    # A list option's next level that lists is R2's fault: R9's sentence on list options says nothing of it.
    ("members_next_level", "--list-option 'SITES={4500,1}'", [], "--list-option 'SITES={1000,1}'", {"SITES": [None, 1200]},
     [("R2", r"raised to the next level \(SITES=\{1200,1\}\) it lists")]),
    # What the try leaves to the class, the class makes: assigned in the try's listing, moved, a count.
    ("left_given", "--set N=1000 --set K=1000", ["modelhost: the try leaves to the class K=1000, which the class makes "
                                                 "from N=10"], "--set N=10 --set K=1000", TEN,
     [("R5", r"K=1000 is left to the class, yet the try's listing gives it \(`user K := …`\)")]),
    ("left_unmoved", "--set N=1000 --set K=1000", ["modelhost: the try leaves to the class K=1000, which the class "
                                                   "makes from N=10"], "--set N=10", TEN,
     [("R5", "K=1000 is left to the class, yet the try's listing assigns it 1000, as given")]),
    ("left_unmade", "--set N=1000 --set K=1000", ["modelhost: the try leaves to the class K=1000, which the class "
                                                  "makes from N=10"], "--set N=10", TEN,
     [("R5", "K=1000 is left to the class, yet the try's listing assigns it nowhere")]),
    ("left_real_text", "--set N=1000 --set L=2.5 --set MODE=Fast",
     ["modelhost: the try leaves to the class L=2.5, which the class makes from N=10; MODE=Fast, which the class "
      "makes from N=10"], "--set N=10", TEN,
     [("R5", "L=2.5, a real, is dropped as left to the class"), ("R5", "MODE=Fast, a text, is dropped as left to the class")]),
    # Counts read as the host reads them, exponent and sign and all.
    ("spelled", "--set N=1e6 --set M=+1000000 --set K=2E9 --set R=1.0e3", [],
     "--set N=10 --set M=10 --set K=10 --set R=10", {n: [None, 11] for n in "NMKR"}, []),
    # A count held at the least two-figure number at or above the index under it, not at the index.
    ("held_at_two_figures", "--set N=1000 --set 'ROW(251).M=1000'", [], "--set N=260 --set 'ROW(251).M=40'",
     {"ROW(251).M": [None, 40]}, []),
    # A count given in place of a set comes to the level as any other.
    ("in_place_figures", "--set 'NPOINTS={1:1000}'", [], "--set NPTS=105", {"NPTS": [None, 105]},
     [("R4", r"NPOINTS=\{1:1000\} becomes NPTS=105, not at two figures")]),
    ("lists", "--set N=5", [], None, TEN, []),
]
# What a run that does not list answers when asked for its status alone, where not 3: its passes
# fail, or a path given is gone.
STATUS_ONLY = {"bracket_fails": 4, "bracket_gone": 2}
LISTINGS = {case: ["model L \"Model L\tV1\"", "user L := 2e+06 real --set", "user S := 1.0 real --set"]
            for case in ("reals_as_integers", "real_as_integer_lowered")}
LISTINGS["spelled"] = [f"user {n} := {v} integer --set" for n, v in
                       (("N", 1000000), ("M", 1000000), ("K", 2000000000), ("R", 1000))]
# The try's listing, by case: what the class made of a value left to it.
MADE = ["assign #1 K := 40 integer level=5 context=7"]
TRY_LISTINGS = {**{case: MADE for case in ("left", "left_from_two", "source_kept", "sources_kept", "source_in_a_path",
                                         "source_elsewhere")},
                "left_from_lowered": ["assign #1 P := {1,2,3,4,5,6,7,8,9,10} set level=5 context=7"],
                "left_unlowered": ["assign #1 P := {1,2,3} set level=5 context=7"],
                "left_below": ["assign #1 S := 2 integer level=5 context=7"],
                "left_given": ["user K := 1000 integer --set"],
                "left_unmoved": ["assign #1 K := 1000 integer level=5 context=7"],
                "offset_dropped": ["user NPTS := 2 integer --set", "assign #2 NPOINTS := {1} set level=5 context=7"],
                "off_one_reordered": ["user NPTS := 2 integer --set",
                                      "assign #2 NPOINTS := {1,2} set level=5 context=7"]}
# What the refused command spends, by case; the bounds it passes, given the tool; the list options
# whose number is their first member.
SPENT = {"cost_cpu": {"burn": 0.6}, "cost_peak": {"hold": 250}}
COST = ["--cost-cpu", "0.3", "--cost-mb", "150"]
FIRST = {"no_value_members": ["SITES"], "no_value_member": ["SITES"], "members_next_level": ["SITES"]}
R = advice_rules
# The faults a README sentence says the case's shape may have, each (rule, pattern, the sentence): said,
# not broken. A try with the host's comment of a bound ended may have its next level list.
NEXT = r"raised to the next level \(N=12\) it lists"
SAID = {**{case: [("R2", NEXT, R.BOUND_SENTENCE)] for case in (
            "bracket_said", "bound_sides", "bound_not_given", "bound_not_the_try", "bound_lists", "bound_more",
            "bound_more_apart", "bound_kept")},
        "bound_unnamed": [("R2", r"raised to the next level \(N=12 K=12\) it lists", R.BOUND_SENTENCE)],
        "bound_many": [("R2", r"raised to the next level \(N=12 P=\{1:12\}\) it lists", R.BOUND_SENTENCE)],
        "bound_spacing": [("R2", r"raised to the next level \(S=1.7e-06\) it lists", R.BOUND_SENTENCE)],
        "in_place_twice": [("R3", r"NPOINTS=\{1:3\} is gone", R.IN_PLACE_SENTENCE)],
        "offset_dropped": [("R2", r"raised to the next level \(NPTS=3\) it lists", R.SMALL_SENTENCE)],
        "off_one_reordered": [("R2", r"raised to the next level \(NPTS=3\) it lists", R.SMALL_SENTENCE)],
        "untold_added": [("R6", r"raises SECTION\(3\).PREFERREDSPACING=1.5e-7 to SECTION\(3\).PREFERREDSPACING=2.3e-07, "
                                "a real no `sized by` names", R.UNTOLD_SENTENCE)],
        "no_value_members": [("R9", r"at SITES=\{1000,1\} it lists: a try was there", R.NO_VALUE_SENTENCE)],
        "no_value_offset": [("R9", r"at NPTS=10 \(NPOINTS=\{1:900\} left to the class\) it lists: a try was there",
                             R.APART_SENTENCE)],
        "no_value_quoted": [("R9", "at S=1e-09 it lists: a try was there", R.NO_VALUE_SENTENCE)],
        "no_value_beside_count": [("R9", "at SPACINGPREFERENCE=1e-09 it lists: a try was there", R.NO_VALUE_SENTENCE)],
        "no_value_sub_model": [("R9", r"at NR=300 POW\(1\).NR=300 it lists: a try was there", R.NO_VALUE_SENTENCE)],
        "no_value_together": [("R9", "raised together, at A.PREFERREDSPACING=1e-09 B.PREFERREDSPACING=1e-09 it lists: "
                                     "a try was there", R.SPACINGS_SENTENCE)]}
# The tries that move no value: R2's not to run.
UNMOVED = {"left_unlowered"}
# About the farthest that lists, found halving between a comment's two figures, and how far short
# of it the try stood.
HALVED = [("bracket_said", "N=12", "1.2"), ("bound_many", "N=28", "2.8"), ("bound_spacing", "S=1e-07", "20"),
          ("bound_more", "N=12", "1.2")]
HEAD = re.compile(r"^listed: (\S+) ")
FAULT = re.compile(r"^  (R\d+): (.*)$")


def printed(out):
    """The faults printed broken of each case, by case, each (rule, what broke)."""
    faults, case = {}, None
    for line in out.split("\nSaid, where")[0].splitlines():
        m = HEAD.match(line)
        if m:
            case = m.group(1)
            faults[case] = []
        elif FAULT.match(line) and case:
            faults[case].append(FAULT.match(line).groups())
        elif not line.startswith("  "):
            case = None
    return faults


SAID_HEAD = "\nSaid, where a README sentence says the command's shape may do so:\n"


def said_printed(out):
    """The faults printed said of each case, by case, each (rule, what, the sentence it leans on)."""
    said, case = {}, None
    block = out.split(SAID_HEAD)[1].split("\n\n")[0] if SAID_HEAD in out else ""
    for line in block.splitlines():
        m = HEAD.match(line)
        if m:
            case = m.group(1)
            said[case] = []
        elif line.startswith("    by “"):
            said[case][-1] += (line[len("    by “"):].removesuffix(" …”"),)
        else:
            rule, what = re.fullmatch(r"  (R\d+) said: (.*)", line).groups()
            said[case].append((rule, what))
    return said


def said_rules(case, broken):
    """The rules a case's verdict is said for: each with a fault said and none broken."""
    return {r for r, _, _ in SAID.get(case, [])} - {r for r, _ in broken}


def stand_in(directory, plan):
    """A stand-in host in DIRECTORY answering by PLAN: by case, its command's words, its stderr with
    the try's line (TRY as in CASES), its bounds and what it spends."""
    host = os.path.join(directory, "modelhost")
    with open(host, "w") as f:
        f.write(f"#!{sys.executable} -S\n" + STAND_IN)
    os.chmod(host, 0o755)
    out = {}
    for case, (words, err, try_words, bounds, more) in plan.items():
        if isinstance(try_words, Raw):
            err = err + [try_words.line]
        elif try_words is not None:
            words_, comment = try_words if isinstance(try_words, tuple) else (try_words, "")
            err = err + [tried(case, words_, comment)]
        out[case] = {"command": advice_rules.advice_floor.shell_words(words), "err": err, "bounds": bounds,
                     "listing": [], "status_only": 3, **more}
    with open(os.path.join(directory, "plan.json"), "w") as f:
        json.dump(out, f)
    return host


def commands_file(directory, cases):
    """The tool's --commands file of CASES, each (case, words)."""
    path = os.path.join(directory, "commands.txt")
    with open(path, "w") as f:
        f.write("\n".join(["# the stand-in's cases", ""] + [f"{case} {words}" for case, words in cases]) + "\n")
    return path


def run_tool(host, cwd, *options):
    # Run away from any build/bin/modelhost, the program word of the tries printed.
    p = subprocess.run([sys.executable, SCRIPT, "--host", host, *options], cwd=cwd, capture_output=True, text=True,
                       timeout=120)
    return p.stdout, p.stderr, p.returncode


class Host(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.host = stand_in(cls.dir.name, {
            case: (words, err, try_words, bounds,
                   {"listing": LISTINGS.get(case, []), "status_only": STATUS_ONLY.get(case, 3),
                    "first": FIRST.get(case, []), "try_listing": TRY_LISTINGS.get(case, []), **SPENT.get(case, {})})
            for case, words, err, try_words, bounds, _ in CASES})
        cls.commands = commands_file(cls.dir.name, [(c[0], c[1]) for c in CASES])
        cls.out, cls.err, cls.status = cls.tool("--commands", cls.commands, "--jobs", "8", *COST)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @classmethod
    def tool(cls, *options, host=None):
        return run_tool(host or cls.host, cls.dir.name, *options)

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

    def test_said(self):
        # Each fault said with the sentence it leans on, and beside it in a rule broken, as said.
        said = said_printed(self.out)
        self.assertEqual(sorted(said), sorted(SAID), self.out)
        for case, expected in SAID.items():
            with self.subTest(case=case):
                self.assertEqual([(r, n) for r, _, n in said[case]], [(r, n) for r, _, n in expected])
                for (_, what, _), (_, pattern, _) in zip(said[case], expected):
                    self.assertRegex(what, "^" + pattern + "$")
        block = self.out[self.out.index("listed: in_place_twice "):]
        self.assertIn("\n  R3 said: NPOINTS={1:3} is gone\n  R3: M=3 becomes M=2\n", block[:600])

    def test_what_the_host_said(self):
        block = self.out[self.out.index("listed: try_refused "):]
        self.assertTrue(block.startswith(f"listed: try_refused --set N=1000\n  the host said: modelhost: try "
                                         f"{self.host} try_refused --set N=10\n"), block[:300])

    def test_halved(self):
        # Only a comment that holds is halved between; the try's own run stands at its first figure.
        found = re.findall(r"^listed, its bound ended: (\S+) .*\n  about (\S+) lists: the try stood (\S+) times "
                           r"short of it$", self.out, re.M)
        self.assertEqual(found, HALVED)

    def test_tables(self):
        rows = {m.group(1): m.groups()[1:] for m in
                re.finditer(r"^(R\d+) .*?\s+(\d+)\s+(\d+)\s+(\d+)\s+(\S+)$", self.out, re.M)}
        refused = [c for c in CASES if c[0] != "lists"]
        tries = [c[0] for c in refused if c[3] is not None]
        unread = [c[0] for c in refused if c[3] is None and c[2] and c[2][-1].startswith("modelhost: try ")]
        no_value = [c[0] for c in refused if c[3] is None and c[2] and c[2][-1].startswith("modelhost: no value")]
        commented = [c[0] for c in CASES if isinstance(c[3], tuple) or isinstance(c[3], Raw) and "#" in c[3].line]
        broken = {rule: sum(any(r == rule for r, _ in c[5]) for c in CASES) for rule, _ in advice_rules.RULES}

        def row(rule, commands, said="-"):
            held = commands - broken[rule] - (0 if said == "-" else said)
            return (str(commands), str(held), str(broken[rule]), str(said))

        moved = [c for c in tries if c not in UNMOVED]
        said = {rule: sum(rule in said_rules(c[0], c[5]) for c in CASES) for rule, _ in advice_rules.RULES}
        expected = {"R1": row("R1", len(tries) + len(unread)),
                    "R2": row("R2", len(moved), said["R2"]),
                    "R7": row("R7", 2),
                    "R8": row("R8", len(commented)),
                    "R9": row("R9", len(no_value), said["R9"]),
                    "R10": row("R10", len(tries)),
                    "R11": row("R11", len(refused))}
        for rule, counts in expected.items():
            with self.subTest(rule):
                self.assertEqual(rows[rule], counts)
        for rule in ("R3", "R4", "R5", "R6"):
            with self.subTest(rule):
                narrowed = any(r == rule for r, _, _, _ in advice_rules.NARROWED)
                self.assertEqual((rows[rule][2], rows[rule][3]), (str(broken[rule]), str(said[rule]) if narrowed else "-"))
        # Each narrowing's sentence, by rule: the commands a fault of that rule is said for by it.
        by_sentence = re.findall(r"^“(.*?)”\s+(R\d+)\s+(\d+)$", self.out, re.M)
        self.assertEqual(len(by_sentence), len({(r, n) for r, n, _, _ in advice_rules.NARROWED}))
        for begins, rule, n in by_sentence:
            sentence = next(s for r, s, _, _ in advice_rules.NARROWED if r == rule and s.startswith(begins.rstrip("…")))
            with self.subTest(sentence=sentence, rule=rule):
                self.assertEqual(int(n), sum(any(r == rule and s == sentence for r, _, s in said) for said in SAID.values()))
        self.assertRegex(self.out, r"\nlisted\s+%d\s+%d\s+%d\s+%d\s+%d\s+%d\s+%s\n" % (
            len(CASES), len(refused), len(tries), len(commented), len(no_value), sum(bool(c[5]) for c in CASES),
            max((f for _, _, f in HALVED), key=float)))
        self.assertIn(f"\n{len(CASES)} commands run, {len(refused)} refused, {len(tries)} tries followed, "
                      f"{sum(bool(c[5]) for c in CASES)} broken\nmeasured, ", self.out)

    def test_costs_measured(self):
        # The figures are the refused run's with the process it started: CPU summed, the peak the
        # largest of any.
        slowest = re.search(r"^  the slowest command: CPU (\S+) s, peak \d+ MB \(listed: (\S+) ", self.out, re.M)
        largest = re.search(r"^  the largest peak: (\d+) MB, CPU \S+ s \(listed: (\S+) ", self.out, re.M)
        self.assertEqual((slowest.group(2), largest.group(2)), ("cost_cpu", "cost_peak"), self.out[-600:])
        self.assertGreaterEqual(float(slowest.group(1)), SPENT["cost_cpu"]["burn"])
        self.assertGreaterEqual(int(largest.group(1)), SPENT["cost_peak"]["hold"])
        self.assertNotIn("The floor", self.out)

    def test_nothing_broken(self):
        out, err, status = self.tool("--commands", self.commands, "--only", "holds", "--only", "NEED_SAME")
        self.assertEqual((err, status), ("", 0))
        self.assertIn("\n2 commands run, 2 refused, 2 tries followed, 0 broken\n", out)

    def test_commands_as_the_readme_writes_them(self):
        readme = os.path.join(self.dir.name, "readme.txt")
        with open(readme, "w") as f:
            f.write("build/bin/modelhost holds --set N=1000 --set M=3   # exit 3\n"
                    "modelhost need_same --set N=1000\n")
        out, err, status = self.tool("--commands", readme)
        self.assertEqual((err, status), ("", 0))
        self.assertIn("\n2 commands run, 2 refused, 2 tries followed, 0 broken\n", out)

    def test_help(self):
        # Each README sentence the tool reads, quoted with what checks it; and what it does not check.
        out, err, status = self.tool("--help")
        self.assertEqual((err, status), ("", 0))
        flat = " ".join(out.split())
        for _, sentence in advice_rules.SENTENCES:
            with self.subTest(sentence=sentence[:60]):
                checked, leaning = advice_rules.checked_by(sentence)
                self.assertIn(f"“{' '.join(sentence.split())}” — {checked}", flat.replace("\u00a0", " "))
                for rule, fault in leaning:
                    self.assertIn(f"{rule} said where the fault is {' '.join(fault.split())}", flat)
        self.assertIn("Not checked: " + advice_rules.NOT_CHECKED, flat)

    def test_readme_sentences(self):
        """Each README sentence of the sections the rules check has an entry of what checks it, each
        entry a sentence, each narrowing's sentence among them: a README edit shows here."""
        sentences = [" ".join(t.split()) for _, t in advice_rules.SENTENCES]
        begins = [(" ".join(b.split()), what) for b, what in advice_rules.SENTENCE_RULES]
        missing = [s for s in sentences if not any(s.startswith(b) for b, _ in begins)]
        unmatched = [b for b, _ in begins if not any(s.startswith(b) for s in sentences)]
        narrowing = sorted({n for _, n, _, _ in advice_rules.NARROWED if not any(s.startswith(n) for s in sentences)})
        self.assertEqual((missing, unmatched), ([], []), "README sentences with no entry of what checks them, and "
                                                         "entries no README sentence begins with")
        self.assertEqual(narrowing, [], "README.md holds no sentence beginning so: a narrowing leans on each")
        # Every rule is among what checks them, and the sections are each read.
        named = " ".join(what for _, what in begins)
        self.assertEqual([r for r, _ in advice_rules.RULES if not re.search(rf"\b{r}\b", named)], [])
        self.assertEqual(len({s for s, _ in advice_rules.SENTENCES}), 6)

    def test_sentences_read(self):
        text = ("### What to do when a run is refused\n\nIntro:\n\n| a | b |\n|---|---|\n| `x` | do [it](#y) |\n\n"
                "- One. Two (`a. B`), and [three](#t).\n\n### Follow the value to try\n\nA. B: `c.` D.\n"
                "Second line.\n\n| given | try |\n|---|---|\n| `X --set N=1` | `modelhost: try build/bin/modelhost X` |\n\n"
                "How far a try goes:\n\n- E.\n\n```sh\nF. G.\n```\n\n### What a refused command costs\n\nH:\n\n"
                "| What | At most |\n|---|---|\n| I | 8 |\n\n### Read a refusal\n\n**Sized by** J.\n\n**The need**, K. L.\n\n"
                "**Held by** M.\n\n### Make values agree\n\n- `N`: O. `P` Q.\n\n## Messages\n")
        self.assertEqual(advice_rules.readme_sentences(text), [
            ("What to do when a run is refused", "`x` | do it"),
            ("What to do when a run is refused", "One."), ("What to do when a run is refused", "Two (`a. B`), and three."),
            ("Follow the value to try", "A."), ("Follow the value to try", "B: `c.` D."),
            ("Follow the value to try", "Second line."), ("Follow the value to try", "| given | try | (1 rows)"),
            ("How far a try goes", "E."), ("What a refused command costs", "H:"), ("What a refused command costs", "I | 8"),
            ("Read a refusal: the need", "The need, K."), ("Read a refusal: the need", "L."),
            ("Make values agree", "`N`: O."), ("Make values agree", "`P` Q.")])
        self.assertEqual(advice_rules.readme_rows(text), [(["X", "--set", "N=1"], "modelhost: try build/bin/modelhost X")])
        self.assertRaises(ValueError, advice_rules.readme_sentences, text.replace("### Make values agree", "### Pairs"))

    def test_narrowed(self):
        """Each narrowing's shape, read of the command as given: the values of the shape it names."""
        held = "modelhost: journal full: …; most of it held by VALUE, 840334 elements, 462 MiB"

        def seen(args, err="", kinds=None, tried=None, tail=None, offsets=None):
            x = advice_rules.Seen(args, err, advice_rules.Kinds(kinds))
            x.tried, x.tail, x.offsets = tried, tail, offsets or {}
            return x

        twice = ["PIPE_INT", "--set", "NPOINTS={1:3}", "--set", "npoints={1:300000}"]
        small = ["PIPE_INT2", "--set", "NPTS=3", "--set", "NPOINTS={1:300000}"]
        apart = ["PIPE_INT2", "--set", "NPTS=300000", "--set", "NPOINTS={1:200000}"]
        makes = ("modelhost: no value to try: at NPOINTS={1:2590} and NPTS=2590 the passes fail: no element (2591) of P_, "
                 "sized by NPTS=2590; NPTS=2590 makes NPOINTS={1:2589}")
        cases = [
            ("quoted_size", seen(["PIPE_INT", "--set", 'NPOINTS="{1:300000}"']), {"NPOINTS"}),
            ("quoted_size", seen(["DOMAINREV", "--set", 'SPACINGPREFERENCE="1e-12"']), {"SPACINGPREFERENCE"}),
            ("quoted_size", seen(["PIPE_INT", "--set", 'NPTS="20000"']), set()),
            ("count_beside_spacing", seen(["DOMAINREV", "--set", "NUMSECTIONS=1", "--set", "SPACINGPREFERENCE=1e-12"]),
             ({"NUMSECTIONS"}, {"SPACINGPREFERENCE"})),
            ("count_beside_spacing", seen(["DOMAINREV", "--set", "SPACINGPREFERENCE=1e-12"]), None),
            # A word holding SPACING is no spacing: a component, an item of another name.
            ("count_beside_spacing", seen(["X", "--components", "SPACING,B", "--set", "N=2"]), None),
            ("count_beside_spacing", seen(["X", "--set", "SPACINGMODE=3", "--set", "N=2"]), None),
            ("list_members", seen(["ZIEGLERNATTA4", "--list-option", "SITES={4500,1}"]), {"SITES"}),
            ("list_members", seen(["ZIEGLERNATTA4", "--list-option", "SITES={4500}"]), set()),
            ("list_members", seen(["ZIEGLERNATTA4", "--list-option", "POLY-ATT={SZMOM,SSFLOW}"]), set()),
            ("path_under_sub_model", seen(["STAGE", "--set", "NR=2", "--set", "POW(1).NR=2", "--set",
                                           'POW(1).COEF("A",16001)=-1']), [("POW(1).NR", {"NR", "POW(1).NR"})]),
            ("path_under_sub_model", seen(["LHHW", "--set", "NR=1", "--set", "NTERM=3", "--set", "KAD(1,20001,1)=1"]), []),
            ("two_spacings", seen(["DOMAINREV", "--set", "SPACINGPREFERENCE=1e-9", "--set",
                                   "SECTION(2).PREFERREDSPACING=1e-9"]), {"SPACINGPREFERENCE", "SECTION(2).PREFERREDSPACING"}),
            ("two_spacings", seen(["DOMAINREV", "--set", "SPACINGPREFERENCE=1e-9"]), None),
            # PIPE_INT2 makes NPOINTS one short of NPTS, as the try's listing shows; TUBRX_TCOOL's set given from 2.
            ("count_small_beside_set", seen(small, offsets={"NPOINTS": 1}), {"NPTS"}),
            ("count_small_beside_set", seen(small, offsets={"NPOINTS": 0}), set()),
            ("count_small_beside_set", seen(["TUBRX_TCOOL", "--set", "NPTS=3", "--set", "NPOINTS={2:6000000}"]), {"NPTS"}),
            ("count_small_beside_set", seen(["PIPE_INT2", "--set", "NPTS=300000", "--set", "NPOINTS={2:3}"],
                                            offsets={"NPOINTS": 1}), set()),
            # A count and a smaller set apart, where the class makes the set short of its count (the
            # try's listing, or the host's `makes` clause, tells); not where it makes the set whole, nor
            # agreeing, nor the set the larger.
            ("count_and_set_apart", seen(apart, offsets={"NPOINTS": 1}), {"NPTS", "NPOINTS"}),
            ("count_and_set_apart", seen(apart, err=makes), {"NPTS", "NPOINTS"}),
            ("count_and_set_apart", seen(apart), set()),
            ("count_and_set_apart", seen(apart, err=makes.replace("{1:2589}", "{1:2590}")), set()),
            ("count_and_set_apart", seen(["PIPE_INT2", "--set", "NPTS=300000", "--set", "NPOINTS={1:299999}"],
                                         offsets={"NPOINTS": 1}), set()),
            ("count_and_set_apart", seen(["PIPE_INT2", "--set", "NPTS=200000", "--set", "NPOINTS={1:300000}"],
                                         offsets={"NPOINTS": 1}), set()),
            ("count_and_set_apart", seen(["PIPE_INT", "--set", "NPTS=300000", "--set", "NPOINTS={1:300000}"]), set()),
            ("count_and_set_apart", seen(["PIPE_INT", "--set", "NPOINTS={1:300000}"]), set()),
            ("set_given_twice", seen(twice, tried=["PIPE_INT", "--set", "NPTS=4900"]), {"NPOINTS"}),
            ("set_given_twice", seen(twice, tried=["PIPE_INT", "--set", "NPOINTS={1:3}", "--set", "NPOINTS={1:4900}"]),
             set()),
            ("set_given_twice", seen(["PIPE_INT", "--set", "NPTS=3", "--set", "NPOINTS={1:300000}"],
                                     tried=["PIPE_INT", "--set", "NPTS=3"]), set()),
            ("holders_untold", seen(["DOMAINREV", "--set", "SECTION(3).PREFERREDSPACING=1.5e-7"], held),
             {"SECTION(3).PREFERREDSPACING"}),
            ("holders_untold", seen(["DOMAINREV", "--set", "SECTION(3).PREFERREDSPACING=1.5e-7"],
                                    held + ", sized by NUMSECTIONS=8"), set()),
            ("bound_comment", seen([], tail="  # " + bound("N=10", "N=14")), True),
            ("bound_comment", seen([], tail="  # stood wide"), False),
        ]
        for name, x, expected in cases:
            with self.subTest(name=name, args=x.args):
                self.assertEqual(getattr(advice_rules, name)(x), expected)

    def test_what_stops_it(self):
        bad = os.path.join(self.dir.name, "bad.txt")
        with open(bad, "w") as f:
            f.write("holds --set 'N=1000\n")
        cases = [("no host", [], os.path.join(self.dir.name, "none"), "no host at "),
                 ("no floor host", ["--floor", os.path.join(self.dir.name, "none")], None, "no host at "),
                 ("no file", ["--commands", os.path.join(self.dir.name, "none.txt")], None, "No such file"),
                 ("a command not read", ["--commands", bad], None, "not read as shell words: holds")]
        for what, options, host, message in cases:
            with self.subTest(what):
                out, err, status = self.tool(*options, host=host)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)


# (case, the command's words, each side's (stderr but the try, the try's words, bounds, what the
# refused command spends), here and at the floor, and what the floor table counts of it, each (count,
# pattern)).
FLOOR = [
    ("floor_same", "--set N=1000", ([], "--set N=10", TEN, {}), ([], "--set N=10", TEN, {}), []),
    ("floor_none", "--set N=1000", (["modelhost: no value to try: N"], None, {"N": [2000, None]}, {}),
     ([], "--set N=10", TEN, {}),
     [("a", r"here exit 3: modelhost: no value to try: N; there try floor_none --set N=10 \(lists\)")]),
    ("floor_lower", "--set N=1000", ([], "--set N=10", {"N": [None, 22]}, {}),
     ([], "--set N=20", {"N": [None, 20]}, {}),
     [("b", "N=10 here, N=20 there; the try there lists here")]),
    # The try there, run there, does not list: no try there to miss here.
    ("floor_none_there_refused", "--set N=1000", (["modelhost: no value to try: N"], None, {"N": [2000, None]}, {}),
     ([], "--set N=10", {"N": [None, 5]}, {}), []),
    # The try there is refused here: no lower than this host can go.
    ("floor_lower_refused_here", "--set N=1000", ([], "--set N=10", TEN, {}),
     ([], "--set N=20", {"N": [None, 20]}, {}), []),
    # An older host's try, options to change, its words in force in the command.
    ("floor_options", "--set N=1000 --set M=3", ([], "--set N=10 --set M=3", {"N": [None, 22]}, {}),
     ([], Raw("modelhost: try --set N=20 (not seen to list)"), {"N": [None, 20]}, {}),
     [("b", "N=10 here, N=20 there; the try there lists here")]),
    ("floor_small", "--set N=1000 --set M=5", ([], "--set N=3 --set M=3", {"N": [None, 3]}, {}),
     ([], "--set N=20 --set M=5", {"N": [None, 20]}, {}), [("c", "M=5 becomes M=3 here, kept there")]),
    ("floor_slower", "--set N=1000", ([], "--set N=10", TEN, {"burn": 0.4}), ([], "--set N=10", TEN, {}),
     [("d", r"CPU \d\.\d\d s here, \d\.\d\d s there")]),
    # Slower, for a try nearer what lists.
    ("floor_slower_nearer", "--set N=1000", ([], "--set N=20", {"N": [None, 20]}, {"burn": 0.4}),
     ([], "--set N=10", TEN, {}), []),
]


class FloorHosts(unittest.TestCase):
    """--floor against two stand-ins, the one judged and an earlier one, each command's try at each known."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        here, there = (os.path.join(cls.dir.name, side) for side in ("here", "there"))
        os.mkdir(here)
        os.mkdir(there)
        cls.here = stand_in(here, {case: (words, *h) for case, words, h, _, _ in FLOOR})
        cls.there = stand_in(there, {case: (words, *t) for case, words, _, t, _ in FLOOR})
        commands = commands_file(cls.dir.name, [(c[0], c[1]) for c in FLOOR])
        cls.out, cls.err, cls.status = run_tool(cls.here, cls.dir.name, "--commands", commands, "--floor", cls.there,
                                                "--jobs", "8")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_counted(self):
        self.assertEqual(self.err, "")
        table = self.out[self.out.index(f"The floor, {self.there}: each command whose try is worse here\n"):]
        counts = dict(re.findall(r"^\((\w)\) .*?\s+(\d+)$", table, re.M))
        expected = [(k, case, pattern) for case, _, _, _, worse in FLOOR for k, pattern in worse]
        self.assertEqual(counts, {k: str(sum(e[0] == k for e in expected)) for k, _ in advice_rules.FLOOR_COUNTS})
        found = re.findall(r"^\((\w)\) listed: (\S+) .*\n  (.*)$", table, re.M)
        self.assertEqual([(k, case) for k, case, _ in found], [(k, case) for k, case, _ in sorted(expected)])
        for (_, case, what), (_, _, pattern) in zip(found, sorted(expected)):
            with self.subTest(case):
                self.assertRegex(what, "^" + pattern + "$")


class Readings(unittest.TestCase):
    def test_listing_kept(self):
        """Of a listing, the lines the rules read, each whole however long; a line passed over is
        never read whole (a set's line near the ceiling is some 80 MB, and the pool reads eight)."""
        import tracemalloc
        host_run = advice_rules.host_run
        big = b"assign #42 NRTYPE := {" + b"1," * 25_000_000 + b"1} set level=5 context=7\n"
        named = b"assign #3 NPOINTS := {" + b"7," * 3000 + b"7} set level=5 context=7\n"
        lines = [b"model X \"Model X\tV7.2\"\n", big, b"user N := 3 integer --set\n", named,
                 b"assign #4 M := 2 integer level=5 context=7\n", b"assign #5 N := 4 integer level=5 context=7"]
        with tempfile.TemporaryFile() as f:
            f.write(b"".join(lines))
            f.seek(0)
            tracemalloc.start()
            kept = list(host_run.kept_lines(f, advice_rules.listing_lines(["N", "NPOINTS"])))
            peak = tracemalloc.get_traced_memory()[1]
            tracemalloc.stop()
        self.assertEqual(kept, [lines[i].decode() for i in (0, 2, 3, 5)])
        self.assertLess(peak, 8 << 20, "a line passed over was read whole")

    def test_made_offsets(self):
        """How far short of its count the class makes a set, from a try's listing: its assignment of
        the set left to it, or, where the try gives the set too, the assignment that set refused."""
        def got(*words):
            return advice_rules.in_force(advice_rules.value_words(list(words))[0])
        head = "model PIPE_INT2 \"Model PIPE_INT2\tV7.2\"\n"
        cases = [
            (head + "assign #33 NPOINTS := {1:4} set level=5 context=7\n", got("--set", "NPTS=5"), {"NPOINTS": 1}),
            (head + "user NPOINTS := {1} set --set\nassign #33 NPOINTS := {1} set level=5 context=7 refused\n",
             got("--set", "NPTS=2", "--set", "NPOINTS={1}"), {"NPOINTS": 1}),
            (head + "user NPOINTS := {1:2} set --set\nassign #33 NPOINTS := {1:2} set level=5 context=7 refused\n",
             got("--set", "NPTS=2", "--set", "NPOINTS={1:2}"), {"NPOINTS": 0}),
            # A refused line is no set the class made where the try leaves the set to it.
            (head + "assign #33 NPOINTS := {1:4} set level=5 context=7 refused\n", got("--set", "NPTS=5"), {}),
            (head + "user NPOINTS := {1} set --set\n", got("--set", "NPTS=2", "--set", "NPOINTS={1}"), {}),
        ]
        for listing, given, expected in cases:
            with self.subTest(listing=listing):
                self.assertEqual(advice_rules.made_offsets(listing, given), expected)

    def test_levels(self):
        cases = [(270, 320), (4900, 5800), (17000, 20000), (10, 12), (12, 15), (1, 2), (99, 120), (180, 220)]
        for level, up in cases:
            with self.subTest(level):
                self.assertEqual(advice_rules.next_level(level), up)
        self.assertEqual([advice_rules.two_figures_up(x) for x in (0.5, 99, 100, 101, 9950, 10001)],
                         [1, 99, 100, 110, 10000, 11000])

    def test_integers(self):
        cases = [("20000", 20000), (' "20000" ', 20000), ("{1:299998,300000}", 300000), ("{1:3,7}", 7),
                 ("{0:10}", 10), ("{ 1 : 6000000 }", 6000000), ("{1 :3, 7 }", 7), ("{A,B}", None), ("{}", None),
                 ("1.5", None), ("1e3", 1000), ("abc", None), ("{1:1e6}", 1000000)]
        for value, n in cases:
            with self.subTest(value):
                self.assertEqual(advice_rules.integer_of(value), n)
        values = ("49", '"49"', "{1:49}", "{1:47,49}", "{ 1 : 49 }")
        self.assertEqual([advice_rules.with_integer(v, 58) for v in values],
                         ["58", '"58"', "{1:58}", "{1:47,58}", "{ 1 : 58 }"])
        # Where no value is said, a set named comes down whole: its least to the level.
        self.assertEqual([advice_rules.lowered_to(v, 100) for v in ("20000", '"20000"', "{1:299998,300000}",
                                                                   '"{5:900}"', "{200:300}")],
                         ["100", '"100"', "{1:100}", '"{5:100}"', None])
        self.assertEqual([advice_rules.figures(v) for v in ("3.6", "2e-06", "1.23456e-06", "0.050", "1", "x")],
                         [2, 1, 6, 1, 1, None])

    def test_host_integers(self):
        # As the host reads an integer: decimal or exponent form, integral, within 32 bits.
        cases = [("1e6", 1000000), ("+1000000", 1000000), ("2E9", 2000000000), ("1.0e3", 1000), (" 7 ", 7), ("-3", -3),
                 ("1.", 1), (".5e1", 5), ("0e99", 0), ("2147483647", 2147483647), ("-2147483648", -2147483648),
                 ("2147483648", None), ("3e9", None), ("1e999999999", None), ("1.5", None), ("1e-3", None),
                 ("0x10", None), ("1e", None), ("12abc", None), ("", None), ("inf", None)]
        for text, n in cases:
            with self.subTest(text):
                self.assertEqual(advice_rules.read_integer(text), n)

    def test_try_lines(self):
        # Each (the words, the comment as printed, why no words were read), as bash reads the line.
        no_word = "outside quotes, which bash does not read as a word"
        cases = [("X --set 'T=a #b' --set P=c#d  # stood wide",
                  (["X", "--set", "T=a #b", "--set", "P=c#d"], "  # stood wide", None)),
                 ("X --set N=10", (["X", "--set", "N=10"], None, None)),
                 ("X --set 'N=10", (None, None, None)),
                 ("X --set P={1,2}", (["X", "--set", "P=1", "P=2"], None, None)),
                 ("X --set 'P={1,2}' --set \"M=a b\" --set Q=c\\ d", (["X", "--set", "P={1,2}", "--set", "M=a b",
                                                                     "--set", "Q=c d"], None, None)),
                 ("X --set POW(1).N=10", (None, None, None)),
                 ("X --set 'POW(1).N=10' --set 'M=$HOME'",
                  (["X", "--set", "POW(1).N=10", "--set", "M=$HOME"], None, None)),
                 ("X --set M=$HOME", (None, None, f"'$' {no_word}")),
                 ("X --set \"M=`id`\"", (None, None, "'`' inside double quotes, which bash expands")),
                 ("X --set N=1; touch gone", (None, None, f"';' {no_word}")),
                 ("X --set N=1 >gone", (None, None, f"'>' {no_word}")),
                 ("", (None, None, None))]
        for text, read in cases:
            with self.subTest(text):
                value, tail, why = advice_rules.read_try("modelhost: try " + text)
                self.assertEqual((value and value.words, tail, why), read)
        self.assertIsNone(advice_rules.read_try("modelhost: no value to try: N"))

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

    def test_list_option_counts(self):
        # A list option's count is its first member (`SITES={4500,1}` is 4500 sites); a set given
        # with --set, its largest.
        words = [("--list-option", "SITES={4500,1}", 4500), ("--list-option", "SITES={1,4500}", 1),
                 ("--list-option", "SITES=4500", 4500), ("--set", "P={1,4500}", 4500)]
        kinds = advice_rules.Kinds()
        for option, word, n in words:
            with self.subTest(word):
                self.assertEqual(kinds.count(advice_rules.Word(option, word, 1)), n)
        cases = [("{4500,1}", 1000, "{1000,1}"), ('"{4500,1}"', 10, '"{10,1}"'), ("{ 4500 , 2 }", 7, "{ 7 , 2 }"),
                 ("{4500,1}", 1, None), ("{4500,1:3}", 2, None)]
        for value, n, out in cases:
            with self.subTest(value=value, n=n):
                self.assertEqual(advice_rules.with_first(value, n), out)

    def test_costs(self):
        table = ("## Limits\n\n### What a refused command costs\n\nBounded by its work:\n\n| What | At most |\n"
                 "|---|---|\n| runs of the model | 8 |\n| CPU of a refused run, there | 6 s |\n"
                 "| memory of any of its processes, there | 1000 MB |\n\n### Read a refusal\n\n"
                 "| CPU of another table | 9 s |\n")
        costs = advice_rules.Costs(table)
        self.assertEqual((costs.cpu_row, costs.cpu, costs.peak_row, costs.peak),
                         ("CPU of a refused run, there | 6 s", 6.0,
                          "memory of any of its processes, there | 1000 MB", 1e9))
        # The figures are the section's own table's, never another's.
        broken = [("no section", table.replace("What a refused command costs", "Costs")),
                  ("no CPU row", table.replace("| CPU of a refused run, there | 6 s |\n", "")),
                  ("CPU in minutes", table.replace("6 s |", "6 min |")),
                  ("no memory row", table.replace("| memory of any of its processes, there | 1000 MB |\n", ""))]
        for what, text in broken:
            with self.subTest(what):
                self.assertRaises(ValueError, advice_rules.Costs, text)
        rows = [s for _, s in advice_rules.SENTENCES if advice_rules.checked_by(s)[0] == "R11"]
        self.assertEqual(rows[-2:], [advice_rules.COSTS.cpu_row, advice_rules.COSTS.peak_row])

    def test_compare_tries(self):
        # -1: the try here lower than there (a count lower, a spacing larger); 1 higher; 0 alike or
        # each way. A count given in place of a set stands for the set.
        args = ["X", "--set", "N=1000", "--set", "M=1000", "--set", "S=1e-12", "--set", "NPOINTS={1:300000}"]
        cases = [("--set N=10", "--set N=20", -1), ("--set N=20", "--set N=10", 1), ("--set N=10", "--set N=10", 0),
                 ("--set N=10 --set M=30", "--set N=20 --set M=20", 0), ("--set S=2e-06", "--set S=1e-06", -1),
                 ("--set NPTS=4900", "--set 'NPOINTS={1:5400}'", -1), ("--set N=10", "--set M=10", 0)]
        for here, there, order in cases:
            with self.subTest(here=here, there=there):
                got, _ = advice_rules.compare_tries(args, ["X"] + advice_rules.advice_floor.shell_words(here),
                                                    ["X"] + advice_rules.advice_floor.shell_words(there),
                                                    advice_rules.Kinds())
                self.assertEqual(got, order)

    def test_readme_table(self):
        # The host's last line against the README's try, in its whole form or without `modelhost: `:
        # word for word, the README's program the one called, `…` any run within one word.
        host = "/opt/b/modelhost"
        row = "modelhost: try build/bin/modelhost X --set N=… --set 'S=…e-06'"
        cases = [(row, f"modelhost: try {host} X --set N=4900 --set 'S=1.8e-06'", None),
                 (row[len("modelhost: "):], f"modelhost: try {host} X --set N=4900 --set 'S=1.8e-06'", None),
                 (row, f"modelhost: try {host} X --set N= --set 'S=e-06'", None),
                 (row, f"modelhost: try build/bin/modelhost X --set N=4900 --set 'S=1.8e-06'", "word 3"),
                 (row, f"modelhost: try {host} X --set M=4900 --set 'S=1.8e-06'", "word 6"),
                 (row, f"modelhost: try {host} X --set N=4900 --set 'S=1.8e-07'", "word 8"),
                 (row, f"modelhost: try {host} X --set N=49 00 --set 'S=1.8e-06'", "word 7"),
                 (row, f"modelhost: try {host} X --set N=4900", "8 words beside 6"),
                 ("no value to try: at NR=… the passes fail", "modelhost: no value to try: at NR=26068 the passes fail",
                  None),
                 ("modelhost: no value to try: at NR=… the passes fail", "modelhost: no value to try: at NR=26068", "10 words beside 7"),
                 ("modelhost: no value to try: …", f"modelhost: try {host} X", "word 2")]
        for tried, last, fault in cases:
            with self.subTest(tried=tried, last=last):
                got = advice_rules.table_fault(tried, last, host)
                if fault is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(fault, got or "")
        # The README's own table, each row in either form, its short form's row among them.
        self.assertTrue(advice_rules.TABLE)
        for given, tried in advice_rules.TABLE:
            self.assertRegex(tried, r"^(modelhost: )?(try build/bin/modelhost |no value to try: )")
        self.assertIn(advice_rules.SHORT_ROW, [advice_rules.shlex.join(g) for g, _ in advice_rules.TABLE])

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
        # The run's own first, as it gives them, but a real; then the model's own block's, the last
        # not refused.
        listing = self.LISTING.replace("user NR := 1 integer --set", "user NR := 1 integer --set\n"
                                       "user L := 2e+06 real --set")
        items = advice_rules.integer_items(listing, ["C", "--components", "A,B", "--set", "NR=1", "--set", "L=2000000"])
        self.assertEqual(items, {"NR": "1", "NC": "3", "NPTS": "10"})

    def test_kinds(self):
        # A value given says its kind on its user line; an item not given, on its assignment; a
        # sub-model's items are under its path.
        kinds = advice_rules.item_kinds(self.LISTING + "\nuser NR := 5 integer --set\nuser F := 2 real --value\n"
                                        "user P := {1,2} set --set\nuser MODE := Fast run text --set")
        self.assertEqual(kinds, {"NR": "integer", "NC": "integer", "NPTS": "integer", "LOCKED": "integer", "T": "real",
                                 "SUB(1).INNER": "integer", "SUB(1).NR": "integer", "SUB(1).F": "real",
                                 "SUB(1).P": "set", "SUB(1).MODE": "text"})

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

    def test_user_shapes(self):
        run = ["P", "--components", "A,B", "--set", "NPTS=2", "--list-option", "SITES=1"]
        items = {"NPTS": "2", "NC": "3", "NR": "1", "XDOMAIN.MINNODECOUNT": "2", "NBINT": "4"}
        kinds = {"NPTS": "integer", "NPOINTS": "set", "XDOMAIN.SECTION(1).INTERIORNODES": "set",
                 "XDOMAIN.SPACINGPREFERENCE": "real", "SECTION(1).INTERIORNODES": "set"}
        made = advice_rules.user_commands(run, items, ["NPTS", "NC", "NR"], kinds, [("NPOINTS", "NPTS", 1)])
        shapes = {}
        for shape, args in made:
            shapes.setdefault(shape, []).append(" ".join(args[3:]))
        base = "--set NPTS=2 --list-option SITES=1"
        self.assertEqual(shapes.pop("overridden"), [
            "--set NPTS=300000 --list-option SITES=1 --set NPTS=3",
            "--set NPTS=3 --list-option SITES=1 --set NPTS=300000",
            f"{base} --set NPOINTS={{1:300000}} --set NPOINTS={{1:3}}",
            f"{base} --set NPOINTS={{1:3}} --set NPOINTS={{1:300000}}"])
        # PIPE_INT2's offset: NPOINTS is {1:NPTS-1}.
        self.assertEqual(shapes.pop("offset"), [
            "--set NPTS=3 --list-option SITES=1 --set NPOINTS={1:300000}",
            "--set NPTS=300000 --list-option SITES=1 --set NPOINTS={1:3}",
            "--set NPTS=300000 --list-option SITES=1 --set NPOINTS={1:299999}",
            "--set NPTS=300000 --list-option SITES=1 --set NPOINTS={1:200000}"])
        self.assertEqual(shapes.pop("quoted"), [f'{base} --set NPOINTS="{{1:300000}}"',
                                                f'{base} --set NPOINTS=" {{1:300000}} "',
                                                f'{base} --set XDOMAIN.SPACINGPREFERENCE="1e-12"'])
        self.assertEqual(shapes.pop("set-off-1"), ["--set NPTS=3 --list-option SITES=1 --set NPOINTS={2:6000000}"])
        two = [f"--set XDOMAIN.SECTION({i}).PREFERREDSPACING=1.5e-7" if i in (3, 5) else
               f"--set XDOMAIN.SECTION({i}).NUMELEMENTS=1000" for i in range(1, 9)]
        self.assertEqual(shapes.pop("two-spacings"), [
            f"{base} --set XDOMAIN.NUMSECTIONS=2 --set XDOMAIN.SECTION(1).PREFERREDSPACING=1e-9 "
            "--set XDOMAIN.SECTION(2).PREFERREDSPACING=1e-9",
            f"{base} --set XDOMAIN.NUMSECTIONS=8 {' '.join(two)}",
            f"{base} --set XDOMAIN.SPACINGPREFERENCE=1e-9 --set XDOMAIN.SECTION(2).PREFERREDSPACING=1e-9"])
        self.assertEqual(shapes.pop("minnodecount"), [
            f"{base} --set XDOMAIN.NUMSECTIONS={n} --set XDOMAIN.MINNODECOUNT=100000" for n in (1000000, 8)])
        self.assertEqual(shapes.pop("spelled"), ["--set NPTS=1e6 --list-option SITES=1", "--set NPTS=+1000000 "
                                                 "--list-option SITES=1", f"{base} --set NBINT=2E9",
                                                 f"{base} --set NR=1.0e3"])
        # A domain is one with a spacing: the class's own SECTION(1) has none here.
        sections = " ".join(f"--set XDOMAIN.SECTION({i}).NUMELEMENTS=1000" if i != 3 else
                            "--set XDOMAIN.SECTION(3).PREFERREDSPACING=1.5e-7" for i in range(1, 9))
        self.assertEqual(shapes.pop("spacing-sections"), [f"{base} --set XDOMAIN.NUMSECTIONS=8 {sections}"])
        self.assertEqual(shapes.pop("default-spacing"), [
            f"{base} --set XDOMAIN.NUMSECTIONS=1 --set XDOMAIN.SPACINGPREFERENCE=1e-12",
            f"{base} --set XDOMAIN.MINNODECOUNT=2 --set XDOMAIN.SPACINGPREFERENCE=1e-12"])
        # The run gives no count of sections: the rows marked elsewhere alone.
        self.assertEqual([g.count("NUMELEMENTS") for g in shapes.pop("graded")], [300, 30])
        self.assertEqual(shapes.pop("three-large"),
                         ["--set NPTS=1000000 --list-option SITES=1 --set NC=300000 --set NR=100000"])
        self.assertEqual(shapes.pop("list-members"), ["--set NPTS=2 --list-option SITES={4500,1}",
                                                      "--set NPTS=2 --list-option SITES={4500,2,3}"])
        self.assertEqual(shapes, {})
        self.assertEqual(advice_rules.user_commands(["C"], {}, [], {}, []), [])

    def test_graded(self):
        self.assertEqual(advice_rules.graded_words("", 3, 10, None),
                         ["--set", "NUMSECTIONS=3", "--set", "SECTION(1).NUMELEMENTS=10",
                          "--set", "SECTION(2).NUMELEMENTS=20", "--set", "SECTION(3).NUMELEMENTS=30"])
        self.assertEqual(advice_rules.graded_words("X.", 3, 10, 1.5)[1::2],
                         ["X.NUMSECTIONS=3", "X.SECTION(1).NUMELEMENTS=15", "X.SECTION(2).NUMELEMENTS=22",
                          "X.SECTION(3).NUMELEMENTS=34"])

    def test_set_offsets(self):
        def listing(n):
            return f'model P "P"\nassign #1 NPTS := {n} integer level=5 context=7\n' \
                   f'assign #2 NPOINTS := {{{",".join(str(i) for i in range(1, n))}}} set level=5 context=7\n' \
                   'model SUB "S"\nassign #1 NPOINTS := {1,2,3,4,5,6,7,8,9} set level=5 context=7\n'
        asked = []

        def at(n):
            asked.append(n)
            return listing(n)

        # Read from the model's own block; where its set is empty, from a listing at a count of 5.
        self.assertEqual(advice_rules.set_offset(listing(4), "NPOINTS", "4", at), 1)
        self.assertEqual(asked, [])
        self.assertEqual(advice_rules.set_offset(listing(1), "NPOINTS", "1", at), 1)
        self.assertEqual(asked, [5])
        self.assertIsNone(advice_rules.set_offset('model P "P"\n', "NPOINTS", "4", lambda n: 'model P "P"\n'))
        self.assertEqual(advice_rules.set_pairs(listing(4), {"NPTS": "4", "NCURVE": "1"}), [("NPOINTS", "NPTS", "4")])

    def test_special_words(self):
        run = ["Z", "--list-option", "SITES=1", "--set", "A=1"]
        self.assertEqual(advice_rules.with_words(run, ["--list-option", "SITES=3", "--list-option", "SITES=4500",
                                                       "--set", "a=2"]),
                         ["Z", "--list-option", "SITES=3", "--set", "a=2", "--list-option", "SITES=4500"])


if __name__ == "__main__":
    unittest.main()
