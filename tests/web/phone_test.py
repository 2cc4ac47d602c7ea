#!/usr/bin/python3
"""The game's web page on a phone, in headless Chromium's phone emulation,
played with fingers as a person with only a touch screen plays it, each step
judged on a screenshot of the game by korvanth-screen-probe; then the page
with a mouse, with a gamepad, installed and offline.

    phone_test.py SITE_DIR --probe PATH/korvanth-screen-probe [--out DIR]

SITE_DIR is the built site (index.html and what it names). The phone is
390 x 844 CSS pixels at a device scale of 3, touch on, in portrait and in
landscape. Screenshots stay in DIR (default: screens-phone/ beside the
probe); portrait.png and landscape.png there show the page as a phone does.
Prints one line per step; exit status 0 when every step passed, 1 when one
failed, 2 on a bad call.
"""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser_test import Failure, Run, controls_said, visible  # noqa: E402
from cdp import PATIENCE, CdpError, Chromium, Page  # noqa: E402
from kept_games import centre, keep_game, rect_of  # noqa: E402
from serve import serve  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
PHONE = (390, 844, 3)
CONTROLS = ("touch-stick", "touch-fire", "touch-hyperspace", "touch-pause")
# A held control repeats as a held gamepad button: after half a second,
# then thirty times a second; each key moves the ship 200 twips.
REPEAT_DELAY_MS, REPEATS_A_SECOND, STEP_PIXELS = 500, 30, 200 / 15

# A gamepad the test holds: navigator.getGamepads gives it once plugged in,
# and gamepadconnected announces it, as a browser does.
SCRIPTED_GAMEPAD = """
(() => {
  const pad = { id: "Scripted pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                timestamp: 1, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  let plugged = false;
  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true, value() { return [plugged ? pad : null, null, null, null]; } });
  window.__testPad = {
    plug() {
      plugged = true;
      const e = new Event("gamepadconnected");
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    button(i, down) {
      pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp++;
    },
  };
})();
"""
PAD_A, PAD_BACK, PAD_START, PAD_RIGHT = 0, 8, 9, 15

# When the page got each touch, on its own clock: how long a control was
# really held, whatever the DevTools connection's delays.
TOUCH_CLOCK = """
(() => {
  window.__touches = [];
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    addEventListener(type, (e) => {
      for (const t of e.changedTouches) __touches.push([type, t.identifier, e.timeStamp]);
    }, true);
})();
"""


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def expected_steps(held_ms):
    """Keys a control held `held_ms` ms on the game's clock gives: the press,
    then the repeats (a repeat due at 533.33 ms is at 533 on that clock)."""
    if held_ms < REPEAT_DELAY_MS:
        return 1
    return 1 + (held_ms - REPEAT_DELAY_MS + 1) * REPEATS_A_SECOND // 1000 + 1


def recording_length(page):
    return len(page.evaluate("window.korvanth.recording()"))


def keys_on_game_clock(page, since, key_code):
    """The times (ms on the game's clock, from the first) of the keys
    `key_code` the game got since the recording was `since` characters long,
    by the recording's own waits: how long a control was held as the game
    saw it, whatever the machine's load did to the test's own clock."""
    t, times = 0, []
    for line in page.evaluate("window.korvanth.recording()")[since:].splitlines():
        word, _, value = line.partition(" ")
        if word == "wait":
            t += int(value)
        elif word == "key" and int(value) == key_code:
            times.append(t)
    return [t - times[0] for t in times]


def check_held_pace(what, times, moved):
    """A control held gives its key at once, then repeats it after half a
    second and every 1/30 s (on the game's clock: give or take one, a stall
    squeezes them), and each key moves the ship a step of 200 twips: `moved`
    logical px (read to a pixel). Returns a line to print."""
    held_ms = times[-1] if times else 0
    steps = len(times)
    paced = expected_steps(held_ms)
    if steps < 2 or abs(steps - paced) > 1:
        raise Failure(f"{what}: the game got {steps} keys over {held_ms} ms of its clock, not the {paced} "
                      "of a held control (the press, then repeats after 500 ms and every 1/30 s)")
    if abs(moved - steps * STEP_PIXELS) > STEP_PIXELS + 1:
        raise Failure(f"{what}: {steps} keys moved the ship {moved} px, not {steps} steps "
                      f"({steps * STEP_PIXELS:.0f} px)")
    return f"{what}: held {held_ms} ms on the game's clock, {steps} keys moved the ship {moved} px"


