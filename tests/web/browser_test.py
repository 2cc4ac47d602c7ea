#!/usr/bin/python3
"""The game's web page end to end in headless Chromium, as a player plays it,
each step judged on a screenshot by korvanth-screen-probe as the window tests
judge theirs.

    browser_test.py SITE_DIR --probe PATH/korvanth-screen-probe [--out DIR]

SITE_DIR holds index.html, korvanth.js and korvanth.wasm; it is served on
127.0.0.1 and opened at 1920 x 1080 (device scale 1), where the game's
logical display is 960 x 540 shown twice as large, as on a full-HD screen.
Screenshots stay in DIR (default: screens-web/ beside the probe). Prints one
line per step; exit status 0 when every step passed, 1 when one failed, 2 on
a bad call.
"""
import argparse
import os
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CdpError, Chromium, Page  # noqa: E402
from serve import serve  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
OWN_FILES = ("index.html", "korvanth.js", "korvanth.wasm")  # every load asks for these
SITE_FILES = set(OWN_FILES)  # what the page may ask for: main() adds every file of the site

# Every press of a key that could scroll the page, and whether its default
# action was prevented (on the key down, or on the key press it leads to).
KEY_RECORDER = """
(() => {
  const presses = [];
  const watched = new Set(["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", " ", "Enter"]);
  addEventListener("keydown", (e) => {
    if (watched.has(e.key)) presses.push({ key: e.key, down: e, press: null });
  }, true);
  addEventListener("keypress", (e) => {
    const last = presses[presses.length - 1];
    if (last && last.key === e.key) last.press = e;
  }, true);
  window.__browserTestKeys = () => presses.map((p) => ({
    key: p.key, prevented: p.down.defaultPrevented || (p.press !== null && p.press.defaultPrevented) }));
})();
"""


def visible(element_id):
    """JS: whether the element is there and shown."""
    return (f"(() => {{ const e = document.getElementById({element_id!r});"
            " return !!e && e.checkVisibility({checkOpacity: true, checkVisibilityCSS: true}); })()")


class Failure(Exception):
    pass


class Run:
    def __init__(self, probe, out):
        self.probe = probe
        self.out = out
        self.started = time.monotonic()
        self.page = None

    def say(self, text):
        print(f"[{time.monotonic() - self.started:5.1f}s] {text}", flush=True)

    def shot(self, name):
        path = os.path.join(self.out, name + ".png")
        self.page.screenshot(path)
        return path

    def see(self, sight, name, seconds):
        """Takes screenshot NAME until the probe sees SIGHT on it, for up to
        SECONDS; returns (what it said, the place it printed) or raises."""
        deadline = time.monotonic() + seconds
        while True:
            path = self.shot(name)
            result = subprocess.run([self.probe, sight, path], capture_output=True, text=True)
            if result.returncode == 2:
                raise Failure(f"the probe could not look at {path}: {result.stderr.strip()}")
            lines = result.stdout.splitlines() + ["", ""]
            if result.returncode == 0:
                self.say(f"{name}: {lines[0]}")
                return lines[0], lines[1]
            if time.monotonic() > deadline:
                raise Failure(f"no {sight} on {name}.png: {lines[0]}")
            self.page.pump(0.1)

    def expect(self, expression, seconds, what):
        if not self.page.wait_for(expression, seconds):
            raise Failure(what)


def own_file(url, base):
    """The site file a URL asks for, or None for anything else."""
    if not url.startswith(base):
        return None
    path = urllib.parse.urlsplit(url).path.lstrip("/") or "index.html"
    return path if path in SITE_FILES else None


