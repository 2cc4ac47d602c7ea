#!/usr/bin/python3
"""A short link whose recording holds a long burst of keys at one instant,
watched in the game's web page in headless Chromium: the longest the page's
main thread went without an animation frame, the renderer's peak memory
(VmHWM, from /proc), how long Escape twice took to stop the showing, and
the size of the recording the page made while watching.

    bench/web/burst_link.py SITE_DIR [--lines 10] [--escape-after 3] [--limit 120]

The link holds LINES lines `repeat 32 1000000 0` (ten: a link of a hundred
characters or so). Escape is pressed twice ESCAPE_AFTER seconds after the
game's first frames (never, when none come before the run gives up); the run
gives up LIMIT seconds after Watch. A fresh browser each run, so the peak is
this page's.
"""
import argparse
import base64
import os
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
from cdp import FRAME_GAPS, Chromium  # noqa: E402
from serve import serve  # noqa: E402


def peak_kib(browser):
    """The largest VmHWM among the renderer processes, in KiB."""
    peak = 0
    for pid, kind in browser.processes():
        if kind != "renderer":
            continue
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
    return peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--lines", type=int, default=10)
    parser.add_argument("--escape-after", type=float, default=3)
    parser.add_argument("--limit", type=float, default=120)
    args = parser.parse_args()
    server, base = serve(os.path.abspath(args.site_dir))
    data = b"repeat 32 1000000 0\n" * args.lines
    link = base + "#watch=" + base64.urlsafe_b64encode(zlib.compress(data, 9)).decode().rstrip("=")
    try:
        with Chromium() as browser:
            page = browser.open_page()
            page.set_viewport(1366, 768, 1)
            page.navigate(link)
            if not page.wait_for("window.korvanth.status === 'ready'", 60):
                print("burst_link.py: the page is not ready in 60 s", file=sys.stderr)
                return 1
            page.evaluate(FRAME_GAPS)
            before = peak_kib(browser)
            page.evaluate("document.getElementById('watch').click()")
            started = time.monotonic()

            def ask(expression):  # (a page whose main thread is blocked answers late)
                return page.evaluate(expression, timeout=args.limit)

            loading_gap = None
            pressed = None
            while time.monotonic() - started < args.limit:
                if ask("window.korvanth.status") not in ("loading", "running"):
                    break
                if loading_gap is None and ask("window.korvanth.frames >= 5"):
                    # From here on the game runs: the longest wait while it
                    # plays, apart from the loading before.
                    loading_gap = ask("window.longestGapMs")
                    ask("window.longestGapMs = 0")
                    playing = time.monotonic()
                if pressed is None and loading_gap is not None and time.monotonic() - playing >= args.escape_after:
                    page.press("Escape")
                    page.pump(0.2)
                    page.press("Escape")
                    pressed = time.monotonic()
                page.pump(0.1)
            ended = time.monotonic()
            status = ask("window.korvanth.status")
            size = ask("(window.korvanth.recording() || '').length")
            head = ask("(window.korvanth.recording() || '').slice(0, 120)")
            print(f"link: {len(link)} characters, {args.lines} million keys at one instant")
            print(f"status: {status} {ended - started:.1f} s after Watch"
                  + (f", {ended - pressed:.1f} s after the second Escape" if pressed else ", no Escape pressed"))
            gap = ask("window.longestGapMs")
            if loading_gap is None:
                print(f"longest wait for an animation frame: {gap:.0f} ms (the game showed no frames before)")
            else:
                print(f"longest wait for an animation frame: {gap:.0f} ms while it played ({loading_gap:.0f} ms "
                      "while it loaded)")
            print(f"renderer peak memory: {peak_kib(browser) / 1024:.0f} MB (before Watch: {before / 1024:.0f} MB)")
            print(f"recording made while watching: {size} bytes, starting {head!r}")
    finally:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
