"""Firefox and WebKitGTK driven through their own remote protocols, behind
one small interface, for playing the game's page in engines other than
Chromium's:

- Firefox ESR (`firefox-esr`) through WebDriver BiDi, on the websocket it
  opens with --remote-debugging-port;
- WebKitGTK through `WebKitWebDriver` (Debian's webkit2gtk-driver), which
  speaks W3C WebDriver over HTTP and runs WebKitGTK's MiniBrowser on an X
  display (an Xvfb of the run's own).

    with open_engine("firefox", downloads=folder) as browser:
        browser.set_viewport(1920, 1080)
        browser.navigate("http://127.0.0.1:8000/")
        browser.press("Enter")
        browser.screenshot("shot.png")

Needs only Debian's Python and python3-websocket. Every process started
here ends with the `with` block, killed if it does not end in time.
"""
import base64
import glob
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import websocket

FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
ENGINES = ("firefox", "webkit")

# The WebDriver names of the keys the game takes.
KEYS = {"Enter": "\ue007", "Escape": "\ue00c", "Space": " ", "ArrowLeft": "\ue012", "ArrowUp": "\ue013",
        "ArrowRight": "\ue014", "ArrowDown": "\ue015"}
# A held key repeats as a desktop repeats it: after half a second, then
# thirty times a second.
REPEAT_DELAY_MS, REPEAT_INTERVAL_MS = 500, 33

# A profile that reaches for nothing on the network and saves downloads
# into the folder given, without asking.
FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.start_downloads_in_tmp_dir": False,
}


class EngineError(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop_process(proc, seconds=10):
    """Ends a process started here (in its own session, with its children)."""
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(seconds)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


def key_actions(steps):
    """A key source's actions: ("down", name), ("up", name) or ("pause", ms)."""
    actions = []
    for what, value in steps:
        if what == "pause":
            actions.append({"type": "pause", "duration": int(value)})
        else:
            actions.append({"type": "keyDown" if what == "down" else "keyUp", "value": KEYS[value]})
    return [{"type": "key", "id": "keyboard", "actions": actions}]


def held_key_steps(name, seconds, repeats=True):
    """A key held `seconds`: its press, its repeats at a desktop's pace
    (another key down of a key held is a repeat), its release. Without
    `repeats`, the key is let go before each repeat: pressed again instead."""
    total = int(seconds * 1000)
    again = [("down", name)] if repeats else [("up", name), ("down", name)]
    steps, held = [("down", name)], 0
    if total >= REPEAT_DELAY_MS:
        steps += [("pause", REPEAT_DELAY_MS)] + again
        held = REPEAT_DELAY_MS
        while held + REPEAT_INTERVAL_MS <= total:
            steps += [("pause", REPEAT_INTERVAL_MS)] + again
            held += REPEAT_INTERVAL_MS
    return steps + [("pause", total - held), ("up", name)]


def click_actions(x, y):
    return [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
        {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 50},
        {"type": "pointerUp", "button": 0}]}]