class Fingers:
    """Touches on the page through Input.dispatchTouchEvent: a touchStart
    names the new finger, a touchMove the ones that moved, a touchEnd the
    ones lifted; a touchCancel takes all."""

    def __init__(self, page):
        self.page = page
        self.down = {}

    def _send(self, kind, ids):
        points = [{"x": self.down[i][0], "y": self.down[i][1], "id": i, "radiusX": 10, "radiusY": 10, "force": 1}
                  for i in ids]
        self.page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def press(self, finger, x, y):
        self.down[finger] = (x, y)
        self._send("touchStart", [finger])

    def move(self, finger, x, y):
        self.down[finger] = (x, y)
        self._send("touchMove", [finger])

    def lift(self, finger):
        self._send("touchEnd", [finger])
        del self.down[finger]

    def cancel(self):
        self.page.send("Input.dispatchTouchEvent", {"type": "touchCancel", "touchPoints": []})
        self.down.clear()

    def tap(self, x, y, finger=9):
        self.press(finger, x, y)
        self.page.pump(0.05)
        self.lift(finger)


class PhoneRun(Run):
    """Screenshots of the game alone (the canvas, as much of it as the
    viewport shows), as the probe expects a screen with the game on it."""

    def shot(self, name):
        r = self.page.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                               " const x = Math.max(0, r.x), y = Math.max(0, r.y);"
                               " return [x, y, Math.min(innerWidth, r.right) - x, Math.min(innerHeight, r.bottom) - y];"
                               " })()")
        data = self.page.send("Page.captureScreenshot", {
            "format": "png", "clip": {"x": r[0], "y": r[1], "width": r[2], "height": r[3], "scale": 1}})["data"]
        path = os.path.join(self.out, name + ".png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def page_shot(self, name):
        return Run.shot(self, name)

    def ship(self, name):
        """The ship's hull corner (logical pixels); a hit's flash may hide it: look again."""
        for _ in range(5):
            try:
                _, place = self.see("ship", name, 1)
                return tuple(map(int, place.split()))
            except Failure:
                continue
        raise Failure(f"no ship on {name}.png")

    def no_shots(self, name, seconds=1):
        """No pair of shots above the ship: what Fire let go of looks like once
        its last shots have flown off. They are looked for again for a while:
        on a busy machine the game's clock may lag the test's."""
        deadline = time.monotonic() + seconds * PATIENCE
        while True:
            result = subprocess.run([self.probe, "shots", self.shot(name)], capture_output=True, text=True)
            said = result.stdout.splitlines()[0] if result.stdout else result.stderr.strip()
            if said.startswith("0 pairs"):
                return said
            if time.monotonic() > deadline:
                if said.startswith("no shots without a ship"):
                    raise Failure(f"no ship to look for shots above on {name}.png")
                raise Failure(f"shots still fly on {name}.png: {said}")
            self.page.pump(0.1)


def open_tab(browser, width, height, scale, touch, scripts=()):
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    page = Page(browser, session)
    page.target = target
    set_phone(page, width, height, scale, touch)
    for script in scripts:
        page.add_script(script)
    return page


def set_phone(page, width, height, scale, touch):
    portrait = height > width
    page.send("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch,
        "screenWidth": width, "screenHeight": height,
        "screenOrientation": {"type": "portraitPrimary" if portrait else "landscapePrimary",
                              "angle": 0 if portrait else 90}})
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5 if touch else 1})


def start(run, page, url, help_says=None):
    """Opens the page and starts the game from its start screen, with a tap
    on a touch screen and a click with a mouse; `help_says`: a word the
    start screen's help line must hold."""
    page.navigate(url)
    if not page.wait_for("window.korvanth.status === 'ready'", 30):
        raise Failure(f"no start screen 30 s after the load; errors: {page.errors}")
    help_text = page.evaluate("document.getElementById('help').textContent")
    if help_says and help_says not in " ".join(help_text.split()):
        raise Failure(f"the help line says {help_text!r}, without {help_says!r}")
    x, y = centre(rect_of(page, "play"))
    if page.evaluate("navigator.maxTouchPoints > 1"):
        Fingers(page).tap(x, y)
    else:
        page.click(x, y)
    if not page.wait_for("window.korvanth.status === 'running'", 30):
        raise Failure(f"the game is not running 30 s after the start screen's Play; errors: {page.errors}")
    if page.evaluate(visible("start")):
        raise Failure("the start screen still shows over the running game")


