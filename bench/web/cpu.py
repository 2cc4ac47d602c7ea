#!/usr/bin/python3
"""The game's web page in headless Chromium against the floor: the CPU time
of the whole browser (from /proc: its renderer, its GPU process, and the
browser process with its other helpers, where gamepads are polled) over SECONDS of the
intro and SECONDS of battle, beside bench/web/floor.html (a bare page putting
a frame of the same size into a canvas laid out as the game's, read off the
game's page at this viewport, on every animation frame) for as long; and how
many animation frames carried a new frame of the game while it changes.

    bench/web/cpu.py SITE_DIR [--seconds 30] [--viewport 1920x1080]

At a viewport whose height is not a whole multiple of the game's (1920 x
937, 1366 x 768) the game and the floor both show the frame sharply: put
into a canvas off the page, enlarged a whole number of times into the shown
canvas, which the browser brings to size with linear filtering.

Headless Chromium has no display to keep time: it runs animation frames from
its own 60 Hz timer, 16.7 ms apart, the rate the page sees on a 60 Hz screen.
The run prints the rate it saw, so a machine too busy to keep it shows.
"""
import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
from cdp import Chromium  # noqa: E402
from serve import serve  # noqa: E402

VIEWPORT = [1920, 1080]  # the page's viewport, CSS pixels at device scale 1 (--viewport)
SETTLE = 3  # seconds after the start, before measuring: loading and compiling are not the steady state
FRAME = 1000 / 60

# Counts animation frames, those in which korvanth.frames went up (a new frame
# of the game was presented since the last one), and frames the page missed.
# And the page's own work at each animation frame: from the start of its
# frame callback to its next request for one (the game's frame runs in
# between, after the callback has woken it), in a histogram of 0.05 ms steps.
FRAME_COUNTER = """
(() => {
  const request = window.requestAnimationFrame.bind(window);
  const c = { ticks: 0, carried: 0, missed: 0, last: undefined, lastTime: undefined, work: new Array(400).fill(0) };
  window.__benchFrames = c;
  function tick(t) {
    const k = window.korvanth ? window.korvanth.frames : undefined;
    if (c.last !== undefined && k > c.last) c.carried++;
    if (c.lastTime !== undefined && t - c.lastTime > 1.5 * %f) c.missed += Math.round((t - c.lastTime) / %f) - 1;
    c.last = k;
    c.lastTime = t;
    c.ticks++;
    request(tick);
  }
  request(tick);
  let started = null;
  window.requestAnimationFrame = (callback) => {
    if (started !== null) {
      c.work[Math.min(399, Math.floor((performance.now() - started) / 0.05))]++;
      started = null;
    }
    return request((t) => {
      started = performance.now();
      callback(t);
    });
  };
})();
""" % (FRAME, FRAME)


def sample(browser, page):
    frames = json.loads(page.evaluate("JSON.stringify({...window.__benchFrames, presented: window.korvanth.frames})"))
    return {"time": time.monotonic(), "cpu": browser.cpu_seconds_by_type(("renderer", "gpu-process", "", "utility")),
            "tasks": page.metrics()["TaskDuration"], **frames}


def difference(before, after):
    return {
        "seconds": after["time"] - before["time"],
        "renderer": after["cpu"]["renderer"] - before["cpu"]["renderer"],
        "gpu": after["cpu"]["gpu-process"] - before["cpu"]["gpu-process"],
        "rest": sum(after["cpu"][k] - before["cpu"][k] for k in ("", "utility")),
        "tasks": after["tasks"] - before["tasks"],
        **{k: after[k] - before[k] for k in ("ticks", "carried", "missed", "presented")},
        "work": [a - b for a, b in zip(after["work"], before["work"])],
    }


def work_median(m):
    """The median of the page's own work per animation frame, in ms."""
    counts = m["work"]
    half, seen = sum(counts) / 2, 0
    for step, n in enumerate(counts):
        seen += n
        if seen >= half:
            return (step + 0.5) * 0.05
    return 0.0