class Engine:
    """What the tests ask of a browser; each engine's class does it its way."""

    name = ""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (a promise's, once settled)."""
        raise NotImplementedError

    def perform(self, actions):
        raise NotImplementedError

    def wait_for(self, expression, timeout, interval=0.1):
        """Evaluates until the value is truthy; the last value (falsy on timeout)."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() >= deadline:
                return value
            time.sleep(interval)

    def press(self, name):
        self.perform(key_actions([("down", name), ("pause", 30), ("up", name)]))

    def hold(self, name, seconds):
        self.perform(key_actions(held_key_steps(name, seconds)))

    def click(self, x, y):
        self.perform(click_actions(x, y))

    def stop(self):
        raise NotImplementedError


class Firefox(Engine):
    """Firefox ESR, headless, through WebDriver BiDi."""

    name = "Firefox"

    def __init__(self, downloads, timeout=60):
        self.proc = None
        self.ws = None
        self.next_id = 0
        self.profile = tempfile.mkdtemp(prefix="korvanth-firefox-")
        try:
            prefs = dict(FIREFOX_PREFS, **{"browser.download.dir": downloads})
            with open(os.path.join(self.profile, "user.js"), "w") as f:
                for name, value in prefs.items():
                    f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
            self.log_path = os.path.join(self.profile, "firefox.log")
            with open(self.log_path, "w") as log:
                self.proc = subprocess.Popen(
                    [FIREFOX, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port", "0",
                     "about:blank"], stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                    start_new_session=True, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
            url = self._listening(timeout)
            # Firefox refuses a websocket that names an origin.
            self.ws = websocket.create_connection(url + "/session", timeout=timeout, suppress_origin=True)
            self.send("session.new", {"capabilities": {}}, timeout)
            self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
        except BaseException:
            self.stop()
            raise

    def _listening(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise EngineError(f"firefox ended at start with status {self.proc.returncode}: {self._log_tail()}")
            with open(self.log_path) as f:
                for line in f:
                    if line.startswith("WebDriver BiDi listening on "):
                        return line.split()[-1]
            time.sleep(0.2)
        raise EngineError(f"firefox opened no WebDriver BiDi socket in {timeout} s: {self._log_tail()}")

    def _log_tail(self):
        try:
            with open(self.log_path) as f:
                return " / ".join(f.read().splitlines()[-5:])
        except OSError:
            return ""

    def send(self, method, params, timeout=60):
        self.next_id += 1
        self.ws.settimeout(timeout)
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            try:
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise EngineError(f"{method}: no answer from firefox in {timeout} s") from None
            if message.get("id") != self.next_id:
                continue  # an event: none is subscribed to
            if message.get("type") == "error":
                raise EngineError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def set_viewport(self, width, height):
        self.send("browsingContext.setViewport",
                  {"context": self.context, "viewport": {"width": width, "height": height}, "devicePixelRatio": 1})

    def navigate(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def evaluate(self, expression):
        result = self.send("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                               "awaitPromise": True, "resultOwnership": "none"})
        if result.get("type") == "exception":
            raise EngineError(f"the page threw: {result['exceptionDetails'].get('text')}")
        return _bidi_value(result["result"])

    def perform(self, actions):
        self.send("input.performActions", {"context": self.context, "actions": actions})

    def screenshot(self, path):
        data = self.send("browsingContext.captureScreenshot", {"context": self.context, "origin": "viewport"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def stop(self):
        if self.ws is not None:
            try:
                self.send("browser.close", {}, 10)
            except Exception:
                pass
            self.ws.close()
            self.ws = None
        stop_process(self.proc)
        self.proc = None
        shutil.rmtree(self.profile, ignore_errors=True)


def _bidi_value(remote):
    """A BiDi remote value as Python's."""
    kind, value = remote.get("type"), remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [_bidi_value(v) for v in value]
    if kind == "object":
        return {k if isinstance(k, str) else _bidi_value(k): _bidi_value(v) for k, v in value}
    if kind == "number" and isinstance(value, str):
        return float(value.replace("Infinity", "inf"))  # NaN, Infinity, -0
    return value


class VirtualDisplay:
    """An Xvfb of our own on the first free display number."""

    def __init__(self, width, height):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            stop_process(self.proc)
            raise EngineError("Xvfb started no display")
        self.display = ":" + number

    def stop(self):
        stop_process(self.proc)


class WebKit(Engine):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an X display."""

    name = "WebKitGTK"

    def __init__(self, downloads, display, timeout=120):
        self.proc = None
        self.session = None
        self.home = downloads  # the browser saves into its home folder
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        env = dict(os.environ, DISPLAY=display, HOME=downloads, XDG_DOWNLOAD_DIR=downloads)
        env.pop("WAYLAND_DISPLAY", None)
        self.log = tempfile.TemporaryFile()
        try:
            self.proc = subprocess.Popen([WEBKIT_DRIVER, f"--port={self.port}"], env=env, stdout=self.log,
                                         stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
            deadline = time.monotonic() + timeout
            while True:
                try:
                    self._call("GET", "/status", timeout=5)
                    break
                except (OSError, EngineError):
                    if self.proc.poll() is not None or time.monotonic() > deadline:
                        raise EngineError("WebKitWebDriver does not answer") from None
                    time.sleep(0.2)
            binaries = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
            if not binaries:
                raise EngineError("no WebKitGTK MiniBrowser (package libwebkit2gtk-4.1-0)")
            options = {"binary": binaries[0], "args": ["--automation"]}
            self.session = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": options, "timeouts": {"script": timeout * 1000}}}},
                timeout)["sessionId"]
        except BaseException:
            self.stop()
            raise

    def _call(self, method, path, body=None, timeout=120):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as f:
                return json.load(f)["value"]
        except urllib.error.HTTPError as e:
            try:
                value = json.load(e)["value"]
                what = f"{value.get('error')}: {value.get('message')}"
            except (ValueError, KeyError, AttributeError):
                what = str(e)
            raise EngineError(f"{method} {path}: {what}") from None

    def _session(self, method, path, body=None, timeout=120):
        return self._call(method, f"/session/{self.session}{path}", body, timeout)

    def set_viewport(self, width, height):
        # The window's own parts (its header) are above the page: the window
        # is made that much taller.
        self._session("POST", "/window/rect", {"x": 0, "y": 0, "width": width, "height": height})
        inner = self.evaluate("[innerWidth, innerHeight]")
        self._session("POST", "/window/rect", {"x": 0, "y": 0, "width": 2 * width - inner[0],
                                               "height": 2 * height - inner[1]})

    def navigate(self, url):
        self._session("POST", "/url", {"url": url})

    def evaluate(self, expression):
        return self._session("POST", "/execute/sync", {"script": f"return ({expression});", "args": []})

    def perform(self, actions):
        self._session("POST", "/actions", {"actions": actions})
        self._session("DELETE", "/actions")

    def hold(self, name, seconds):
        # WebKitWebDriver sends nothing for a key down of a key already down
        # (no repeat): the key is pressed again at a held key's pace.
        self.perform(key_actions(held_key_steps(name, seconds, repeats=False)))

    def screenshot(self, path):
        data = self._session("GET", "/screenshot")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def stop(self):
        if self.session is not None:
            try:
                self._session("DELETE", "", timeout=20)
            except (OSError, EngineError):
                pass
            self.session = None
        stop_process(self.proc)
        self.proc = None
        self.log.close()


def open_engine(name, downloads, display=None):
    """A fresh browser of the engine `name` (firefox, webkit), with a
    profile of its own that saves downloads into `downloads`."""
    if name == "firefox":
        return Firefox(downloads)
    if name == "webkit":
        return WebKit(downloads, display)
    raise ValueError(f"no engine {name!r}: {', '.join(ENGINES)}")
