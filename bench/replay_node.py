#!/usr/bin/python3
"""The replay tool compiled to WebAssembly under node against the native one,
on the same script, in turn: the CPU time of each run (the child's user and
system time), the virtual seconds the script covers per CPU second, and the
node run's speed as a share of the native one's, round by round and as the
median of the rounds. Running them in turn on the same machine lets its other
load fall on both alike.

    bench/replay_node.py [--rounds 3] [--native build/tools/replay/korvanth-replay]
        [--node build-web-node/tools/replay/korvanth-replay.js] [--instructions]
        [SCRIPT]

SCRIPT defaults to bench/scripts/soak.replay (one hour of battle).
--instructions counts instead the native run's instructions under valgrind's
callgrind (one run; the same count on a busy machine as on a quiet one) and
prints the functions that execute the most.
"""
import argparse
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def cpu_of(command):
    """Runs command with its output thrown away; returns its CPU seconds."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"replay_node.py: {' '.join(command)} failed ({done.returncode}): "
                 f"{done.stderr.decode(errors='replace').strip()}")
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def virtual_seconds(script):
    """The virtual time the script covers: its waits and its repeats' spans."""
    total = 0
    with open(script, encoding="utf-8") as f:
        for line in f:
            t = line.split()
            if t and t[0] == "wait":
                total += int(t[1])
            elif t and t[0] == "repeat":
                total += (int(t[2]) - 1) * int(t[3])
    return total / 1000


def instructions(native, script):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", native, script],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        report = subprocess.run(["callgrind_annotate", "--inclusive=no", out], capture_output=True, text=True,
                                check=True).stdout
    total = re.search(r"^\s*([\d,]+) \(100\.0+%\)\s+PROGRAM TOTALS", report, re.M)
    print(f"{script}: {total.group(1) if total else '?'} instructions (native, callgrind)")
    rows = [line for line in report.splitlines() if re.match(r"^\s*[\d,]+ \(\s*[\d.]+%\)\s+\S", line)]
    for line in rows[1:11]:
        print("  " + line.strip()[:150])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("script", nargs="?", default=os.path.join(ROOT, "bench", "scripts", "soak.replay"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "tools", "replay", "korvanth-replay"))
    parser.add_argument("--node", default=os.path.join(ROOT, "build-web-node", "tools", "replay",
                                                       "korvanth-replay.js"))
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()
    if args.instructions:
        instructions(args.native, args.script)
        return
    for path in (args.native, args.node):
        if not os.path.exists(path):
            sys.exit(f"replay_node.py: no {path} (build it first: see README, Performance)")

    seconds = virtual_seconds(args.script)
    print(f"{args.script}: {seconds:.0f} virtual s; native {args.native}, node {args.node}")
    ratios, native_cpu, node_cpu = [], [], []
    for n in range(1, args.rounds + 1):
        native = cpu_of([args.native, args.script])
        node = cpu_of(["node", args.node, args.script])
        native_cpu.append(native)
        node_cpu.append(node)
        ratios.append(native / node)
        print(f"  round {n}: native {native:.2f} s of CPU ({seconds / native:.0f} virtual s per CPU s), "
              f"node {node:.2f} s ({seconds / node:.0f}): node at {native / node:.2f} of native", flush=True)
    print(f"median: native {statistics.median(native_cpu):.2f} s "
          f"({seconds / statistics.median(native_cpu):.0f} virtual s per CPU s), "
          f"node {statistics.median(node_cpu):.2f} s: node at {statistics.median(ratios):.2f} of native "
          f"(goal 0.7)")


if __name__ == "__main__":
    main()
