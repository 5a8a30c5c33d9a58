#!/usr/bin/env python3
"""side_by_side.py A B ROUND.json...: the report of a benchmark that ran commands A and B side by
side in rounds of hyperfine (one JSON export a round). A busy machine changes speed between
rounds, so each round's ratio of medians is a fair comparison and the spread of those ratios says
how far the figure can be trusted; the medians of all runs pooled are given as well."""
import json
import statistics
import sys

first, second, files = sys.argv[1], sys.argv[2], sys.argv[3:]
pooled = {first: [], second: []}
ratios = []
for name in files:
    results = {r["command"]: r for r in json.load(open(name))["results"]}
    for command in pooled:
        pooled[command] += results[command]["times"]
    ratios.append(results[first]["median"] / results[second]["median"])


def describe(times):
    times = sorted(times)
    quartile = len(times) // 4
    return (f"median {statistics.median(times) * 1e3:.3f} ms "
            f"(middle half {times[quartile] * 1e3:.3f}-{times[-quartile - 1] * 1e3:.3f}, "
            f"{len(times)} runs)")


for command, times in pooled.items():
    print(f"{command}: {describe(times)}")
print(f"ratio {first}/{second}: pooled medians "
      f"{statistics.median(pooled[first]) / statistics.median(pooled[second]):.3f}; "
      f"by round median {statistics.median(ratios):.3f}, "
      f"range {min(ratios):.3f}-{max(ratios):.3f} over {len(ratios)} rounds")
