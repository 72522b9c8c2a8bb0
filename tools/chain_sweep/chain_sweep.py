#!/usr/bin/env python3
"""Runs every class's sensible run (the README's "The runs") at sizes a user may give, and says
where a run passes its bounds or a chain of values to try does not end well.

    tools/chain_sweep/chain_sweep.py [--host build-rel/bin/modelhost] [--jobs 2]
        [--starts 2000000000,20000000,1000000] [--middle 1000,3000,10000,30000,100000]
        [--only CLASS,...] [--items NAME,...] [--cpu 5] [--peak-mb 1000] [--kill 3] [--report-bounds]

Two kinds of chain, one per integer item of a run (an integer its assignments give or its own
`--set` gives) and value:
  - from a start value (--starts), past the host's ceilings;
  - through the middle of the range (--middle), where the journal fills first; these also walk
    each list option the class reads as a number (found by giving it one and seeing it assigned).
Where a chain's first run is refused (status 3) it follows each `modelhost: try ...` line, at
most three runs after the first: the whole command to paste, run at --host, or an older host's
options to change in the command.

Each run is a row: its status, CPU seconds and peak resident memory, from the child's own rusage.
A row fails past --cpu seconds or --peak-mb (10^6 bytes), where the host crashed, where a refused
run (status 3) does not end with its advice (a value to try, or `no value to try`), where a try
does not read as shell words and where a value to try fails its passes (status 4); a run past
--kill times either bound is ended and fails (an optimised build's figures are the bounds' own;
give an unoptimised build wider ones). With --report-bounds a row past --cpu or --peak-mb is
reported, not failed: its figures swing with the machine's load, its status and messages do not; a
run ended at --kill times a bound, a runaway, still fails. Over the chains refused at their first
run it reports:
  - those that do not list within two runs after the first (a list option's: where it gave one);
  - those that end without a value to try while the one value given sized the refusal, but where
    the search's runs fail their passes at every smaller value, as the host then says;
  - how many first values to try list (the host aims at 95 of 100 or more).
Exit status 1 where any of these or any row fails. Its short form is a test (chain_sweep_middle
in tests/CMakeLists.txt, --report-bounds), a sample of its start chains another (HostChains in
tests/tools/host_refusals_test.cpp).
"""
import argparse
import concurrent.futures
import math
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import host_run  # noqa: E402

# The fewest chains followed over which the share of first values to try that list is judged.
RATE_CHAINS = 20
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSIGNED_INTEGER = re.compile(r"^assign #\d+ ([A-Za-z_][A-Za-z0-9_]*) := (-?\d+) integer ")
GIVEN_INTEGER = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)=-?\d+$")


def readme():
    return open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()


def sensible_runs(text):
    """The README's runs: one command a class."""
    at = text.index("### The runs")
    block = text[text.index("```sh", at) + 5:text.index("```", text.index("```sh", at) + 5)]
    runs = []
    for line in block.splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith("build/bin/modelhost "):
            runs.append(shlex.split(line)[1:])
    return runs


def list_option_names(text):
    """The list options the README says the classes read (its `--list-option` entry)."""
    at = text.index("- `--list-option`:")
    entry = text[at:text.index("\n- ", at + 1)]
    return list(dict.fromkeys(re.findall(r"`([A-Z][A-Z-]*[A-Z])`", entry)))


class Bounds:
    def __init__(self, cpu, peak, kill, report=False):
        self.cpu, self.peak, self.kill, self.report = cpu, peak, kill, report


def run(host, args, bounds):
    """Status, stderr, CPU seconds, peak bytes and why it was ended (or None) of one run."""
    return host_run.run(host, args, max(1, math.ceil(bounds.kill * bounds.cpu)), bounds.kill * bounds.peak)


