"""A small client of Chromium's DevTools protocol, for driving the game's web
page in headless Chromium: start and stop the browser, open a page, send
commands and wait for their replies while the page's events are collected.

    with Chromium() as browser:
        page = browser.open_page()
        page.set_viewport(1920, 1080, 1)
        page.navigate("http://127.0.0.1:8000/")
        page.press("Enter")
        page.screenshot("shot.png")

Needs only python3-websocket. The browser always ends with the `with` block
(or at exit, or on SIGTERM), killed if it does not close in time.
"""
import atexit
import base64
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

import websocket

CHROMIUM = "/usr/bin/chromium"

# Every deadline the tests name is a quiet machine's; a wait gets PATIENCE
# times as long, so that a machine building something else beside the test
# passes too. A wait ends as soon as it is met: a passing run loses nothing.
PATIENCE = 4

# Headless as root on a machine with no network and no GPU. Without the
# background-networking flags Chromium keeps trying to reach its services.
BASE_FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--remote-debugging-port=0",
]

# key name -> (key, code, windowsVirtualKeyCode, text typed)
KEYS = {
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
    "Space": (" ", "Space", 32, " "),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "F11": ("F11", "F11", 122, ""),
    # Keys the game does not use, whose browser actions must stay.
    "F5": ("F5", "F5", 116, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "KeyR": ("r", "KeyR", 82, "r"),
    "Equal": ("=", "Equal", 187, "="),
    "Digit0": ("0", "Digit0", 48, "0"),
    "Control": ("Control", "ControlLeft", 17, ""),
    "Alt": ("Alt", "AltLeft", 18, ""),
}

# Input.dispatchKeyEvent's modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8

# A desktop's key repeat: the first repeat after half a second, then 30 a second.
REPEAT_DELAY = 0.5
REPEAT_INTERVAL = 1 / 30


class CdpError(Exception):
    pass


def _children_of():
    """Parent pid -> child pids, for every process now running."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name in parentheses may hold spaces; fields follow the last ')'.
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    return children


def _descendants(pid):
    children = _children_of()
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def _process_type(pid):
    """Chromium's --type= of a process ('' for the browser itself), or None."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            # Helpers rewrite their command line as one string with spaces.
            args = f.read().replace(b"\0", b" ").split()
    except OSError:
        return None
    for arg in args:
        if arg.startswith(b"--type="):
            return arg[len(b"--type="):].decode()
    return ""


def _cpu_seconds(pid):
    """utime + stime of one process, in seconds (0 once it is gone)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return 0.0
    fields = stat[stat.rindex(")") + 2:].split()
    # Fields 14 and 15 of stat(5), counted from the state (field 3) here.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Chromium:
    """One headless Chromium with a new empty profile, and its DevTools socket."""

    def __init__(self, extra_flags=(), log_path=None):
        self.extra_flags = list(extra_flags)
        self.log_path = log_path
        self.proc = None
        self.profile = None
        self.ws = None
        self._next_id = 0
        self._events = []  # (sessionId, method, params), the most recent ones
        self._dropped = 0  # events older than those in _events
        self._listeners = []  # callables(sessionId, method, params)

    # -- life time ---------------------------------------------------------

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self, timeout=30):
        self.profile = tempfile.mkdtemp(prefix="korvanth-chromium-")
        log = open(self.log_path, "wb") if self.log_path else subprocess.DEVNULL
        args = [CHROMIUM, *BASE_FLAGS, f"--user-data-dir={self.profile}", *self.extra_flags, "about:blank"]
        # A session of its own, so the browser and all its helpers are one group to end.
        # Its crash reporter keeps its files under the profile too, not in ~/.config.
        env = dict(os.environ, XDG_CONFIG_HOME=self.profile, XDG_CACHE_HOME=self.profile)
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env,
                                     start_new_session=True)
        if log is not subprocess.DEVNULL:
            log.close()
        atexit.register(self.stop)
        _end_on_sigterm()
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        lines = []
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise CdpError(f"chromium ended at start with status {self.proc.returncode}")
            try:
                with open(port_file) as f:
                    lines = f.read().split()
            except OSError:
                pass
            if len(lines) >= 2:
                break
            time.sleep(0.05)
        else:
            self.stop()
            raise CdpError("chromium did not open its DevTools port")
        url = f"ws://127.0.0.1:{lines[0]}{lines[1]}"
        # No Origin header: Chromium refuses DevTools connections from web origins.
        self.ws = websocket.create_connection(url, timeout=timeout, suppress_origin=True)

    def stop(self):
        if self.proc is None:
            return
        proc, self.proc = self.proc, None
        helpers = _descendants(proc.pid)
        if self.ws is not None and proc.poll() is None:
            try:
                self._send_raw({"id": self._new_id(), "method": "Browser.close"})
            except Exception:
                pass
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        # Whatever is left of the browser's own group and helpers, by id.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except OSError:
            pass
        for pid in helpers:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        if self.ws is not None:
            try:
                self.ws.close()
            except Exception:
                pass
            self.ws = None
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None

    # -- messages ----------------------------------------------------------

    def _new_id(self):
        self._next_id += 1
        return self._next_id

    def _send_raw(self, message):
        self.ws.send(json.dumps(message))

    def _receive(self, deadline):
        """One message, or None when the deadline passes first."""
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        self.ws.settimeout(left)
        try:
            raw = self.ws.recv()
        except websocket.WebSocketTimeoutException:
            return None
        except (websocket.WebSocketConnectionClosedException, ConnectionError) as e:
            raise CdpError(f"the browser closed its DevTools connection (did it crash?): {e}") from e
        return json.loads(raw)

    def _take_event(self, message):
        event = (message.get("sessionId"), message["method"], message.get("params", {}))
        for listener in self._listeners:
            listener(*event)
        self._events.append(event)
        if len(self._events) > 4000:  # keep the recent ones for wait_event
            self._dropped += 2000
            del self._events[:2000]

    def send(self, method, params=None, session_id=None, timeout=30):
        """Sends a command and returns its result; events meanwhile are collected."""
        message = {"id": self._new_id(), "method": method, "params": params or {}}
        if session_id:
            message["sessionId"] = session_id
        self._send_raw(message)
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline)
            if reply is None:
                raise CdpError(f"{method}: no reply within {timeout} s")
            if "method" in reply:
                self._take_event(reply)
            elif reply.get("id") == message["id"]:
                if "error" in reply:
                    raise CdpError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})

    def wait_event(self, method, session_id=None, match=None, timeout=30, since=0):
        """The params of the first event `method` (of the session, passing
        `match`) among those after position `since` of the collected events
        or arriving within `timeout` seconds; None if none came."""
        def fits(event):
            sid, name, params = event
            return name == method and (session_id is None or sid == session_id) and (match is None or match(params))

        for event in self._events[max(0, since - self._dropped):]:
            if fits(event):
                return event[2]
        deadline = time.monotonic() + timeout
        while True:
            message = self._receive(deadline)
            if message is None:
                return None
            if "method" in message:
                self._take_event(message)
                if fits(self._events[-1]):
                    return self._events[-1][2]

    def pump(self, seconds):
        """Collects events for a while; the way to let time pass."""
        deadline = time.monotonic() + seconds
        while self._receive_into_events(deadline):
            pass

    def _receive_into_events(self, deadline):
        message = self._receive(deadline)
        if message is None:
            return False
        if "method" in message:
            self._take_event(message)
        return True

    def event_mark(self):
        """A place in the stream of events, for wait_event's `since`."""
        return self._dropped + len(self._events)

    # -- pages and processes -----------------------------------------------

    def open_page(self):
        """The browser's first tab, attached and with its events on."""
        targets = self.send("Target.getTargets")["targetInfos"]
        pages = [t for t in targets if t["type"] == "page"]
        if pages:
            target_id = pages[0]["targetId"]
        else:
            target_id = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target_id, "flatten": True})["sessionId"]
        return Page(self, session)

    def processes(self):
        """(pid, type) of the browser and each of its helper processes."""
        pids = [self.proc.pid] + _descendants(self.proc.pid)
        return [(pid, t) for pid in pids if (t := _process_type(pid)) is not None]

    def cpu_seconds_by_type(self, types=("renderer", "gpu-process")):
        """CPU time so far of the helper processes of each type."""
        totals = dict.fromkeys(types, 0.0)
        for pid, kind in self.processes():
            if kind in totals:
                totals[kind] += _cpu_seconds(pid)
        return totals

    def page_cpu_seconds(self):
        """CPU time so far of the renderer and GPU processes: the page's work and its drawing."""
        return sum(self.cpu_seconds_by_type().values())


