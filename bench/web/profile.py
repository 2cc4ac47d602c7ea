#!/usr/bin/python3
"""Where the page's main thread spends its time: the sampling profiler of
headless Chromium over SECONDS of the intro and SECONDS of battle, played as
bench/web/cpu.py plays them; for each, the functions with the largest share
of the main thread's busy time (its idle time left out), by their own time.

    bench/web/profile.py SITE_DIR [--seconds 30] [--top 10]

WebAssembly functions have names only in a build linked with them
(--profiling-funcs): `bash tools/web.sh build` writes one beside the site,
build-web/site-names; in the shipped site they show as numbers.
"(program)" is the browser's own work outside any script (laying out,
painting, handing frames on), "(garbage collector)" its collector's.
"""
import argparse
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, HERE)
from cdp import Chromium  # noqa: E402
from cpu import VIEWPORT, fight, open_page  # noqa: E402
from serve import serve  # noqa: E402

SAMPLE_US = 200


def shares(profile):
    """(function, share of busy time) by own time, largest first, and the busy fraction."""
    nodes = {n["id"]: n for n in profile["nodes"]}
    own = collections.Counter()
    for sample, delta in zip(profile["samples"], profile["timeDeltas"]):
        frame = nodes[sample]["callFrame"]
        name = frame["functionName"] or "(anonymous " + os.path.basename(frame.get("url", "")) + ")"
        own[name] += max(0, delta)
    total = sum(own.values())
    busy = total - own.pop("(idle)", 0)
    return [(name, t / busy) for name, t in own.most_common()], busy / max(1, total)


def profiled(page, act):
    page.send("Profiler.enable")
    page.send("Profiler.setSamplingInterval", {"interval": SAMPLE_US})
    page.send("Profiler.start")
    act()
    profile = page.send("Profiler.stop", timeout=120)["profile"]
    page.send("Profiler.disable")
    return profile


def report(name, profile, top):
    ranked, busy = shares(profile)
    print(f"{name}: the main thread busy {100 * busy:.1f}% of the time; by own time, share of the busy time:")
    for function, share in ranked[:top]:
        print(f"  {100 * share:5.1f}%  {function}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--seconds", type=float, default=30, help="of the intro, and of the battle (default 30)")
    parser.add_argument("--top", type=int, default=10, help="how many functions to list (default 10)")
    parser.add_argument("--floor", action="store_true", help="profile bench/web/floor.html instead, for comparison")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site_dir, "index.html")):
        print(f"profile.py: no index.html in {args.site_dir}", file=sys.stderr)
        return 2
    seconds = args.seconds
    site, site_url = serve(os.path.abspath(HERE if args.floor else args.site_dir))
    if args.floor:
        site_url += "floor.html"
    try:
        with Chromium() as browser:
            page = open_page(browser, site_url)
            intro = profiled(page, lambda: page.pump(seconds))
            page.click(VIEWPORT[0] // 2, VIEWPORT[1] // 2)
            page.pump(1)
            battle = profiled(page, lambda: fight(page, seconds))
    finally:
        site.shutdown()
    report("intro", intro, args.top)
    report("battle", battle, args.top)
    return 0


if __name__ == "__main__":
    sys.exit(main())