def check_layout(run, page, what):
    """The game whole on the page, the controls for thumbs beside or under it."""
    w, h = page.evaluate("[innerWidth, innerHeight]")
    canvas = rect_of(page, "canvas")
    if canvas[0] < 0 or canvas[1] < 0 or canvas[0] + canvas[2] > w + 0.5 or canvas[1] + canvas[3] > h + 0.5:
        raise Failure(f"{what}: the game {canvas} is not all on the {w}x{h} page")
    wide = page.evaluate("[document.documentElement.scrollWidth, document.documentElement.scrollHeight,"
                         " scrollX, scrollY]")
    if wide[0] > w or wide[1] > h or wide[2] or wide[3]:
        raise Failure(f"{what}: the page is larger than its {w}x{h} viewport or scrolled: {wide}")
    if not page.evaluate(visible("touch-controls")):
        raise Failure(f"{what}: no touch controls on a touch screen")
    for control in CONTROLS:
        r = rect_of(page, control)
        if r[2] < 48 or r[3] < 48:
            raise Failure(f"{what}: #{control} is {r[2]}x{r[3]} CSS px, under 48")
        if r[0] < 0 or r[1] < 0 or r[0] + r[2] > w + 0.5 or r[1] + r[3] > h + 0.5:
            raise Failure(f"{what}: #{control} {r} is off the {w}x{h} page")
        if overlaps(r, canvas):
            raise Failure(f"{what}: #{control} {r} lies over the game {canvas}")
    run.say(f"{what}: the game at {[round(v) for v in canvas]} on the {w}x{h} page, the controls beside it, "
            "each at least 48 px; nothing scrolls")
    return canvas


def tap_game(run, page, fingers, x_frac=0.5, y_frac=0.5):
    c = rect_of(page, "canvas")
    fingers.tap(c[0] + c[2] * x_frac, c[1] + c[3] * y_frac)


def hold_stick(page, fingers, finger, dx, dy, seconds=None):
    """A thumb lands on the stick's zone and leans (dx, dy) CSS px; after
    `seconds` it lifts. Returns how long the page saw it lean, in seconds."""
    x, y = centre(rect_of(page, "touch-stick"))
    fingers.press(finger, x, y)
    started = time.monotonic()
    fingers.move(finger, x + dx, y + dy)
    if seconds is None:
        return None
    page.pump(seconds - (time.monotonic() - started))
    fingers.lift(finger)
    seen = page.evaluate(f"__touches.filter((t) => t[1] === {finger}).map((t) => [t[0], t[2]])")
    leaned = next(t for kind, t in seen if kind == "touchmove")
    lifted = next(t for kind, t in reversed(seen) if kind == "touchend")
    return (lifted - leaned) / 1000


