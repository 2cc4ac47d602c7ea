#!/usr/bin/python3
"""The game's web page played in Firefox and in WebKitGTK, each through its
own remote protocol (webdriver.py), along the path every player takes: the
start screen, a game played with keys through the intro and the battle to
"Abort Mission", the end screen's saved recording, and its link opened in a
fresh browser and watched to the same final state, which the native replay
tool reaches too. Each step is judged on a screenshot by the probe, as in
Chromium's tests.

    engines_test.py SITE_DIR --probe PATH/korvanth-screen-probe --replay PATH/korvanth-replay
                    [--engine firefox|webkit ...] [--out DIR]

Both engines unless --engine names some. WebKitGTK runs on an Xvfb of the
test's own. Screenshots stay in DIR/ENGINE (default: engine-screens/ beside
the probe). Prints one line per step; exit status 0 when every step passed,
1 when one failed, 2 on a bad call.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import PATIENCE  # noqa: E402
from browser_test import Failure, probe_until, visible  # noqa: E402
from serve import serve  # noqa: E402
from webdriver import ENGINES, EngineError, VirtualDisplay, open_engine  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
# Software rendering, on a machine that may be building something else: the
# deadlines are a quiet machine's, times PATIENCE, and generous at that.
START_S, SIGHT_S = 60, 20
STEP_PIXELS = 200 / 15  # a key's step of 200 twips, in logical pixels


def shown_js(element_id):
    return visible(element_id)


def text_of(browser, element_id):
    return browser.evaluate(f"(document.getElementById({element_id!r}) || {{}}).textContent || ''")


def centre_of(browser, element_id):
    r = browser.evaluate(f"(() => {{ const r = document.getElementById({element_id!r}).getBoundingClientRect();"
                         " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    return r[0], r[1]


def recorded_keys(recording, key_code):
    return sum(1 for line in recording.splitlines() if line == f"key {key_code}")


class EngineRun:
    def __init__(self, engine, probe, out):
        self.engine = engine
        self.probe = probe
        self.out = out
        self.browser = None
        self.started = time.monotonic()

    def say(self, text):
        print(f"[{self.engine} {time.monotonic() - self.started:5.1f}s] {text}", flush=True)

    def shot(self, name):
        path = os.path.join(self.out, name + ".png")
        self.browser.screenshot(path)
        return path

    def see(self, sight, name, seconds=SIGHT_S, again=None):
        """Screenshots until the probe sees SIGHT (doing `again` before each
        new look); returns the place it printed, or raises."""
        return probe_until(self, sight, name, seconds, again)[1]

    def expect(self, expression, seconds, what):
        if not self.browser.wait_for(expression, seconds * PATIENCE):
            raise Failure(what)

    def ship(self, name):
        x, y = self.see("ship", name).split()
        return int(x), int(y)

    def problems(self):
        """What the page says went wrong, if it says so."""
        for element_id in ("failed", "unsupported"):
            if self.browser.evaluate(shown_js(element_id)):
                return f"#{element_id} shows: {text_of(self.browser, element_id).strip()}"
        return None


def saved_recording(folder, seconds):
    """The recording the browser saved into `folder` (or a folder in it)."""
    deadline = time.monotonic() + seconds * PATIENCE
    while time.monotonic() < deadline:
        for root, _, names in os.walk(folder):
            for name in names:
                if name.endswith(".replay"):
                    time.sleep(0.5)  # written whole
                    with open(os.path.join(root, name), "rb") as f:
                        return name, f.read()
        time.sleep(0.2)
    raise Failure(f"a click on Save recording saved no file in {seconds * PATIENCE} s")


def start_screen(run, url, name):
    """Opens the page and waits for its start screen, ready to play."""
    browser = run.browser
    browser.set_viewport(WIDTH, HEIGHT)
    browser.navigate(url)
    ready = (f"{shown_js('start')} && {shown_js('warning')} && !document.getElementById('play').disabled"
             " && document.getElementById('play').textContent === 'Play'")
    if not browser.wait_for(f"({ready}) || {shown_js('failed')} || {shown_js('unsupported')}", START_S * PATIENCE):
        raise Failure(f"no start screen ready to play {START_S * PATIENCE} s after the load")
    problem = run.problems()
    if problem:
        raise Failure(f"the page did not start: {problem}")
    run.shot(name)
    return " ".join(text_of(browser, "start").split())


def play(run, url, native_replay):
    """The start screen, a game played to Abort Mission, the end screen's
    recording saved and checked; returns (recording, final state, link)."""
    browser = run.browser
    said = start_screen(run, url, "start")
    run.say(f"start screen: {said[:160]}")
    # (Headless Firefox's page never has the system's focus, so Enter on
    # the focused Play button clicks nothing there, on any page: a click.)
    browser.click(*centre_of(browser, "play"))
    run.expect(f"!{shown_js('start')}", START_S, "a click on the start screen's Play starts no game")
    run.see("intro", "intro")
    browser.click(WIDTH / 2, HEIGHT / 2)  # a click ends the intro
    run.see("status-panel", "battle")
    x0, y0 = run.ship("battle")

    # Right held for a second, then Up pressed: every key the page got is a
    # key of the recording and a step of the ship.
    browser.evaluate("(() => { window.__engineTestKeys = 0; addEventListener('keydown', (e) => {"
                     " if (e.key === 'ArrowRight') window.__engineTestKeys++; }, true); })()")
    before = recorded_keys(browser.evaluate("window.korvanth.recording()"), 39)
    browser.hold("ArrowRight", 1.0)
    browser.press("ArrowUp")
    time.sleep(0.5)
    x1, y1 = run.ship("moved")
    got = browser.evaluate("window.__engineTestKeys")
    steps = recorded_keys(browser.evaluate("window.korvanth.recording()"), 39) - before
    if steps != got:
        raise Failure(f"the page got {got} key downs of Right, the game {steps}")
    if abs(x1 - x0 - steps * STEP_PIXELS) > STEP_PIXELS + 1 or not -STEP_PIXELS - 1 <= y1 - y0 < 0:
        raise Failure(f"{steps} steps right and one up moved the ship {x1 - x0},{y1 - y0} px, "
                      f"not {steps * STEP_PIXELS:.0f},{-STEP_PIXELS:.0f}")
    run.say(f"moved: Right held 1 s, {got} key downs, the ship {x1 - x0} px right ({steps} steps), "
            f"Up {y0 - y1} px up")

    run.see("shots", "shots", again=lambda: browser.press("Space"))
    browser.press("Enter")
    run.see("hyperspace", "hyperspace")
    browser.press("Enter")
    run.see("white-dots", "hyperspace-off")
    browser.press("Escape")
    place = run.see("abort-button", "pause")
    x, y = (int(v) for v in place.split())
    browser.click(x, y)
    run.expect(f"{shown_js('aborted')} && document.getElementById('ended-how').textContent === 'Mission aborted.'",
               SIGHT_S, "a click on Abort Mission does not show the end screen saying \"Mission aborted.\"")
    run.say("aborted: the end screen says \"Mission aborted.\"")

    # The end screen: the recording saved, and a link to watch it.
    recording = browser.evaluate("window.korvanth.recording()")
    final = browser.evaluate("window.korvanth.finalState()")
    if not isinstance(recording, str) or not recording.startswith("display ") or not recording.endswith("dump\n"):
        raise Failure(f"window.korvanth.recording() is not a whole recording: {str(recording)[:120]!r}")
    if not isinstance(final, str) or "\n" in final:
        raise Failure(f"window.korvanth.finalState() is not one line: {final!r}")
    browser.click(*centre_of(browser, "save"))
    name, data = saved_recording(run.downloads, SIGHT_S)
    if data != recording.encode():
        raise Failure(f"the saved {name} ({len(data)} bytes) is not window.korvanth.recording() "
                      f"({len(recording)} bytes)")
    kept = os.path.join(run.out, "page-keys.replay")
    with open(kept, "w") as f:
        f.write(recording)
    with open(kept + ".final.json", "w") as f:
        f.write(final + "\n")
    replayed = subprocess.run([native_replay, kept], capture_output=True, text=True)
    last = (replayed.stdout.splitlines() or [""])[-1]
    if replayed.returncode != 0 or json.loads(last or "null") != json.loads(final):
        raise Failure(f"the native replay tool ends {name} with status {replayed.returncode} on {last[:120]!r}, "
                      f"not the page's final state {final[:120]!r}")
    run.expect(f"{shown_js('share')} && document.getElementById('link').href.includes('#watch=')", SIGHT_S,
               "the end screen shows no link to watch the game")
    link = browser.evaluate("document.getElementById('link').href")
    run.say(f"end screen: saved {name}, {recording.count(chr(10))} lines, the same bytes as "
            f"window.korvanth.recording(); the native replay tool ends on its final state; a link of "
            f"{len(link)} characters")
    return recording, final, link


def watch_link(run, link, final, recording):
    """The link opened afresh and watched to the game's final state."""
    browser = run.browser
    start_screen(run, link, "link-start")
    run.expect(f"{shown_js('linked')} && {shown_js('watch')}", SIGHT_S, "the link's page offers no Watch")
    browser.click(*centre_of(browser, "watch"))
    waits = sum(int(line.split()[1]) for line in recording.splitlines() if line.startswith("wait "))
    run.expect(f"!{shown_js('start')}", START_S, "a click on Watch shows nothing of the game")
    run.see("status-panel", "watching")
    ended = (f"{shown_js('aborted')} && document.getElementById('ended-how').textContent === 'End of the recording.'")
    seconds = START_S + 2 * waits / 1000
    if not browser.wait_for(f"({ended}) || {shown_js('failed')}", seconds * PATIENCE):
        raise Failure(f"the watched link did not end in {seconds * PATIENCE:.0f} s (the game lasted {waits} ms)")
    problem = run.problems()
    if problem:
        raise Failure(f"watching the link: {problem}")
    watched = browser.evaluate("window.korvanth.finalState()")
    if watched is None or json.loads(watched) != json.loads(final):
        raise Failure(f"the watched link ends on {str(watched)[:160]!r}, not the game's {final[:160]!r}")
    run.say(f"link: opened in a fresh browser and watched ({waits} ms of game) to the game's final state")