def _exit_on_signal(signum, _frame):
    raise SystemExit(128 + signum)


def _end_on_sigterm():
    # SIGTERM ends the script through SystemExit, so `with` blocks and atexit run.
    if signal.getsignal(signal.SIGTERM) == signal.SIG_DFL:
        signal.signal(signal.SIGTERM, _exit_on_signal)


class Page:
    """One tab: commands to it, and what it said and asked for."""

    def __init__(self, browser, session_id):
        self.browser = browser
        self.session = session_id
        self.errors = []  # console errors and uncaught exceptions, as text
        self.requests = []  # every URL the page asked for
        self._held = {}  # key name -> [when its next repeat is due, repeats left or None]
        browser._listeners.append(self._listen)
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.send(f"{domain}.enable")
        self.send("Performance.enable", {"timeDomain": "threadTicks"})

    def _listen(self, session, method, params):
        if session != self.session:
            return
        if method == "Runtime.consoleAPICalled" and params["type"] == "error":
            self.errors.append("console.error: " + " ".join(_remote_text(a) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            text = d.get("exception", {}).get("description") or d.get("text", "")
            self.errors.append(f"uncaught: {text} ({d.get('url', '')}:{d.get('lineNumber', 0) + 1})")
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            e = params["entry"]
            self.errors.append(f"log: {e['text']} {e.get('url', '')}".rstrip())
        elif method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def wait_event(self, method, match=None, timeout=30, since=0):
        return self.browser.wait_event(method, self.session, match, timeout, since)

    # -- the page ----------------------------------------------------------

    def set_viewport(self, width, height, scale=1):
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": False,
            "screenWidth": width, "screenHeight": height,
        })

    def add_script(self, source):
        """Runs `source` in every document from now on, before the page's own scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def navigate(self, url, timeout=30):
        mark = self.browser.event_mark()
        reply = self.send("Page.navigate", {"url": url})
        if reply.get("errorText"):
            raise CdpError(f"navigate {url}: {reply['errorText']}")
        if self.wait_event("Page.loadEventFired", timeout=timeout, since=mark) is None:
            raise CdpError(f"navigate {url}: no load event within {timeout} s")

    def wait_load(self, since, timeout=30):
        """Waits for a load that began after event mark `since` (a reload by the page)."""
        return self.wait_event("Page.loadEventFired", timeout=timeout, since=since) is not None

    def evaluate(self, expression, await_promise=False, timeout=30):
        reply = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": await_promise,
        }, timeout)
        if "exceptionDetails" in reply:
            d = reply["exceptionDetails"]
            raise CdpError(f"evaluate {expression!r}: {d.get('exception', {}).get('description') or d.get('text')}")
        return reply["result"].get("value")

    def wait_for(self, expression, timeout=10, interval=0.05):
        """Evaluates until the value is truthy; the last value (falsy on timeout)."""
        deadline = time.monotonic() + timeout * PATIENCE
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() >= deadline:
                return value
            self.pump(interval)

    # -- input -------------------------------------------------------------

    def key_down(self, name, auto_repeat=False, modifiers=0):
        key, code, vk, text = KEYS[name]
        params = {
            "type": "keyDown" if text and not modifiers & (CTRL | ALT | META) else "rawKeyDown", "key": key,
            "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk, "autoRepeat": auto_repeat,
            "modifiers": modifiers,
        }
        if params["type"] == "keyDown":
            params.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", params)

    def key_up(self, name, modifiers=0):
        key, code, vk, _ = KEYS[name]
        self.send("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
            "modifiers": modifiers,
        })

    def press(self, name, hold_for=0.05, modifiers=0):
        """A key pressed and let go; with modifiers (ALT, CTRL, META, SHIFT)
        held around it, their own keys pressed first and let go last."""
        held = [(bit, key) for bit, key in ((CTRL, "Control"), (ALT, "Alt")) if modifiers & bit]
        down = 0
        for bit, key in held:
            down |= bit
            self.key_down(key, modifiers=down)
        self.key_down(name, modifiers=modifiers)
        self.pump(hold_for)
        self.key_up(name, modifiers=modifiers)
        for bit, key in reversed(held):
            down &= ~bit
            self.key_up(key, modifiers=down)

    def start_holding(self, name, repeats=None):
        """Holds a key down as a desktop does: repeats after REPEAT_DELAY, then
        every REPEAT_INTERVAL (sent while the page is pumped), up to `repeats`
        of them when given."""
        self.key_down(name)
        self._held[name] = [time.monotonic() + REPEAT_DELAY, repeats]

    def stop_holding(self, name):
        if self._held.pop(name, None) is not None:
            self.key_up(name)

    def hold(self, name, repeats):
        """A key held down for exactly `repeats` repeats, then let go."""
        self.start_holding(name, repeats)
        while self._held[name][1] > 0:
            self.pump(0.01)
        self.pump(0.03)
        self.stop_holding(name)

    def pump(self, seconds):
        """Lets time pass: collects events and sends the held keys' repeats."""
        deadline = time.monotonic() + seconds
        while True:
            now = time.monotonic()
            for name, held in self._held.items():
                due, left = held
                if now < due or left == 0:
                    continue
                self.key_down(name, auto_repeat=True)
                # A late repeat comes alone, as on a busy desktop: no bursts.
                held[0] = due + REPEAT_INTERVAL if due + REPEAT_INTERVAL > now else now + REPEAT_INTERVAL
                held[1] = None if left is None else left - 1
            if now >= deadline:
                return
            wake = min([deadline] + [h[0] for h in self._held.values() if h[1] != 0])
            self.browser.pump(max(0.0, wake - now))

    def click(self, x, y):
        base = {"x": x, "y": y, "button": "left", "clickCount": 1}
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        self.send("Input.dispatchMouseEvent", {"type": "mousePressed", "buttons": 1, **base})
        self.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "buttons": 0, **base})

    # -- what it shows and costs -------------------------------------------

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png", "fromSurface": True})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def metrics(self):
        return {m["name"]: m["value"] for m in self.send("Performance.getMetrics")["metrics"]}


def _remote_text(obj):
    if "value" in obj:
        return str(obj["value"])
    return obj.get("description") or obj.get("type", "")


# The longest the page's main thread has gone without an animation frame
# since it was installed (window.longestGapMs), in ms.
FRAME_GAPS = """(() => {
  window.longestGapMs = 0;
  let last = performance.now();
  const look = (now) => {
    window.longestGapMs = Math.max(window.longestGapMs, now - last);
    last = now;
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})()"""