def play_round(run, browser, url, width, height, name, turn=None):
    """One game on the phone held one way: start, move, fire, both at once,
    let go by sliding off and by a cancelled touch, hyperspace, pause,
    abort, play again. `turn`: the other way to turn the phone mid-battle."""
    page = open_tab(browser, width, height, PHONE[2], True, [TOUCH_CLOCK])
    run.page = page
    fingers = Fingers(page)
    try:
        start(run, page, url, controls_said("touch"))
        if page.errors:
            raise Failure(f"errors while loading: {page.errors}")
        check_layout(run, page, f"{name}: load")
        run.see("intro", f"{name}-intro", 10)

        # A tap leads into the battle, on the game or anywhere else (held
        # upright: on the stick's zone, a control): the whole formation shows.
        if name == "portrait":
            fingers.tap(*centre(rect_of(page, "touch-stick")))
        else:
            tap_game(run, page, fingers)
        run.see("formation", f"{name}-battle", 3)
        if name == "portrait":
            run.say(f"{name}: a tap on the stick's zone ended the intro")
        run.see("status-panel", f"{name}-battle", 3)
        ship_x, ship_y = run.ship(f"{name}-battle")
        run.page_shot(name)

        # The stick held right for a second: a step, then the repeats. The
        # ship ends out of the formation's line of fire, so it lives through
        # the steps after this one (held 0.7 s, it stopped under an enemy's
        # guns and was destroyed before the test was done).
        since = recording_length(page)
        held = hold_stick(page, fingers, 1, 40, 0, 1.0)
        x, y = run.ship(f"{name}-moved")
        # (The ship's place is read to a pixel: at a scale that is not whole
        # its blended edges may move the reading by one.)
        if abs(y - ship_y) > 1:
            raise Failure(f"{name}: the stick held right moved the ship {y - ship_y} px up or down")
        said = check_held_pace(f"{name}: the stick held right", keys_on_game_clock(page, since, 39), x - ship_x)
        run.say(f"{said} (the page saw it held {held:.2f} s)")

        # Fire held fires pair after pair; sliding off it lets go.
        fire = centre(rect_of(page, "touch-fire"))
        fingers.press(2, *fire)
        run.see("shots", f"{name}-fire", 3)
        fingers.move(2, fire[0] - 150, fire[1] - 150)
        page.pump(0.7)
        said = run.no_shots(f"{name}-slid-off")
        fingers.lift(2)
        run.say(f"{name}: a finger slid off Fire lets go: {said}")

        # Two thumbs: the stick up, then Fire held as well.
        x0, y0 = run.ship(f"{name}-two-before")
        hold_stick(page, fingers, 3, 0, -40)
        page.pump(0.6)
        fingers.press(4, *fire)
        run.see("shots", f"{name}-two-fingers", 3)
        # The stick still held goes on moving the ship: its repeats come half
        # a second after the press on the game's clock, which on a busy
        # machine may be well after the test's 0.6 s.
        deadline = time.monotonic() + 2 * PATIENCE
        while True:
            x1, y1 = run.ship(f"{name}-two-fingers")
            if y1 - y0 <= -2 * STEP_PIXELS and abs(x1 - x0) <= 1:
                break
            if abs(x1 - x0) > 1 or time.monotonic() > deadline:
                raise Failure(f"{name}: with two fingers the ship went {x1 - x0},{y1 - y0} px, not up")
        run.say(f"{name}: two fingers: the ship went {y1 - y0} px up and fires")

        # The browser cancels the touches: nothing stays held.
        fingers.cancel()
        page.pump(0.7)
        run.no_shots(f"{name}-cancelled")
        xa, ya = run.ship(f"{name}-cancelled")
        page.pump(0.5)
        xb, yb = run.ship(f"{name}-cancelled-later")
        if abs(xa - xb) > 1 or abs(ya - yb) > 1:
            raise Failure(f"{name}: after touchcancel the ship still moves: {xa},{ya} then {xb},{yb}")
        run.say(f"{name}: a cancelled touch lets go of the stick and Fire")

        if turn:
            turn_phone(run, page, name, turn, (xb, yb))

        fingers.tap(*centre(rect_of(page, "touch-hyperspace")))
        run.see("hyperspace", f"{name}-hyperspace", 3)
        fingers.tap(*centre(rect_of(page, "touch-hyperspace")))
        run.see("white-dots", f"{name}-hyperspace-off", 3)

        if name == "portrait":
            # FIRE held a while longer, as a player holds it: the recording
            # grows by its repeats.
            fingers.press(5, *fire)
            page.pump(1.5)
            fingers.lift(5)
        if page.evaluate(visible("touch-abort")):
            raise Failure(f"{name}: the touch controls offer Abort Mission before the pause")
        fingers.tap(*centre(rect_of(page, "touch-pause")))
        _, place = run.see("abort-button", f"{name}-pause", 3)
        run.expect(visible("touch-abort"), 2, f"{name}: paused, the touch controls offer no Abort Mission")
        abort = rect_of(page, "touch-abort")
        if abort[3] < 48:
            raise Failure(f"{name}: the touch controls' Abort Mission is {abort[3]} CSS px high, under 48")
        if name == "portrait":
            # The touch controls' own button clicks the game's.
            fingers.tap(*centre(abort))
        else:
            bx, by = map(int, place.split())
            # The shot is the canvas at the device's pixels: back to CSS pixels.
            c = rect_of(page, "canvas")
            ratio = page.evaluate("devicePixelRatio")
            fingers.tap(max(0, c[0]) + bx / ratio, max(0, c[1]) + by / ratio)
        run.expect("window.korvanth.status === 'ended'", 5, f"{name}: a tap on Abort Mission did not end the game")
        run.expect(f"{visible('aborted')} && !{visible('touch-controls')}", 2,
                   f"{name}: no #aborted message, or the touch controls still show, after Abort Mission")
        run.page_shot(f"{name}-aborted")
        whose = "the touch controls' own" if name == "portrait" else "the game's"
        run.say(f"{name}: paused, the touch controls offer Abort Mission ({abort[2]:.0f}x{abort[3]:.0f} CSS px); "
                f"a tap on {whose} ends the game; the page says so")
        if name == "portrait":
            # A game played by touch alone is kept as any other, and is long.
            recording, _, _ = keep_game(run, browser, page, fingers.tap, "phone-touch", Failure)
            if recording.count("\n") < 100:
                raise Failure(f"the touch game's recording has {recording.count(chr(10))} lines, under 100")

        fingers.tap(*centre(rect_of(page, "again")))
        run.expect("window.korvanth.status === 'running'", 30, f"{name}: a tap on Play again starts no game")
        run.see("intro", f"{name}-again", 10)
        check_layout(run, page, f"{name}: again")
        if page.errors:
            raise Failure(f"{name}: errors: {page.errors}")
    finally:
        browser.send("Target.closeTarget", {"targetId": page.target})