def play(run, browser, base):
    page = run.page

    # The page loads and starts the game.
    page.navigate(base)
    if not page.wait_for("window.korvanthStatus === 'running'", 30):
        raise Failure(f"the game is not running 30 s after the load (korvanthStatus: "
                      f"{page.evaluate('window.korvanthStatus')!r}); errors: {page.errors}")
    if page.errors:
        raise Failure(f"errors while loading: {page.errors}")
    rect = page.evaluate("(() => { const c = document.getElementById('canvas');"
                         " if (!c) return null; const r = c.getBoundingClientRect();"
                         " return [r.x, r.y, r.width, r.height]; })()")
    if rect != [0, 0, WIDTH, HEIGHT]:
        raise Failure(f"#canvas does not fill the {WIDTH}x{HEIGHT} viewport: {rect}")
    if not page.evaluate(visible("help")):
        raise Failure("no help line (#help) under the game before the first click")
    for other in ("aborted", "unsupported"):
        if page.evaluate(visible(other)):
            raise Failure(f"#{other} shows on a fresh game")
    frames = page.evaluate("window.korvanthFrames")
    page.pump(0.5)
    more = page.evaluate("window.korvanthFrames")
    if not isinstance(frames, int) or not isinstance(more, int) or more <= frames:
        raise Failure(f"window.korvanthFrames does not count the frames shown: {frames!r}, then {more!r}")
    run.say(f"load: running, {more - frames} frames in half a second, #canvas fills the viewport, #help shown, "
            "no console errors")

    run.see("intro", "intro", 10)

    # A click on the canvas leads into the battle.
    page.click(WIDTH // 2, HEIGHT // 2)
    run.see("status-panel", "battle", 5)
    _, place = run.see("ship", "battle", 2)
    ship_x, ship_y = map(int, place.split())
    run.expect(f"!{visible('help')}", 2, "the help line (#help) still shows after the click")

    # Held keys, as a desktop repeats them: Right down with two repeats and
    # Up down with one make three steps right and two up, 200 twips (13 1/3
    # pixels) each. A hit's flash may hide part of the hull: look again.
    page.hold("ArrowRight", repeats=2)
    page.hold("ArrowUp", repeats=1)
    dx = dy = None
    for _ in range(6):
        try:
            _, place = run.see("ship", "moved", 1)
        except Failure:
            continue
        x, y = map(int, place.split())
        dx, dy = x - ship_x, y - ship_y
        if 38 <= dx <= 42 and -28 <= dy <= -25:
            break
    else:
        raise Failure(f"the ship is not 40,-27 pixels from where it was (last seen {dx},{dy})")
    run.say(f"moved: the ship went {dx},{dy} pixels")

    # Space held fires pair after pair from the ship's nose corners.
    page.start_holding("Space")
    try:
        run.see("shots", "shots", 4)
    finally:
        page.stop_holding("Space")

    page.press("Enter")
    run.see("hyperspace", "hyperspace", 3)
    page.press("Enter")
    run.see("white-dots", "hyperspace-off", 3)

    presses = page.evaluate("window.__browserTestKeys()")
    scrolled = page.evaluate("[scrollX, scrollY, document.scrollingElement.scrollLeft,"
                             " document.scrollingElement.scrollTop]")
    free = sorted({p["key"] for p in presses if not p["prevented"]})
    if free:
        raise Failure(f"the page left the default action of {free} to the browser: they may scroll it")
    if any(scrolled):
        raise Failure(f"the page scrolled: {scrolled}")
    run.say(f"keys: {len(presses)} presses of arrows, Space and Enter, none left to scroll the page; it did not scroll")

    page.press("Escape")
    _, place = run.see("abort-button", "pause", 3)
    button_x, button_y = map(int, place.split())

    # "Abort Mission" ends the game: the page says so and offers a new one.
    page.click(button_x, button_y)
    run.expect("window.korvanthStatus === 'aborted'", 5,
               f"korvanthStatus is {page.evaluate('window.korvanthStatus')!r}, not 'aborted', after Abort Mission")
    run.expect(visible("aborted"), 2, "no #aborted message after Abort Mission")
    run.shot("aborted")
    again = page.evaluate("(() => { const b = document.getElementById('again'); if (!b) return null;"
                          " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    if not again:
        raise Failure("no #again button with the #aborted message")
    run.say("aborted: korvanthStatus 'aborted', #aborted shown with #again")

    # A fresh game starts in the same page, from the bytes it already has.
    page.click(*again)
    if not page.wait_for("window.korvanthStatus === 'running'", 30):
        raise Failure("after #again the game is not running")
    run.expect(f"!{visible('aborted')} && {visible('help')}", 2,
               "a fresh game after #again still shows #aborted or no #help")
    run.see("intro", "again", 10)


def check_unsupported(run, browser, base):
    """Without WebAssembly the page says so instead of failing silently."""
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    page = Page(browser, session)
    try:
        page.set_viewport(WIDTH, HEIGHT, 1)
        page.add_script("delete globalThis.WebAssembly;")
        page.navigate(base)
        if not page.wait_for(visible("unsupported"), 10):
            raise Failure("with no WebAssembly the page shows no #unsupported message")
        if page.evaluate("window.korvanthStatus") == "running":
            raise Failure("with no WebAssembly korvanthStatus says 'running'")
        run.page, main = page, run.page
        run.shot("unsupported")
        run.page = main
        run.say("unsupported: with no WebAssembly the page shows #unsupported")
    finally:
        browser.send("Target.closeTarget", {"targetId": target})


def check_clean(run, page, base):
    fetched = [u for u in page.requests if not u.startswith(("data:", "blob:"))]
    foreign = [u for u in fetched if own_file(u, base) is None]
    if foreign:
        raise Failure(f"requests beyond the page's own files: {foreign}")
    missing = [f for f in OWN_FILES if f not in {own_file(u, base) for u in fetched}]
    if missing:
        raise Failure(f"never asked for {missing}: is this the game's page?")
    if page.errors:
        raise Failure("console errors or uncaught exceptions: " + "; ".join(page.errors))
    run.say(f"clean: {len(fetched)} requests, all for the site's own files; no console errors")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--probe", required=True, help="path to korvanth-screen-probe")
    parser.add_argument("--out", help="where the screenshots stay")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site_dir, "index.html")):
        print(f"browser_test.py: no index.html in {args.site_dir}", file=sys.stderr)
        return 2
    probe = os.path.abspath(args.probe)
    if not os.access(probe, os.X_OK):
        print(f"browser_test.py: {probe} is not built", file=sys.stderr)
        return 2
    out = os.path.abspath(args.out or os.path.join(os.path.dirname(probe), "screens-web"))
    SITE_FILES.update(os.listdir(args.site_dir))
    os.makedirs(out, exist_ok=True)

    server, base = serve(os.path.abspath(args.site_dir))
    run = Run(probe, out)
    run.say(f"serving {args.site_dir} at {base}")
    try:
        with Chromium(log_path=os.path.join(out, "chromium.log")) as browser:
            run.page = browser.open_page()
            run.page.set_viewport(WIDTH, HEIGHT, 1)
            run.page.add_script(KEY_RECORDER)
            play(run, browser, base)
            check_unsupported(run, browser, base)
            check_clean(run, run.page, base)
    except (Failure, CdpError) as e:
        print(f"[{time.monotonic() - run.started:5.1f}s] FAIL: {e}", file=sys.stderr)
        if run.page and run.page.errors:
            print("console errors: " + "; ".join(run.page.errors), file=sys.stderr)
        print(f"screenshots: {out}", file=sys.stderr)
        return 1
    finally:
        server.shutdown()
    run.say("browser: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
