#!/usr/bin/env python3
"""Checks that the reference benchmarks cost the same whatever ran before them in the process.

Runs each reference alone, then beside every other benchmark with the repetitions interleaved
at random (so that most of a reference's repetitions follow one of the other's), and prints
each reference's median per pairing against its median alone.

usage: reference-steadiness.py path/to/morcel_bench [repetitions] [min_time]
"""
import json
import statistics
import subprocess
import sys

REFERENCES = ["BM_DecodeJpeg12MP", "BM_BoardMemcpy"]


def run(bench, names, repetitions, min_time):
    pattern = "^(" + "|".join(names) + ")$"
    out = subprocess.run(
        [bench, "--benchmark_filter=" + pattern, "--benchmark_format=json",
         "--benchmark_repetitions=" + str(repetitions), "--benchmark_min_time=" + str(min_time),
         "--benchmark_enable_random_interleaving=true"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], []).append(b["real_time"])
    return {name: statistics.median(values) for name, values in times.items()}


def main():
    bench = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    min_time = sys.argv[3] if len(sys.argv) > 3 else "0.2"
    listed = subprocess.run([bench, "--benchmark_list_tests"], check=True, capture_output=True,
                            text=True).stdout.split()
    others = [name for name in listed if name not in REFERENCES]
    alone = {ref: run(bench, [ref], repetitions, min_time)[ref] for ref in REFERENCES}
    worst = {ref: 0.0 for ref in REFERENCES}
    print("%-36s" % "after" + "".join("%24s" % ref for ref in REFERENCES))
    print("%-36s" % "(alone)" + "".join("%24.4g" % alone[ref] for ref in REFERENCES))
    for other in others:
        medians = run(bench, [other] + REFERENCES, repetitions, min_time)
        cells = []
        for ref in REFERENCES:
            ratio = medians[ref] / alone[ref]
            worst[ref] = max(worst[ref], abs(ratio - 1))
            cells.append("%16.4g (%+4.0f%%)" % (medians[ref], (ratio - 1) * 100))
        print("%-36s" % other + "".join(cells), flush=True)
    for ref in REFERENCES:
        print("%s: largest difference from alone %.1f %%" % (ref, worst[ref] * 100))


if __name__ == "__main__":
    main()