def turn_phone(run, page, name, turn, ship):
    """Turns the phone mid-battle and back: the same game goes on, laid out
    anew, the whole battle in view."""
    width, height = turn
    back = page.evaluate("[innerWidth, innerHeight]")
    page.evaluate("window.__sameGame = true")
    for (w, h), label in (((width, height), "turned"), ((back[0], back[1]), "turned back")):
        frames = page.evaluate("window.korvanth.frames")
        set_phone(page, w, h, PHONE[2], True)
        page.pump(0.5)
        if not page.evaluate("window.__sameGame === true && window.korvanth.status === 'running'"):
            raise Failure(f"{name}: turning the phone reloaded or stopped the game")
        if page.evaluate("window.korvanth.frames") <= frames:
            raise Failure(f"{name}: no frames after turning the phone")
        check_layout(run, page, f"{name}: {label} to {w}x{h}")
        run.see("status-panel", f"{name}-{label.replace(' ', '-')}", 3)
        x, y = run.ship(f"{name}-{label.replace(' ', '-')}")
        if (x, y) != ship:
            raise Failure(f"{name}: the ship is at {x},{y} after turning the phone, not {ship}")
        if label == "turned":
            run.page_shot(f"{name}-turned")


def check_desktop(run, browser, url):
    """A mouse and a keyboard never see the touch controls."""
    page = open_tab(browser, 1920, 1080, 1, False)
    run.page = page
    try:
        start(run, page, url, controls_said("keys"))
        page.click(960, 540)
        run.see("status-panel", "desktop-battle", 5)
        page.press("ArrowLeft")
        page.press("Space")
        page.click(1800, 1000)
        page.pump(0.3)
        if page.evaluate(visible("touch-controls")):
            raise Failure("the touch controls show on a desktop with a mouse")
        run.say("desktop: with a mouse and keys, no touch controls; the help line gives the keys")
    finally:
        browser.send("Target.closeTarget", {"targetId": page.target})


def check_gamepad(run, browser, url):
    """The browser's Gamepad API reaches the game as the window's gamepads do."""
    page = open_tab(browser, 1920, 1080, 1, False, [SCRIPTED_GAMEPAD])
    run.page = page
    try:
        start(run, page, url)
        page.click(960, 540)
        run.see("status-panel", "pad-battle", 5)
        x0, y0 = run.ship("pad-battle")
        page.evaluate("__testPad.plug()")
        page.pump(0.3)
        since = recording_length(page)
        started = time.monotonic()
        page.evaluate(f"__testPad.button({PAD_RIGHT}, true)")
        page.pump(1.0 - (time.monotonic() - started))
        page.evaluate(f"__testPad.button({PAD_RIGHT}, false)")
        x1, y1 = run.ship("pad-moved")
        if y1 != y0:
            raise Failure(f"the D-pad held right moved the ship {y1 - y0} px up or down")
        said = check_held_pace("gamepad: the D-pad held right", keys_on_game_clock(page, since, 39), x1 - x0)
        page.evaluate(f"__testPad.button({PAD_A}, true)")
        run.see("shots", "pad-fire", 3)
        page.evaluate(f"__testPad.button({PAD_A}, false)")
        page.evaluate(f"__testPad.button({PAD_START}, true)")
        page.pump(0.1)
        page.evaluate(f"__testPad.button({PAD_START}, false)")
        run.see("abort-button", "pad-pause", 3)
        page.evaluate(f"__testPad.button({PAD_BACK}, true)")
        run.expect("window.korvanth.status === 'ended'", 5, "the gamepad's Back did not abort the paused game")
        run.say(f"{said}; A fires, Start pauses, Back aborts")
        if page.errors:
            raise Failure(f"gamepad: errors: {page.errors}")
    finally:
        browser.send("Target.closeTarget", {"targetId": page.target})