def run_engine(engine, site, args, display):
    out = os.path.join(args.out, engine)
    os.makedirs(out, exist_ok=True)
    run = EngineRun(engine, args.probe, out)
    server, url = serve(site)
    try:
        run.downloads = tempfile.mkdtemp(prefix=f"korvanth-{engine}-")
        with open_engine(engine, run.downloads, display) as browser:
            run.browser = browser
            recording, final, link = play(run, url + "index.html", args.replay)
        with open_engine(engine, tempfile.mkdtemp(prefix=f"korvanth-{engine}-"), display) as browser:
            run.browser = browser
            watch_link(run, link, final, recording)
        run.say(f"passed in {time.monotonic() - run.started:.0f} s")
        return 0
    except (Failure, EngineError) as e:
        print(f"[{engine} {time.monotonic() - run.started:5.1f}s] FAIL: {e}", file=sys.stderr)
        print(f"screenshots: {out}", file=sys.stderr)
        return 1
    finally:
        server.shutdown()
        shutil.rmtree(run.downloads, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--probe", required=True)
    parser.add_argument("--replay", required=True, help="the native korvanth-replay")
    parser.add_argument("--engine", action="append", choices=ENGINES)
    parser.add_argument("--out")
    args = parser.parse_args()
    for path in (args.probe, args.replay):
        if not os.access(path, os.X_OK):
            parser.error(f"{path} is not a program")
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        parser.error(f"{args.site} holds no index.html")
    args.out = args.out or os.path.join(os.path.dirname(os.path.abspath(args.probe)), "engine-screens")
    engines = args.engine or list(ENGINES)
    # Ended from outside: the browsers and the display end with the test.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    display = VirtualDisplay(WIDTH, HEIGHT + 200) if "webkit" in engines else None
    try:
        status = 0
        for engine in engines:
            status = max(status, run_engine(engine, os.path.abspath(args.site), args, display and display.display))
        return status
    finally:
        if display:
            display.stop()


if __name__ == "__main__":
    sys.exit(main())