def integer_items(host, args):
    """The integer items a run's assignments give, and those the run itself gives."""
    p = subprocess.run([host] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    names = []
    for line in p.stdout.splitlines():
        m = ASSIGNED_INTEGER.match(line)
        if m and m.group(1) not in names:
            names.append(m.group(1))
    for i, word in enumerate(args):
        if word == "--set" and i + 1 < len(args):
            m = GIVEN_INTEGER.match(args[i + 1])
            if m and m.group(1) not in names:
                names.append(m.group(1))
    return names


def assigned_integers(host, args):
    p = subprocess.run([host] + args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return {m.group(1): m.group(2) for m in map(ASSIGNED_INTEGER.match, p.stdout.splitlines()) if m}


def numeric_list_options(host, args, names):
    """The list options this run reads as a number: given 2, then 3, an integer item follows."""
    out = []
    for name in names:
        two = assigned_integers(host, with_value(args, "--list-option", name, 2))
        three = assigned_integers(host, with_value(args, "--list-option", name, 3))
        if any(two[k] == "2" and three.get(k) == "3" for k in two):
            out.append(name)
    return out


def with_value(args, flag, name, value):
    """The run's arguments with NAME given VALUE by FLAG, in its place where the run gives it."""
    out, done = [], False
    for i, word in enumerate(args):
        if i > 0 and args[i - 1] == flag and word.split("=", 1)[0].upper() == name.upper():
            out.append(f"{name}={value}")
            done = True
        else:
            out.append(word)
    return out if done else out + [flag, f"{name}={value}"]


def tried(err):
    """The last `try` line's value to try, or None."""
    lines = [l for l in err.split("\n") if l.startswith(host_run.TRY)]
    return host_run.read_try(lines[-1]) if lines else None


def apply_try(args, options):
    """Each --set/--value of an older host's try line replaces the one of that path."""
    out = list(args)
    for i in range(0, len(options) - 1, 2):
        flag, given = options[i], options[i + 1]
        path = given.split("=", 1)[0]
        for j in range(len(out) - 1):
            if out[j] == flag and out[j + 1].split("=", 1)[0] == path:
                out[j + 1] = given
                break
        else:
            out += [flag, given]
    return out


def row_fault(status, seconds, peak, ended, bounds, last, tried):
    """Why a row fails, or None; and the bounds it passed where those are reported, not failed, or None."""
    if ended:
        return f"ended at {bounds.kill:g}x the {'peak' if ended == 'peak' else 'CPU'} bound" + \
            (" (wall clock)" if ended == "wall" else ""), None
    faults, past = [], []
    if status == 3 and not last.startswith((host_run.TRY, "modelhost: no value to try")):
        faults.append("no advice")
    elif last.startswith(host_run.TRY) and host_run.read_try(last) is None:
        faults.append("a try that does not read as shell words")
    if status == 4 and tried:
        faults.append("the value to try fails its passes")
    if seconds > bounds.cpu:
        past.append(f"past {bounds.cpu:g} s")
    if peak > bounds.peak:
        past.append(f"past {bounds.peak / 1e6:g} MB")
    if not bounds.report:
        faults += past
        past = []
    if status < 0:
        faults.append(f"signal {-status}")
    elif status == 5:
        faults.append("not written whole")
    return ", ".join(faults) or None, ", ".join(past) or None


def chain(host, args, flag, name, start, bounds):
    first = with_value(args, flag, name, start)
    result = {"class": args[0], "flag": flag, "name": name, "start": start, "rows": []}

    def step(current, given):
        status, err, seconds, peak, ended = run(host, current, bounds)
        last = next((l for l in reversed(err.split("\n")) if l.strip()), "")
        fault, past = row_fault(status, seconds, peak, ended, bounds, last, given.startswith("try "))
        result["rows"].append({"args": current, "status": status, "cpu": seconds, "peak": peak,
                               "fault": fault, "past": past, "said": last, "given": given})
        return status, err

    status, err = step(first, f"{'list ' if flag == '--list-option' else ''}{name}={start}")
    result["refused"] = status == 3
    result["sized"] = flag == "--set" and (f"sized by {name}={start}" in err or f", {name}={start}" in err)
    result["err"] = err
    current = first
    if status == 3:
        for _ in range(3):
            value = tried(err)
            if value is None:
                break
            current = value.arguments(current, apply_try)
            status, err = step(current, f"try {value}")
            if status != 3:
                break
    result["ends"] = current
    result["last_err"] = err
    return result


def values(text):
    return [int(s) for s in text.split(",") if s.strip() and s.strip() != "none"]


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--host", default=os.path.join(ROOT, "build-rel", "bin", "modelhost"),
                    help="the host, of an optimised build (default build-rel/bin/modelhost)")
    ap.add_argument("--jobs", type=int, default=2, help="runs at once (default 2: a run may take GBs)")
    ap.add_argument("--starts", default="2000000000,20000000,1000000", help="start values of the integer items, or none")
    ap.add_argument("--middle", default="1000,3000,10000,30000,100000", help="middle values of the integer items and numeric list options, or none")
    ap.add_argument("--only", default="", help="these classes only")
    ap.add_argument("--items", default="", help="these integer items and list options only")
    ap.add_argument("--cpu", type=float, default=5.0, help="CPU seconds a row may take (default 5)")
    ap.add_argument("--peak-mb", type=float, default=1000.0, help="peak MB (10^6 bytes) of a row (default 1000)")
    ap.add_argument("--kill", type=float, default=3.0, help="a run past this many times a bound is ended (default 3)")
    ap.add_argument("--report-bounds", action="store_true", help="a row past --cpu or --peak-mb is reported, not failed")
    o = ap.parse_args()
    if not os.access(o.host, os.X_OK):
        print(f"no host at {o.host}", file=sys.stderr)
        return 2
    bounds = Bounds(o.cpu, o.peak_mb * 1e6, max(1.0, o.kill), o.report_bounds)
    starts, middle = values(o.starts), values(o.middle)
    only = {c.upper() for c in o.only.split(",") if c}
    items = {c.upper() for c in o.items.split(",") if c}
    text = readme()
    runs = [a for a in sensible_runs(text) if not only or a[0].upper() in only]
    lists = list_option_names(text) if middle else []

    def found(args):
        chosen = lambda n: not items or n.upper() in items
        return ([n for n in integer_items(o.host, args) if chosen(n)],
                numeric_list_options(o.host, args, [n for n in lists if chosen(n)]))

    with concurrent.futures.ThreadPoolExecutor(o.jobs) as pool:
        per_run = list(pool.map(found, runs))
        tasks = []
        for args, (names, numeric) in zip(runs, per_run):
            for name in names:
                tasks += [(args, "--set", name, v) for v in starts + middle]
            tasks += [(args, "--list-option", name, v) for name in numeric for v in middle]
        print(f"{len(runs)} runs, {sum(len(n) for n, _ in per_run)} integer items, list options read as numbers: "
              + (", ".join(f"{a[0]} {n}" for a, (_, ns) in zip(runs, per_run) for n in ns) or "none"), flush=True)
        results = list(pool.map(lambda t: chain(o.host, *t, bounds), tasks))

    rows = [(r, row) for r in results for row in r["rows"]]
    print("class\tgiven\tstatus\tCPU s\tpeak MB\tverdict\tthe host said")
    for r, row in rows:
        print(f"{r['class']}\t{row['given']}\t{row['status']}\t{row['cpu']:.2f}\t{row['peak'] / 1e6:.0f}\t"
              f"{'FAIL ' + row['fault'] if row['fault'] else 'ok'}{', ' + row['past'] if row['past'] else ''}\t"
              f"{row['said'][:160]}")
    failed = [(r, row) for r, row in rows if row["fault"]]
    past = [(r, row) for r, row in rows if row["past"]]
    refused = [r for r in results if r["refused"]]
    # A list option's chain is followed from a try line only.
    # The value alone fails the passes at every size the search ran (the stage's NR without its
    # kinetics' own): the host says so instead of a value to try.
    needs_more = lambda r: len(r["rows"]) == 1 and \
        re.match(r"modelhost: no value to try: at .* the passes fail", r["rows"][0]["said"]) is not None
    late = [r for r in refused if (len(r["rows"]) > 3 or r["rows"][-1]["status"] == 3)
            and (r["flag"] == "--set" or len(r["rows"]) > 1) and not needs_more(r)]
    lost = [r for r in refused if r["sized"] and len(r["rows"]) == 1 and not needs_more(r)]
    followed = [r for r in refused if len(r["rows"]) > 1]
    first = [r for r in followed if r["rows"][1]["status"] != 3]
    print(f"{len(rows)} rows, {len(failed)} failed (bounds {bounds.cpu:g} s, {bounds.peak / 1e6:g} MB" +
          (f", reported, not failed: {len(past)} past them)" if bounds.report else ")"))
    print(f"{len(refused)} of {len(results)} chains refused at their first run")
    print(f"first value to try lists: {len(first)} of {len(followed)}")
    for r in late:
        print("NOT LISTED WITHIN TWO:", r["class"], f"{r['name']}={r['start']}", [x["status"] for x in r["rows"]],
              shlex.join(r.get("ends", [])), r.get("last_err", "").split("\n")[-1][:200])
    for r in lost:
        print("NO VALUE TO TRY:", r["class"], f"{r['name']}={r['start']}", r["err"].split("\n")[0][:200])
    for r, row in failed:
        print(f"FAILED ROW: {shlex.join(row['args'])}: {row['cpu']:.1f} s, {row['peak'] / 1e6:.0f} MB, {row['fault']}")
    for r, row in past:
        print(f"PAST A BOUND: {shlex.join(row['args'])}: {row['cpu']:.1f} s, {row['peak'] / 1e6:.0f} MB, {row['past']}")
    heavy = sorted((row["cpu"], row["peak"], shlex.join(row["args"][:1] + [f"{r['name']}={r['start']}"]))
                   for r, row in rows)
    for seconds, peak, what in heavy[-5:]:
        print(f"most CPU: {what}: {seconds:.1f} s, {peak / 1e6:.0f} MB")
    # A rate over a handful of chains (the short form's) tells nothing: one miss would fail it.
    rate_fails = len(followed) >= RATE_CHAINS and len(first) * 100 < 95 * len(followed)
    return 1 if failed or late or lost or rate_fails else 0


if __name__ == "__main__":
    sys.exit(main())