def new_build(site, into):
    """The site as a later build would make it: one of the page's files
    changed (it marks the page), so its address changes."""
    web = os.path.join(into, "web")
    shutil.copytree(os.path.join(ROOT, "game", "web"), web)
    for described in ("controls.txt", "controls.cmake"):  # the help on the controls, beside web/
        shutil.copyfile(os.path.join(ROOT, "game", described), os.path.join(into, described))
    with open(os.path.join(web, "touch-controls.js"), "a") as f:
        f.write("\nwindow.__newBuild = true;\n")
    out = os.path.join(into, "site")
    subprocess.run(["cmake", f"-DWEB={web}", f"-DBUILT={site}", f"-DSITE={out}", "-P",
                    os.path.join(ROOT, "game", "site.cmake")], check=True, capture_output=True)
    return out


def check_install_and_offline(run, browser, site):
    """Installable; after one visit it opens and plays with no network; a new
    build shows at the next visit and its worker drops the old files."""
    work = tempfile.mkdtemp(prefix="korvanth-phone-")
    server, url = serve(site)
    page = open_tab(browser, *PHONE, True)
    run.page = page
    try:
        start(run, page, url)
        manifest = page.send("Page.getAppManifest")
        if manifest.get("errors") or not manifest.get("data"):
            raise Failure(f"the manifest does not parse: {manifest.get('errors')} ({manifest.get('url')})")
        errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
        if errors:
            raise Failure(f"not installable: {errors}")
        if not page.wait_for("navigator.serviceWorker.controller !== null", 15):
            raise Failure("no service worker took the page within 15 s")
        run.say(f"install: the manifest parses ({manifest['url'].rsplit('/', 1)[-1]}), no installability errors, "
                "a service worker keeps the page")

        # No network at all: the server gone, and the page offline.
        port = server.server_address[1]
        server.shutdown()
        server.server_close()
        page.send("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        start(run, page, url)
        tap_game(run, page, Fingers(page))
        run.see("status-panel", "offline-battle", 5)
        run.ship("offline-battle")
        run.say("offline: after one visit, with no network, a reload starts the game and it plays")

        # Back online with a new build where the old one was: the next visit
        # runs it, and its worker keeps only its own files.
        page.send("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        server, _ = serve(new_build(site, work), port)
        start(run, page, url)
        if not page.evaluate("window.__newBuild === true"):
            raise Failure("after a new build, the next visit still runs the old files")
        version = page.evaluate("fetch('service-worker.js').then((r) => r.text())"
                                ".then((t) => /VERSION = \"(\\w+)\"/.exec(t)[1])", await_promise=True)
        deadline = time.monotonic() + 15 * PATIENCE
        while (kept := page.evaluate("caches.keys()", await_promise=True)) != [f"korvanth-{version}"]:
            if time.monotonic() > deadline:
                raise Failure(f"the caches are {kept}, not only the new build's korvanth-{version}")
            page.pump(0.2)
        run.say("install: a new build runs at the next visit; its worker keeps only its own files")
    finally:
        browser.send("Target.closeTarget", {"targetId": page.target})
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--probe", required=True, help="path to korvanth-screen-probe")
    parser.add_argument("--out", help="where the screenshots stay")
    args = parser.parse_args()
    site = os.path.abspath(args.site_dir)
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"phone_test.py: no index.html in {args.site_dir}", file=sys.stderr)
        return 2
    probe = os.path.abspath(args.probe)
    if not os.access(probe, os.X_OK):
        print(f"phone_test.py: {probe} is not built", file=sys.stderr)
        return 2
    out = os.path.abspath(args.out or os.path.join(os.path.dirname(probe), "screens-phone"))
    os.makedirs(out, exist_ok=True)

    server, url = serve(site)
    run = PhoneRun(probe, out)
    run.say(f"serving {args.site_dir} at {url}")
    try:
        with Chromium(log_path=os.path.join(out, "chromium.log")) as browser:
            width, height, _ = PHONE
            play_round(run, browser, url, width, height, "portrait")
            play_round(run, browser, url, height, width, "landscape", turn=(width, height))
            check_desktop(run, browser, url)
            check_gamepad(run, browser, url)
            check_install_and_offline(run, browser, site)
    except (Failure, CdpError, subprocess.CalledProcessError) as e:
        return run.failed(e)
    finally:
        server.shutdown()
    run.say("phone: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
