#!/usr/bin/python3
"""The game's web page end to end in headless Chromium, as a player plays it,
each step judged on a screenshot by korvanth-screen-probe as the window tests
judge theirs.

    browser_test.py SITE_DIR --probe PATH/korvanth-screen-probe [--names NAMES_DIR] [--out DIR]

SITE_DIR holds index.html, korvanth.js and korvanth.wasm; it is served on
127.0.0.1 and opened at 1920 x 1080 (device scale 1), where the game's
logical display is 960 x 540 shown twice as large, as on a full-HD screen.
NAMES_DIR is the same site built with its functions' names: on it the
functions on the stack at every wait are checked against the list the build
instruments for waiting (game/web/asyncify-functions.txt).
Screenshots stay in DIR (default: screens-web/ beside the probe). Prints one
line per step; exit status 0 when every step passed, 1 when one failed, 2 on
a bad call.
"""
import argparse
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CTRL, PATIENCE, CdpError, Chromium, Page  # noqa: E402
from kept_games import keep_game  # noqa: E402
from serve import serve  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
OWN_FILES = ("index.html", "korvanth.js", "korvanth.wasm")  # every load asks for these
PAGE_FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "web", "site-files.txt")


def site_files():
    """What the site holds, and all the page may ask for: the page's own
    files as the build lists them, and the program."""
    with open(PAGE_FILES) as f:
        listed = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    return set(listed) | set(OWN_FILES)


SITE_FILES = site_files()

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


# Keys pressed after the page's own listeners are in place, and whether
# their default action was prevented, read once the press is over.
BROWSER_KEYS_RECORDER = """
(() => {
  const presses = [];
  const modifiers = new Set(["Control", "Alt", "Shift"]);  // the game's: it reads Alt from them
  document.addEventListener("keydown", (e) => {
    if (!modifiers.has(e.key)) presses.push({ key: e.key, ctrl: e.ctrlKey, down: e });
  });
  window.__browserTestBrowserKeys = () => presses.map((p) => ({
    key: (p.ctrl ? "Ctrl+" : "") + p.key, prevented: p.down.defaultPrevented }));
})();
"""

# Every wait of the game asks for the next animation frame first: the
# WebAssembly functions on the stack then, by name, and how often each stack
# was seen.
WAIT_RECORDER = """
(() => {
  Error.stackTraceLimit = Infinity;
  const stacks = new Map();
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    const stack = new Error().stack;
    if (stack.includes("wasm://")) stacks.set(stack, (stacks.get(stack) || 0) + 1);
    return request.call(this, callback);
  };
  window.__browserTestWaits = () => Array.from(stacks.keys());
})();
"""

HERE = os.path.dirname(os.path.abspath(__file__))
CONTROLS_TXT = os.path.join(HERE, "..", "..", "game", "controls.txt")
WAITING_LIST = os.path.join(HERE, "..", "..", "game", "web", "asyncify-functions.txt")


def controls_said(section):
    """What the page says of the controls' SECTION: their one description
    (game/controls.txt), its lines joined."""
    with open(CONTROLS_TXT) as f:
        text = f.read()
    said = text.split(f"\n[{section}]\n", 1)[1].split("\n[", 1)[0]
    return " ".join(said.split())


def visible(element_id):
    """JS: whether the element is there and shown."""
    return (f"(() => {{ const e = document.getElementById({element_id!r});"
            " return !!e && e.checkVisibility({checkOpacity: true, checkVisibilityCSS: true}); })()")


class Failure(Exception):
    pass


def probe_until(run, sight, name, seconds, between):
    """Takes screenshot NAME (run.shot) until the probe (run.probe) sees
    SIGHT on it, for up to SECONDS on a quiet machine, doing `between`
    before each new look; returns (what the probe said, the place it
    printed) or raises Failure."""
    deadline = time.monotonic() + seconds * PATIENCE
    while True:
        path = run.shot(name)
        result = subprocess.run([run.probe, sight, path], capture_output=True, text=True)
        if result.returncode == 2:
            raise Failure(f"the probe could not look at {path}: {result.stderr.strip()}")
        lines = result.stdout.splitlines() + ["", ""]
        if result.returncode == 0:
            run.say(f"{name}: {lines[0]}")
            return lines[0], lines[1]
        if time.monotonic() > deadline:
            raise Failure(f"no {sight} on {name}.png: {lines[0]}")
        if between:
            between()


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
        SECONDS (on a quiet machine); returns (what it said, the place it
        printed) or raises."""
        return probe_until(self, sight, name, seconds, lambda: self.page.pump(0.1))

    def failed(self, error):
        """Says why the run failed, with the page's errors and where the screenshots are; returns 1."""
        print(f"[{time.monotonic() - self.started:5.1f}s] FAIL: {error}", file=sys.stderr)
        if self.page and self.page.errors:
            print("console errors: " + "; ".join(self.page.errors), file=sys.stderr)
        print(f"screenshots: {self.out}", file=sys.stderr)
        return 1

    def expect(self, expression, seconds, what):
        if not self.page.wait_for(expression, seconds):
            raise Failure(what)


