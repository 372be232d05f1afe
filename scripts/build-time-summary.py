#!/usr/bin/env python3
"""Sums the core-seconds of a build from its .ninja_log: compile, precompiled-header, archive
and link shares, the slowest steps, and the estimate for a machine of N cores.

    scripts/build-time-summary.py build/.ninja_log [--top 20] [--cores 2]

Only the newest entry of each output counts, so the log of one cold build gives that build.
"""
import argparse
import collections


def kind_of(output):
    if output.endswith(".gch") or "cmake_pch" in output:
        return "precompiled header"
    if output.endswith(".o"):
        return "compile"
    if output.endswith(".a"):
        return "archive"
    if "/bin/" in output or output.startswith("bin/"):
        return "link"
    return "other"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--top", type=int, default=20)
    parser.add_argument("--cores", type=int, default=2)
    args = parser.parse_args()

    steps = {}
    with open(args.log, encoding="utf-8") as log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            start, end, output = int(fields[0]), int(fields[1]), fields[3]
            steps[output] = (end - start) / 1000.0

    shares = collections.Counter()
    counts = collections.Counter()
    for output, seconds in steps.items():
        shares[kind_of(output)] += seconds
        counts[kind_of(output)] += 1
    total = sum(shares.values())
    print(f"steps: {len(steps)}, core-seconds: {total:.0f}, "
          f"estimate on {args.cores} cores: {total / args.cores / 60:.1f} min")
    for kind, seconds in shares.most_common():
        print(f"  {kind:20} {counts[kind]:6} steps {seconds:9.0f} s  {100 * seconds / total:5.1f}%")
    print(f"slowest {args.top} steps:")
    for output, seconds in sorted(steps.items(), key=lambda item: -item[1])[:args.top]:
        print(f"  {seconds:7.1f} s  {output}")


if __name__ == "__main__":
    main()
