#!/usr/bin/env python3
"""Runs the drawing benchmarks and prints each case beside the baselines its label names.

usage: bench/ratios.py [build-folder] [--repetitions N] [--cpu C] [--filter REGEX]

The repetitions are interleaved in random order on one pinned core, so that a busy machine
slows a case and its baseline alike. For each pair it prints both medians and the ratio of the
times of each repetition: its median and the range of its middle 80 % (10th to 90th percentile).
"""
import argparse
import json
import shutil
import statistics
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--repetitions", type=int, default=10)
    ap.add_argument("--cpu", default="3")
    ap.add_argument("--filter", default="")
    a = ap.parse_args()
    cmd = [f"{a.build}/bench/inkbench", "--benchmark_format=json",
           f"--benchmark_repetitions={a.repetitions}",
           "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.05"]
    if a.filter:
        cmd.append(f"--benchmark_filter={a.filter}")
    if shutil.which("taskset"):
        cmd = ["taskset", "-c", a.cpu] + cmd
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    runs, labels, items = {}, {}, {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"]
        runs.setdefault(name, []).append(b["real_time"])
        labels[name] = b.get("label", "")
        if "items_per_second" in b:
            items.setdefault(name, []).append(b["items_per_second"])
    def percentile(xs, p):
        return xs[min(len(xs) - 1, round(p * (len(xs) - 1)))]

    for name in sorted(runs):
        label = labels[name]
        if not label.startswith("vs "):
            continue
        t = statistics.median(runs[name])
        rate = f"  {statistics.median(items[name]) / 1e6:.0f} M/s" if name in items else ""
        for base in (s.strip() for s in label[3:].split(",")):
            if base not in runs:
                continue
            ratios = sorted(x / y for x, y in zip(runs[name], runs[base]))
            print(f"{name:32} {t:10.1f} ns{rate:10}  {base:26} {statistics.median(runs[base]):10.1f} ns"
                  f"  {statistics.median(ratios):5.2f}x ({percentile(ratios, 0.1):.2f}-"
                  f"{percentile(ratios, 0.9):.2f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