def own_file(url, base):
    """The site file a URL asks for, or None for anything else."""
    if not url.startswith(base):
        return None
    path = urllib.parse.urlsplit(url).path.lstrip("/") or "index.html"
    return path if path in SITE_FILES else None


def start(run, page, what):
    """From the start screen, a click starts the game: it runs, fills the
    viewport and shows frames, and nothing lies over it."""
    if not page.wait_for("window.korvanth.status === 'ready'", 30):
        raise Failure(f"no start screen 30 s after {what} (korvanth.status: "
                      f"{page.evaluate('window.korvanth.status')!r}); errors: {page.errors}")
    if not page.evaluate(visible("start")) or not page.evaluate(visible("help")):
        raise Failure("the start screen (#start) shows no help line (#help)")
    said = page.evaluate("document.getElementById('help').textContent")
    if controls_said("keys") + " " + controls_said("click") not in " ".join(said.split()):
        raise Failure(f"the help line says {said!r}, not the controls' description (game/controls.txt)")
    # Before anything flashes: the game's name and the warning.
    for part in ("name", "warning"):
        if not page.evaluate(visible(part)):
            raise Failure(f"the start screen shows no #{part}")
    for other in ("aborted", "unsupported", "failed"):
        if page.evaluate(visible(other)):
            raise Failure(f"#{other} shows on the start screen")
    if page.evaluate("window.korvanth.frames") != 0:
        raise Failure("the game showed frames before it was started")
    page.click(WIDTH // 2, HEIGHT // 2)
    if not page.wait_for("window.korvanth.status === 'running'", 30):
        raise Failure(f"the game is not running after the click on the start screen (korvanth.status: "
                      f"{page.evaluate('window.korvanth.status')!r}); errors: {page.errors}")
    rect = page.evaluate("(() => { const c = document.getElementById('canvas');"
                         " if (!c) return null; const r = c.getBoundingClientRect();"
                         " return [r.x, r.y, r.width, r.height]; })()")
    if rect != [0, 0, WIDTH, HEIGHT]:
        raise Failure(f"#canvas does not fill the {WIDTH}x{HEIGHT} viewport: {rect}")
    # Nothing of the page lies over the game: the element at each corner and
    # the middle of every edge is the canvas.
    points = [[x, y] for x in (1, WIDTH // 2, WIDTH - 2) for y in (1, HEIGHT // 2, HEIGHT - 2)]
    over = page.evaluate(f"{points}.map(([x, y]) => document.elementFromPoint(x, y))"
                         ".filter((e) => !e || e.id !== 'canvas').map((e) => e ? e.outerHTML.slice(0, 60) : null)")
    if over:
        raise Failure(f"page elements lie over the game: {over}")
    frames = page.evaluate("window.korvanth.frames")
    page.pump(0.5)
    more = page.evaluate("window.korvanth.frames")
    if not isinstance(frames, int) or not isinstance(more, int) or more <= frames:
        raise Failure(f"window.korvanth.frames does not count the frames shown: {frames!r}, then {more!r}")
    return more - frames


def play(run, browser, base):
    page = run.page

    # The page loads, shows how to play, and starts the game at a click.
    page.navigate(base)
    if page.errors:
        raise Failure(f"errors while loading: {page.errors}")
    shown = start(run, page, "the load")
    run.say(f"load: the start screen with #help, then at a click the game running, {shown} frames in half a "
            "second, #canvas fills the viewport with nothing over it, no console errors")

    run.see("intro", "intro", 10)

    check_hidden(run, browser, page)

    # A click on the canvas leads into the battle.
    page.click(WIDTH // 2, HEIGHT // 2)
    run.see("status-panel", "battle", 5)
    _, place = run.see("ship", "battle", 2)
    ship_x, ship_y = map(int, place.split())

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

    # Keys the game does not use keep their browser actions: Tab moves the
    # focus, Ctrl+= zooms in and Ctrl+0 back.
    page.evaluate(BROWSER_KEYS_RECORDER)
    page.press("Tab")
    page.press("Equal", modifiers=CTRL)
    zoomed = page.wait_for("devicePixelRatio > 1", 2)
    page.press("Digit0", modifiers=CTRL)
    if not page.wait_for("devicePixelRatio === 1", 2):
        raise Failure("Ctrl+0 did not set the zoom back")
    pressed = page.evaluate("window.__browserTestBrowserKeys()")
    taken = [p["key"] for p in pressed if p["prevented"]]
    if taken or len(pressed) < 3:
        raise Failure(f"the page cancelled the browser's action of {taken} (keys seen: {pressed})")
    if not zoomed:
        raise Failure("Ctrl+= did not zoom in")
    run.expect("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
               f" return r.width === {WIDTH} && r.height === {HEIGHT}; }})()", 2,
               "the canvas does not fill the viewport again after the zoom")
    run.say("browser keys: Tab, Ctrl+= (zoomed in) and Ctrl+0 (zoomed back) kept their browser actions")

    page.press("Escape")
    _, place = run.see("abort-button", "pause", 3)
    button_x, button_y = map(int, place.split())

    # "Abort Mission" ends the game: the page says so and offers a new one.
    page.click(button_x, button_y)
    run.expect("window.korvanth.status === 'ended'", 5,
               f"korvanth.status is {page.evaluate('window.korvanth.status')!r}, not 'ended', after Abort Mission")
    run.expect(visible("aborted"), 2, "no #aborted message after Abort Mission")
    run.shot("aborted")
    keep_game(run, browser, page, page.click, "page-keys", Failure)
    again = page.evaluate("(() => { const b = document.getElementById('again'); if (!b) return null;"
                          " const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    if not again:
        raise Failure("no #again button with the #aborted message")
    run.say("aborted: korvanth.status 'ended', #aborted shown with #again")

    # A fresh game starts in the same page, from the bytes it already has.
    page.click(*again)
    if not page.wait_for("window.korvanth.status === 'running'", 30):
        raise Failure("after #again the game is not running")
    run.expect(f"!{visible('aborted')} && !{visible('start')}", 2,
               "a fresh game after #again still shows #aborted or the start screen")
    run.see("intro", "again", 10)

    # F5 and Ctrl+R reload the page, as in any page.
    for name, modifiers, said in (("F5", 0, "F5"), ("KeyR", CTRL, "Ctrl+R")):
        mark = browser.event_mark()
        page.press(name, modifiers=modifiers)
        if not page.wait_load(mark, timeout=10):
            raise Failure(f"{said} did not reload the page: its default action was cancelled")
        start(run, page, f"the reload by {said}")
    run.say("reload: F5 and Ctrl+R each reloaded the page, which started again")


def check_hidden(run, browser, page):
    """While the page is hidden the game stands still: no frames, and its
    clock goes on from where it was when the page shows again."""
    page.evaluate("""(() => {
      const h = window.__browserTestHidden = { hiddenAt: null, frames: null, shownFrames: null, shownAt: null };
      // On the window, first on the way: before the game is woken by it.
      window.addEventListener("visibilitychange", () => {
        if (document.hidden) {
          h.hiddenAt = window.korvanth.clock;
          h.frames = window.korvanth.frames;
          return;
        }
        h.shownFrames = window.korvanth.frames;
        // The clock of the first frame shown again, seen at the animation frame it came in.
        const look = () => {
          if (window.korvanth.frames > h.shownFrames) h.shownAt = window.korvanth.clock;
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, true);
    })()""")
    # Another tab in front hides this one, as in any browser.
    other = browser.send("Target.createTarget", {"url": "about:blank", "newWindow": False})["targetId"]
    try:
        if not page.wait_for("document.visibilityState === 'hidden'", 5):
            raise Failure("a tab in front did not hide the page")
        hidden_since = time.monotonic()
        browser.pump(3)
    finally:
        browser.send("Target.closeTarget", {"targetId": other})
    if not page.wait_for("document.visibilityState === 'visible'", 5):
        raise Failure("the page did not show again when the tab in front closed")
    hidden_for = time.monotonic() - hidden_since
    state = page.evaluate("window.__browserTestHidden")
    if state["frames"] != state["shownFrames"]:
        raise Failure(f"the game showed {state['shownFrames'] - state['frames']} frames while the page was hidden")
    if not page.wait_for("window.__browserTestHidden.shownAt !== null", 5):
        raise Failure("no frame once the page showed again")
    moved = page.evaluate("window.__browserTestHidden.shownAt") - state["hiddenAt"]
    # Where it was, give or take the frames around hiding and showing.
    if not 0 <= moved <= 150:
        raise Failure(f"the game's clock moved {moved} ms while the page was hidden for {hidden_for:.1f} s")
    run.say(f"hidden: no frames for {hidden_for:.1f} s, and the game's clock went on {moved} ms from where it was")
    run.see("intro", "shown-again", 5)


@contextlib.contextmanager
def own_tab(run, browser):
    """A tab of its own, the one the run's screenshots and looks are of while
    it is open; closed after, and the run's page given back."""
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    page = Page(browser, session)
    main, run.page = run.page, page
    try:
        yield page
    finally:
        run.page = main
        browser.send("Target.closeTarget", {"targetId": target})


def check_waits(run, browser, base):
    """On the site built with names: every function on the stack when the
    game waits (the intro's modal wait, the battle, the pause, after abort a
    new game's) is one the build instruments for waiting."""
    listed = []
    with open(WAITING_LIST) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                listed.append(re.compile(".*".join(re.escape(part) for part in line.split("*")) + r"\Z"))
    with own_tab(run, browser) as page:
        page.set_viewport(WIDTH, HEIGHT, 1)
        page.add_script(WAIT_RECORDER)
        page.navigate(base)
        start(run, page, "the load of the site with names")
        run.see("intro", "waits-intro", 10)
        page.click(WIDTH // 2, HEIGHT // 2)
        run.see("status-panel", "waits-battle", 5)
        page.press("Escape")
        _, place = run.see("abort-button", "waits-pause", 3)
        page.click(*map(int, place.split()))
        run.expect("window.korvanth.status === 'ended'", 5, "no abort on the site with names")
        page.click(*page.evaluate("(() => { const r = document.getElementById('again').getBoundingClientRect();"
                                  " return [r.x + r.width / 2, r.y + r.height / 2]; })()"))
        run.expect("window.korvanth.status === 'running'", 30, "no new game on the site with names")
        run.see("intro", "waits-again", 10)
        stacks = page.evaluate("window.__browserTestWaits()")
    functions = set()
    for stack in stacks:
        for line in stack.splitlines():
            found = re.match(r"\s*at (.*) \(wasm://", line)
            if found:
                functions.add(found.group(1))
    if not functions:
        raise Failure("no WebAssembly function on the stack at any wait: is this the site with names?")
    missing = sorted(f for f in functions if not any(p.match(f) for p in listed))
    if missing:
        raise Failure(f"functions on the stack at a wait, missing from {os.path.relpath(WAITING_LIST)}: {missing}")
    run.say(f"waits: {len(stacks)} different stacks at a wait, their {len(functions)} functions all listed")


def check_laptop_pages(run, browser, base):
    """A laptop's page gets the window's rule on its device pixels (540 lines
    on the short side, filling it), and a zoom places the same display again
    at once by the same rule."""
    with own_tab(run, browser) as page:
        # (viewport CSS px, ratio, the display, the canvas's box in CSS px)
        for w, h, ratio, display, box in (
                (1366, 657, 1, (1122, 540), (0, 0, 1365, 657)),
                (1536, 730, 1.25, (1136, 540), (0.8, 0, 1534.4, 729.6))):
            what = f"{w}x{h} at {ratio}"
            page.set_viewport(w, h, ratio)
            page.navigate(base)
            if not page.wait_for("window.korvanth.status === 'ready'", 30):
                raise Failure(f"{what}: no start screen; errors: {page.errors}")
            page.click(w // 2, h // 2)
            if not page.wait_for("window.korvanth.status === 'running' && !!window.korvanth.place", 30):
                raise Failure(f"{what}: the game is not running; errors: {page.errors}")
            placed = page.evaluate("[korvanth.place.width, korvanth.place.height, korvanth.place.x, korvanth.place.y, korvanth.place.w, korvanth.place.h]")
            if tuple(placed[:2]) != display or any(abs(a - b) > 0.01 for a, b in zip(placed[2:], box)):
                raise Failure(f"{what}: the display {placed[:2]} at {placed[2:]}, not {display} at {box}")
            run.see("intro", f"laptop-{w}x{h}", 10)
            # Zoomed to 150 %: the same device pixels, fewer CSS pixels.
            zw, zh = w * ratio / 1.5, h * ratio / 1.5
            page.send("Emulation.setDeviceMetricsOverride", {
                "width": round(zw), "height": round(zh), "deviceScaleFactor": 1.5, "mobile": False,
                "screenWidth": round(zw), "screenHeight": round(zh)})
            run.expect(f"korvanth.place.w <= {round(zw)} + 0.01 && korvanth.place.w >= {round(zw)} - 2 && "
                       f"korvanth.place.h <= {round(zh)} + 0.01 && korvanth.place.h >= {round(zh)} - 2", 3,
                       f"{what}: after a zoom to 150 % the game is not placed again to fill the page")
            got = page.evaluate("[korvanth.place.width, korvanth.place.height]")
            if tuple(got) != display:
                raise Failure(f"{what}: the zoom changed the display to {got}")
            run.see("intro", f"laptop-{w}x{h}-zoomed", 10)
            run.say(f"{what}: display {display[0]}x{display[1]} filling the page; zoomed to 150 %, the same "
                    f"display placed again at {[round(v, 1) for v in page.evaluate('[korvanth.place.w, korvanth.place.h]')]}")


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
        if page.evaluate("window.korvanth.status") == "running":
            raise Failure("with no WebAssembly korvanth.status says 'running'")
        run.page, main = page, run.page
        run.shot("unsupported")
        run.page = main
        run.say("unsupported: with no WebAssembly the page shows #unsupported")
    finally:
        browser.send("Target.closeTarget", {"targetId": target})


def cut_in_half(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def index_page_in_place(path):
    """What a host that answers a missing file with its index page sends."""
    shutil.copyfile(os.path.join(os.path.dirname(path), "index.html"), path)


# After 30 frames the canvas takes no more: a throw deep in the game's frame,
# as a trap of the game's own would be.
FAULT_WHILE_RUNNING = """
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let frames = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (++frames > 30) throw new Error("the canvas was lost");
    return put.apply(this, args);
  };
})();
"""

# A site whose game cannot start, or stops: (name, the file of the copy of
# the site and what is done to it, headers sent with every answer, a script
# run before the page's own, the message's start, a part of it).
FAILURES = (
    ("truncated program", ("korvanth.wasm", cut_in_half), {}, None,
     "Korvanth could not start: ", "(korvanth.wasm) is incomplete or damaged"),
    ("web page as the program", ("korvanth.wasm", index_page_in_place), {}, None,
     "Korvanth could not start: ", "sent a web page in place of its program file (korvanth.wasm)"),
    ("program missing", ("korvanth.wasm", os.remove), {}, None,
     "Korvanth could not start: ", "(korvanth.wasm) did not load: the site answered 404"),
    ("web page as the script", ("korvanth.js", index_page_in_place), {}, None,
     "Korvanth could not start: ", "(korvanth.js) is not the game's"),
    ("script missing", ("korvanth.js", os.remove), {}, None,
     "Korvanth could not start: ", "(korvanth.js) did not load"),
    # A site's policy that lets scripts run but not WebAssembly.
    ("program blocked", None, {"Content-Security-Policy": "script-src 'self' 'unsafe-inline'"}, None,
     "Korvanth could not start: ", "the browser would not run its program"),
    ("fault while running", None, {}, FAULT_WHILE_RUNNING,
     "The game stopped: ", "it ran into an error (Error: the canvas was lost)"),
)


def check_failures(run, browser, site_dir):
    """Every way the game fails to start or stops ends on a message in the
    player's words with a button that reloads the page: never a black page
    or a start screen that waits for ever."""
    work = tempfile.mkdtemp(prefix="korvanth-broken-")
    try:
        for name, damage, headers, script, opening, words in FAILURES:
            broken = os.path.join(work, name.replace(" ", "-"))
            shutil.copytree(site_dir, broken)
            if damage:
                damage[1](os.path.join(broken, damage[0]))
            server, base = serve(broken, headers=headers)
            try:
                check_failure(run, browser, base, name, script, opening, words)
            finally:
                server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_failure(run, browser, base, name, script, opening, words):
    with own_tab(run, browser) as page:
        page.set_viewport(WIDTH, HEIGHT, 1)
        if script:
            page.add_script(script)
        page.navigate(base)
        # A player clicks Play where it is offered.
        status = page.wait_for("['ready', 'failed'].includes(window.korvanth.status) && window.korvanth.status", 30)
        if status == "ready":
            page.click(WIDTH // 2, HEIGHT // 2)
            if script and not page.wait_for("window.korvanth.frames > 0", 30):
                raise Failure(f"{name}: the game showed no frame before its fault")
        if not page.wait_for(visible("failed"), 30):
            raise Failure(f"{name}: no message after 30 s (korvanth.status "
                          f"{page.evaluate('window.korvanth.status')!r}, errors: {page.errors})")
        run.shot("failed-" + name.replace(" ", "-"))
        said = page.evaluate("document.getElementById('reason').textContent")
        if not said.startswith(opening) or words not in said:
            raise Failure(f"{name}: the message says {said!r}, not {opening!r}...{words!r}...")
        if page.evaluate("window.korvanth.status") != "failed":
            raise Failure(f"{name}: korvanth.status is {page.evaluate('window.korvanth.status')!r} with the message")
        # By the way "fail", from loading (the program, or the game being made) or from running.
        way = ("running" if opening == "The game stopped: " else "loading") + " -fail-> failed"
        if page.evaluate("window.korvanth.history.slice(-1)[0]") != way:
            raise Failure(f"{name}: the page failed by {page.evaluate('window.korvanth.history')}, not by {way!r}")
        shown = page.evaluate("[...document.querySelectorAll('.message')].filter((m) => !m.hidden).map((m) => m.id)")
        if shown != ["failed"]:
            raise Failure(f"{name}: {shown} show with the message")
        # The button is there to be clicked, and has the keyboard's focus.
        button = page.evaluate("(() => { const b = document.getElementById('reload');"
                               " const r = b.getBoundingClientRect();"
                               " const x = r.x + r.width / 2, y = r.y + r.height / 2;"
                               " return document.elementFromPoint(x, y) === b && document.activeElement === b"
                               " ? [x, y] : null; })()")
        if not button:
            raise Failure(f"{name}: no #reload button to click, with the focus, beside the message")
        mark = browser.event_mark()
        page.click(*button)
        if not page.wait_load(mark, timeout=10):
            raise Failure(f"{name}: the #reload button did not reload the page")
        run.say(f"failed, {name}: {said!r}, and its button reloaded the page")


def check_site(run, site_dir):
    """The site holds the listed files and no others, and its service worker
    keeps every one of them but itself, under an address naming its content."""
    held = set(os.listdir(site_dir))
    if held != SITE_FILES:
        raise Failure(f"the site holds {sorted(held - SITE_FILES)} beyond the list and lacks "
                      f"{sorted(SITE_FILES - held)} (game/web/site-files.txt)")
    with open(os.path.join(site_dir, "service-worker.js")) as f:
        kept = set(re.findall(r'"([^"?]+)\?v=[0-9a-f]{16}"', f.read()))
    unkept = SITE_FILES - kept - {"index.html", "service-worker.js"}
    if unkept:
        raise Failure(f"the service worker does not keep {sorted(unkept)} for playing offline")
    run.say(f"site: the {len(SITE_FILES)} listed files, {len(kept)} of them kept offline by their content's address")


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
    if page.evaluate(visible("failed")) or page.evaluate("window.korvanth.status") == "failed":
        said = page.evaluate("document.getElementById('reason').textContent")
        raise Failure(f"the page says it failed: {said!r}")
    run.say(f"clean: {len(fetched)} requests, all for the site's own files; no console errors")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--probe", required=True, help="path to korvanth-screen-probe")
    parser.add_argument("--names", help="the site built with its functions' names, for the check of the waits")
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
    os.makedirs(out, exist_ok=True)

    server, base = serve(os.path.abspath(args.site_dir))
    names = serve(os.path.abspath(args.names)) if args.names else None
    run = Run(probe, out)
    run.say(f"serving {args.site_dir} at {base}")
    try:
        with Chromium(log_path=os.path.join(out, "chromium.log")) as browser:
            check_site(run, args.site_dir)
            run.page = browser.open_page()
            run.page.set_viewport(WIDTH, HEIGHT, 1)
            run.page.add_script(KEY_RECORDER)
            play(run, browser, base)
            if names:
                check_waits(run, browser, names[1])
            check_laptop_pages(run, browser, base)
            check_unsupported(run, browser, base)
            check_failures(run, browser, os.path.abspath(args.site_dir))
            check_clean(run, run.page, base)
    except (Failure, CdpError) as e:
        return run.failed(e)
    finally:
        server.shutdown()
        if names:
            names[0].shutdown()
    run.say("browser: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
