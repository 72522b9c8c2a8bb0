#!/usr/bin/env python3
"""Follows the host's value to try from sizes past its ceilings, for every integer parameter of
every class's sensible run (the README's "The runs"), and says where a chain does not end well.

    tools/chain_sweep/chain_sweep.py [--host build-rel/bin/modelhost] [--jobs 4]
                                     [--starts 2000000000,20000000,1000000] [--only CLASS,...]

A chain starts with one integer item of the run given at a start value. Where the run is refused
(status 3) the chain follows each `modelhost: try ...` line, at most three runs after the first.
It reports, over the chains refused at their start:
  - those that do not list within two runs after the first;
  - those that end without a value to try while the one value given sized the refusal;
  - how many first values to try list (the host aims at 95 of 100 or more).
Each run's time and peak memory (as /usr/bin/time reads them, where it is there) are kept, and the
slowest are shown. Not run by CI: a sample of its chains is a test (HostChains in
tests/tools/host_refusals_test.cpp).
"""
import argparse
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSIGNED_INTEGER = re.compile(r"^assign #\d+ ([A-Za-z_][A-Za-z0-9_]*) := -?\d+ integer ")
GIVEN_INTEGER = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)=-?\d+$")


def sensible_runs():
    """The README's runs: one command a class."""
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    at = text.index("### The runs")
    block = text[text.index("```sh", at) + 5:text.index("```", text.index("```sh", at) + 5)]
    runs = []
    for line in block.splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith("build/bin/modelhost "):
            runs.append(shlex.split(line)[1:])
    return runs


def run(host, args):
    """Status, stderr, seconds and peak KB of one run; stdout is dropped."""
    began = time.monotonic()
    timed = os.path.exists("/usr/bin/time")
    command = (["/usr/bin/time", "-f", "peak-kb %M"] if timed else []) + [host] + args
    p = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    err = p.stderr
    peak = 0
    if timed:
        lines = err.rstrip("\n").split("\n")
        if lines and lines[-1].startswith("peak-kb "):
            peak = int(lines[-1].split()[1])
            err = "\n".join(lines[:-1])
        # /usr/bin/time says so where the program's status was not 0.
        err = "\n".join(l for l in err.split("\n") if not l.startswith("Command exited with non-zero status"))
    return p.returncode, err, time.monotonic() - began, peak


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


def with_value(args, name, value):
    """The run's arguments with NAME given VALUE, in its place where the run gives it already."""
    out, done = [], False
    for i, word in enumerate(args):
        if i > 0 and args[i - 1] == "--set" and word.split("=", 1)[0].upper() == name.upper():
            out.append(f"{name}={value}")
            done = True
        else:
            out.append(word)
    return out if done else out + ["--set", f"{name}={value}"]


def tried(err):
    """The `try` line's options, as arguments, or None."""
    lines = [l for l in err.split("\n") if l.startswith("modelhost: try ")]
    return shlex.split(lines[-1][len("modelhost: try "):]) if lines else None


def apply_try(args, options):
    """Each --set/--value of a try line replaces the one of that path."""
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


def chain(host, args, name, start):
    first = with_value(args, name, start)
    status, err, seconds, peak = run(host, first)
    steps = [(status, seconds, peak)]
    result = {"class": args[0], "name": name, "start": start, "refused": status == 3, "steps": steps,
              "sized": f"sized by {name}={start}" in err or f", {name}={start}" in err, "err": err}
    if status != 3:
        return result
    current = first
    for _ in range(3):
        options = tried(err)
        if options is None:
            break
        current = apply_try(current, options)
        status, err, seconds, peak = run(host, current)
        steps.append((status, seconds, peak))
        if status != 3:
            break
    result["ends"] = current
    result["last_err"] = err
    return result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--host", default=os.path.join(ROOT, "build-rel", "bin", "modelhost"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--starts", default="2000000000,20000000,1000000")
    ap.add_argument("--only", default="")
    o = ap.parse_args()
    starts = [int(s) for s in o.starts.split(",")]
    only = {c.upper() for c in o.only.split(",") if c}
    chains = []
    for args in sensible_runs():
        if only and args[0].upper() not in only:
            continue
        for name in integer_items(o.host, args):
            chains += [(args, name, s) for s in starts]
    print(f"{len(chains)} chains", flush=True)
    results = []
    with concurrent.futures.ThreadPoolExecutor(o.jobs) as pool:
        for r in pool.map(lambda c: chain(o.host, *c), chains):
            results.append(r)
    refused = [r for r in results if r["refused"]]
    late = [r for r in refused if len(r["steps"]) > 3 or r["steps"][-1][0] == 3]
    lost = [r for r in refused if r["sized"] and len(r["steps"]) == 1]
    first = [r for r in refused if len(r["steps"]) > 1 and r["steps"][1][0] != 3]
    followed = [r for r in refused if len(r["steps"]) > 1]
    print(f"{len(refused)} of {len(results)} chains refused at their start")
    print(f"first value to try lists: {len(first)} of {len(followed)}")
    for r in late:
        print("NOT LISTED WITHIN TWO:", r["class"], f"{r['name']}={r['start']}", [s[0] for s in r["steps"]],
              shlex.join(r.get("ends", [])), r.get("last_err", "").split("\n")[-1][:200])
    for r in lost:
        print("NO VALUE TO TRY:", r["class"], f"{r['name']}={r['start']}", r["err"].split("\n")[0][:200])
    slow = sorted((s[1], s[2], r["class"], r["name"], r["start"]) for r in refused for s in r["steps"][:1])
    for seconds, peak, cls, name, start in slow[-5:]:
        print(f"slowest refused run: {cls} {name}={start}: {seconds:.1f} s, {peak / 1024:.0f} MB")
    return 1 if late or lost or (followed and len(first) * 100 < 95 * len(followed)) else 0


if __name__ == "__main__":
    sys.exit(main())