def open_page(browser, url):
    width, height = VIEWPORT
    page = browser.open_page()
    page.set_viewport(width, height, 1)
    page.add_script(FRAME_COUNTER)
    page.navigate(url)
    # The game starts at a click on its start screen.
    if page.wait_for("['ready', 'running'].includes(window.korvanth.status)", 60) and \
            page.evaluate("window.korvanth.status") == "ready":
        page.click(width // 2, height // 2)
    if not page.wait_for("window.korvanth.status === 'running'", 60):
        raise SystemExit(f"cpu.py: {url} is not running 60 s after its load")
    page.pump(SETTLE)
    return page


def floor_query(page):
    """The floor's query string laying its canvas out as the game's canvas
    stands on this running page (bench/web/floor.html says what each is)."""
    place, canvas = json.loads(page.evaluate(
        "JSON.stringify([window.korvanth.place, (c => ({width: c.width, rendering: c.style.imageRendering}))"
        "(document.getElementById('canvas'))])"))
    return (f"?width={place['width']}&height={place['height']}&enlarge={canvas['width'] // place['width']}"
            f"&x={place['x']}&y={place['y']}&w={place['w']}&h={place['h']}"
            f"&rendering={canvas['rendering'] or 'auto'}")


def probe_floor(site_url, opener=open_page):
    """The floor's layout for the game at this viewport, from a short game."""
    with Chromium() as browser:
        query = floor_query(opener(browser, site_url))
    print(f"the game's layout here: {query}", flush=True)
    return query


def fight(page, seconds):
    """Continuous fire, and hyperspace on and off every five seconds: the
    picture changes on every frame."""
    page.start_holding("Space")
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        page.press("Enter")
        page.pump(min(5, max(0.0, end - time.monotonic())))
    page.stop_holding("Space")


def measure(browser, page, act):
    before = sample(browser, page)
    act()
    return difference(before, sample(browser, page))


def report(name, m, floor=None):
    cpu = m["renderer"] + m["gpu"] + m["rest"]
    s = m["seconds"]
    line = (f"{name}, {s:.0f} s: renderer {m['renderer']:.2f} s + GPU process {m['gpu']:.2f} s + browser "
            f"{m['rest']:.2f} s = {cpu:.2f} s CPU "
            f"({100 * cpu / s:.1f}% of a core)")
    if floor:
        line += f", {cpu / s / floor:.2f}x the floor"
    line += f"; main-thread tasks {m['tasks']:.2f} s"
    print(line)
    print(f"  {m['ticks'] / s:.1f} animation frames a second ({m['missed']} of the 60 Hz frames missed), "
          f"{m['carried'] / s:.1f} with a new frame: {new_per_60(m):.1f} of every 60; "
          f"{m['presented'] / s:.1f} frames presented a second; the page's work per frame: median "
          f"{work_median(m):.2f} ms")
    return cpu / s


def new_per_60(m):
    """Of every 60 frames of the 60 Hz clock (those the page missed count
    too), how many showed a new frame."""
    return 60 * m["carried"] / max(1, m["ticks"] + m["missed"])


def run_floor(url, seconds, name, opener=open_page, act=None):
    """The floor for `seconds`, given the input act(page, seconds) gives
    (none by default: the browser's own cost of the keys counts alike)."""
    with Chromium() as browser:
        page = opener(browser, url)
        m = measure(browser, page, (lambda: act(page, seconds)) if act else (lambda: page.pump(seconds)))
    report(name, m)
    return m


def rate(m):
    """The whole browser's CPU of a measure, in cores."""
    return (m["renderer"] + m["gpu"] + m["rest"]) / m["seconds"]


def combined(a, b):
    """Two measures as one (the floor's two halves): every figure summed, the
    work histogram step by step."""
    return {k: ([x + y for x, y in zip(a[k], b[k])] if k == "work" else a[k] + b[k]) for k in a}


def summarise(floor_name, before, after, intro, battle):
    """The floor's halves together, the game's intro and battle against it,
    and the game as a whole."""
    floor_rate = report(floor_name, combined(before, after))
    # Each part against the floor's half given the same input (none, then
    # the battle's keys), the whole against the whole.
    report("game, intro", intro, rate(before))
    report("game, battle", battle, rate(after))
    game = sum(part[k] for part in (intro, battle) for k in ("renderer", "gpu", "rest"))
    game_rate = game / (intro["seconds"] + battle["seconds"])
    print(f"game: {game:.2f} s CPU in {intro['seconds'] + battle['seconds']:.0f} s, "
          f"{game_rate / floor_rate:.2f}x the floor (goal at most 1.10, neither part above 1.15)")
    print(f"frames in the battle: {new_per_60(battle):.1f} of every 60 frames carried a new one (goal at least 59)")


def site_arguments(program):
    """SITE_DIR and --seconds from the command line; None when SITE_DIR has no page."""
    parser = argparse.ArgumentParser(prog=program, description=sys.modules["__main__"].__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--seconds", type=float, default=30, help="of the intro, and of the battle (default 30)")
    if program == "cpu.py":
        parser.add_argument("--viewport", default="1920x1080", help="WIDTHxHEIGHT in CSS pixels (default 1920x1080)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site_dir, "index.html")):
        print(f"{program}: no index.html in {args.site_dir}", file=sys.stderr)
        return None
    return args


def main():
    args = site_arguments("cpu.py")
    if args is None:
        return 2
    seconds = args.seconds
    try:
        VIEWPORT[:] = [int(n) for n in args.viewport.split("x")]
    except ValueError:
        print(f"cpu.py: --viewport {args.viewport!r} is not WIDTHxHEIGHT", file=sys.stderr)
        return 2
    width, height = VIEWPORT

    site, site_url = serve(os.path.abspath(args.site_dir))
    bench, bench_url = serve(HERE)
    try:
        # The floor for half the game's time before it and half after, so a
        # machine whose load drifts weighs on both alike; its second half is
        # given the battle's keys, whose delivery the browser pays for alike.
        with Chromium() as browser:
            print(f"{browser.send('Browser.getVersion')['product']}, headless, {width} x {height}, device scale 1",
                  flush=True)
        floor_url = bench_url + "floor.html" + probe_floor(site_url)
        before = run_floor(floor_url, seconds, "floor before the game")
        with Chromium() as browser:
            page = open_page(browser, site_url)
            intro = measure(browser, page, lambda: page.pump(seconds))
            page.click(width // 2, height // 2)
            page.pump(1)
            battle = measure(browser, page, lambda: fight(page, seconds))
        after = run_floor(floor_url, seconds, "floor after the game", act=fight)
    finally:
        site.shutdown()
        bench.shutdown()

    summarise("floor (bench/web/floor.html)", before, after, intro, battle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
