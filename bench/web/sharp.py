#!/usr/bin/python3
"""What sharp scaling costs in a page, and whether the browser allows it any
cheaper: bench/web/floor.html laid out as the game lays out its canvas at
VIEWPORT (read off a short game), showing its frame each way it knows (the
game's own way and the others floor.html names), the whole browser's CPU of
each over SECONDS, in ROUNDS taken in turn.

    bench/web/sharp.py SITE_DIR [--viewport 1920x937] [--seconds 10] [--rounds 2]

The game's way, "enlarged": the frame put into a canvas off the page,
enlarged a whole number of times with nearest-neighbour sampling into the
shown canvas (by the page, on its main thread), which the browser's
compositor brings to size with linear filtering.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import cpu  # noqa: E402
from serve import serve  # noqa: E402

WAYS = ("enlarged", "whole", "canvas", "linear", "bare")


def main():
    parser = argparse.ArgumentParser(prog="sharp.py", description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--viewport", default="1920x937")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=2)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site_dir, "index.html")):
        print(f"sharp.py: no index.html in {args.site_dir}", file=sys.stderr)
        return 2
    cpu.VIEWPORT[:] = [int(n) for n in args.viewport.split("x")]
    site, site_url = serve(os.path.abspath(args.site_dir))
    bench, bench_url = serve(HERE)
    shares = {way: [] for way in WAYS}
    try:
        query = cpu.probe_floor(site_url)
        for _ in range(args.rounds):
            for way in WAYS:
                m = cpu.run_floor(f"{bench_url}floor.html{query}&way={way}", args.seconds, f"way={way}")
                shares[way].append((m["renderer"] + m["gpu"] + m["rest"]) / m["seconds"])
    finally:
        site.shutdown()
        bench.shutdown()
    game_way = sorted(shares["enlarged"])[len(shares["enlarged"]) // 2]
    for way, values in shares.items():
        median = sorted(values)[len(values) // 2]
        print(f"{way}: {', '.join(f'{100 * v:.1f}' for v in values)} % of a core; "
              f"median {median / game_way:.2f} of the game's way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
