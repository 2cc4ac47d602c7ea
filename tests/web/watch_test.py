#!/usr/bin/python3
"""Recordings watched in the game's web page, in headless Chromium: a
recording the native window made (korvanth --record), picked on the start
screen, plays at real speed to the window's own final state, and the page
offers it again as the same bytes; the page's link to it plays to that state
in a fresh browser profile; and a recording or a link that cannot be watched
gets one message naming what is wrong, with the page ready to play. A link
holding ten million keys at one instant plays without freezing the page,
and Escape twice stops it in the middle of them. A busy player's minute and
ten minutes are made into links, whose lengths it prints; the ten minutes'
link plays in a fresh profile (to its end, held against the replay tool,
with --whole-ten-minutes: that takes ten minutes).

    watch_test.py SITE_DIR [--out DIR] [--whole-ten-minutes KORVANTH_REPLAY]

SITE_DIR is the built site. Screenshots and what the page kept stay in DIR
(default: a folder of its own under /tmp). Prints one line per step; exit
status 0 when every step passed, 1 when one failed, 2 on a bad call.
"""
import argparse
import base64
import json
import os
import subprocess
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser_test import Failure, Run, visible  # noqa: E402
from cdp import FRAME_GAPS, CdpError, Chromium  # noqa: E402
from busy_game import busy_game  # noqa: E402
from kept_games import centre, keep_game, rect_of  # noqa: E402
from serve import serve_site  # noqa: E402

WIDTH, HEIGHT = 1366, 768
NATIVE = os.path.join(HERE, "fixtures", "native-window.replay")  # made by korvanth --record, ended by a close


def link_to(base, data):
    """A link that holds `data` as the page makes one."""
    return base + "#watch=" + base64.urlsafe_b64encode(zlib.compress(data, 9)).decode().rstrip("=")


def open_page(run, browser, url):
    page = browser.open_page()
    page.set_viewport(WIDTH, HEIGHT, 1)
    run.page = page
    page.navigate(url)
    run.expect("window.korvanth.status === 'ready'", 30, f"the page at {url[:60]} is not ready in 30 s")
    return page


def watch_to_the_end(run, page, name, seconds):
    """The recording plays (frames come, with the notice that it is a
    recording), and ends on the end screen."""
    run.expect("window.korvanth.status === 'running'", 30, f"{name}: the recording does not play")
    run.expect(f"!{visible('start')} && !{visible('aborted')}", 2, f"{name}: the start or end screen covers the game")
    run.expect("window.korvanth.frames > 10", 10, f"{name}: no frames while it plays")
    if not page.wait_for("window.korvanth.status === 'ended'", seconds, interval=0.5):
        raise Failure(f"{name}: the recording did not end in {seconds} s (status "
                      f"{page.evaluate('window.korvanth.status')!r}, clock {page.evaluate('window.korvanth.clock')})")


def same_state(name, got, want):
    if json.loads(got) != json.loads(want):
        raise Failure(f"{name}: the page ended on {got[:160]}..., not the window's {want[:160]}...")


def pick_file(page, path):
    """Picks PATH in the start screen's file chooser, as "Watch a recording" opens it."""
    root = page.send("DOM.getDocument")["root"]["nodeId"]
    node = page.send("DOM.querySelector", {"nodeId": root, "selector": "#file"})["nodeId"]
    page.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})


def drop_file(page, name, data):
    """Drops a file named NAME holding DATA on the start screen."""
    page.evaluate(f"""(() => {{
      const t = new DataTransfer();
      t.items.add(new File([Uint8Array.from(atob({base64.b64encode(data).decode()!r}), (c) => c.charCodeAt(0))],
                           {name!r}));
      document.getElementById("start").dispatchEvent(new DragEvent("drop", {{ dataTransfer: t, bubbles: true,
                                                                             cancelable: true }}));
    }})()""")


def check_native_recording(run, browser, base):
    """The window's recording, picked on the start screen, plays to the
    window's final state; the page records it again as the same bytes."""
    with open(NATIVE, "rb") as f:
        native = f.read()
    with open(NATIVE + ".final.json") as f:
        native_final = f.read().strip()
    last_wait = sum(int(line.split()[1]) for line in native.decode().splitlines() if line.startswith("wait "))
    page = open_page(run, browser, base)
    started = time.monotonic()
    pick_file(page, NATIVE)
    watch_to_the_end(run, page, "native", last_wait / 1000 + 30)
    took = time.monotonic() - started
    if took < last_wait / 1000:
        raise Failure(f"native: a recording of {last_wait} ms played in {took:.1f} s: not at real speed")
    recording, final, link = keep_game(run, page.browser, page, page.click, "page-watched-native", Failure,
                                       watched=True)
    same_state("native", final, native_final)
    if recording.encode() != native:
        raise Failure("native: the page's recording of the watched game is not the window's recording")
    run.say(f"native: the window's recording ({len(native)} bytes, {last_wait} ms) played in {took:.1f} s to the "
            "window's final state; the page offers it again as the same bytes")
    return link, native_final


def check_calm_recording(run, browser, base, native_final):
    """The window's recording with its calm line, dropped on the start
    screen with the calm switch off: the page shows it calm (its own
    recording of it says so) and it ends on the same final state, for calm
    changes only what is drawn."""
    with open(NATIVE, "rb") as f:
        display, rest = f.read().split(b"\n", 1)
    calm = display + b"\ncalm\n" + rest
    page = open_page(run, browser, base)
    page.evaluate("document.getElementById('calm').checked = false")
    drop_file(page, "calm.replay", calm)
    last_wait = sum(int(line.split()[1]) for line in rest.decode().splitlines() if line.startswith("wait "))
    watch_to_the_end(run, page, "calm", last_wait / 1000 + 30)
    same_state("calm", page.evaluate("window.korvanth.finalState()"), native_final)
    if page.evaluate("window.korvanth.recording()").encode() != calm:
        raise Failure("calm: the page's recording of the calm game is not the calm recording it was shown")
    run.say("calm: the window's recording with its calm line played calm in the page to the window's final state")


def check_link_in_fresh_profile(run, link, native_final):
    """The page's link, opened in a browser that never saw the page, offers
    the recording, and Watch plays it to the window's final state."""
    with Chromium() as fresh:
        page = open_page(run, fresh, link)
        run.expect(f"{visible('linked')} && {visible('watch')}", 5, "link: the start screen does not offer Watch")
        for part in ("name", "warning", "play"):
            if not page.evaluate(visible(part)):
                raise Failure(f"link: the start screen shows no #{part} beside Watch")
        run.shot("link-start")
        page.click(*centre(rect_of(page, "warning")))  # the page's background starts nothing on a link
        page.pump(0.5)
        if page.evaluate("window.korvanth.status") != "ready":
            raise Failure("link: a click on the start screen's text started something")
        page.click(*centre(rect_of(page, "watch")))
        watch_to_the_end(run, page, "link", 90)
        same_state("link", page.evaluate("window.korvanth.finalState()"), native_final)
        if page.errors:
            raise Failure(f"link: errors: {page.errors}")
    run.say(f"link: the link ({len(link)} characters) in a fresh profile offers Watch beside Play and plays the "
            "recording to the window's final state")


def check_busy_links(run, browser, base, replay, whole):
    """A minute and ten minutes of a busy player's game as links the page
    makes (their lengths printed); the ten minutes' link, in a fresh
    profile, plays (to its end and the replay tool's final state with
    `whole`, else for ten seconds of the game's clock)."""
    page = open_page(run, browser, base)
    links = {}
    for minutes in (1, 10):
        text = busy_game(minutes)
        links[minutes] = page.evaluate(f"window.korvanth.recordings.linkFor({json.dumps(text)})", await_promise=True)
        run.say(f"busy game of {minutes} min: {text.count(chr(10))} lines, {len(text)} bytes; its link "
                f"{len(links[minutes])} characters")
    with Chromium() as fresh:
        page = open_page(run, fresh, links[10])
        run.expect(visible("watch"), 5, "ten minutes: the link's page does not offer Watch")
        page.click(*centre(rect_of(page, "watch")))
        if whole:
            watch_to_the_end(run, page, "ten minutes", 660)
            final = subprocess.run([replay, "-"], input=busy_game(10), capture_output=True, text=True,
                                   check=True).stdout.splitlines()[-1]
            same_state("ten minutes", page.evaluate("window.korvanth.finalState()"), final)
            run.say("ten minutes: the link in a fresh profile played to the end, on the replay tool's final state")
        else:
            run.expect("window.korvanth.status === 'running' && window.korvanth.clock > 10000", 30,
                       "ten minutes: the link in a fresh profile does not play")
            run.say("ten minutes: the link in a fresh profile plays")
        if page.errors:
            raise Failure(f"ten minutes: errors: {page.errors}")


# Ten million Spaces at one instant, in a link of a hundred-odd characters.
BURST = b"repeat 32 1000000 0\n" * 10


def check_burst_link(run, base):
    """A short link whose recording holds ten million keys at one instant,
    in a browser of its own: Watch plays it a piece a frame, the game's
    clock held at the burst while frames keep coming, and Escape twice
    stops it in the middle of the burst; the recording made meanwhile is as
    short as the link's."""
    with Chromium() as browser:
        watch_burst(run, browser, link_to(base, BURST))


def watch_burst(run, browser, link):
    page = open_page(run, browser, link)
    run.expect(visible("watch"), 5, "burst: the link's page does not offer Watch")
    page.evaluate(FRAME_GAPS)
    page.click(*centre(rect_of(page, "watch")))
    run.expect("window.korvanth.status === 'running'", 30, "burst: the recording does not play")
    # Frames while the game's clock stands at the burst: it is handed over
    # a piece a frame, not all in one.
    run.expect("window.korvanth.frames >= 30", 60, "burst: no frames come while the burst is handed over")
    if page.evaluate("window.korvanth.status") != "running" or page.evaluate("window.korvanth.clock") != 0:
        raise Failure(f"burst: the game did not hold at the burst (status {page.evaluate('window.korvanth.status')!r}, "
                      f"clock {page.evaluate('window.korvanth.clock')})")
    run.shot("burst-watching")
    page.press("Escape")
    page.pump(0.2)
    page.press("Escape")
    run.expect("window.korvanth.status === 'ended'", 30, "burst: Escape twice did not stop the recording")
    recording = page.evaluate("window.korvanth.recording()")
    final = json.loads(page.evaluate("window.korvanth.finalState()"))
    keys = sum(int(line.split()[2]) for line in recording.splitlines() if line.startswith("repeat 32 "))
    keys += sum(1 for line in recording.splitlines() if line == "key 32")
    if final.get("t") != 0 or not 0 < keys < 10_000_000:
        raise Failure(f"burst: Escape twice did not stop it in the middle of the burst ({keys} keys handed over, "
                      f"the game's clock at {final.get('t')})")
    if len(recording) > 200:
        raise Failure(f"burst: the recording made while watching holds {len(recording)} bytes, not a few lines")
    gap = page.evaluate("window.longestGapMs")
    if gap > 10000:
        raise Failure(f"burst: the page went {gap / 1000:.1f} s without an animation frame")
    if page.errors:
        raise Failure(f"burst: errors: {page.errors}")
    run.say(f"burst: a link of {len(link)} characters, ten million keys at one instant, played a piece a frame "
            f"(the longest wait for a frame {gap:.0f} ms); Escape twice stopped it after {keys} keys, and the "
            f"recording made meanwhile is {len(recording)} bytes: {recording!r}")


# Recordings that cannot be watched, and the words the page must say of each.
BAD_FILES = (
    ("misspelt.replay", b"display 960 540\nwait 100\nwiat 5\n", "line 3: unknown command 'wiat'"),
    ("too-long.replay", b"display 960 540\nwait " + b"1" * 5000 + b"\n", "line 2: the line is longer than 4096 bytes"),
    ("empty.replay", b"", "the recording is empty: nothing to show"),
)


def check_refusals(run, browser, base):
    """Each bad recording or link gets one message naming what is wrong,
    on the start screen, and the page stays ready: a game then plays."""
    page = open_page(run, browser, base)
    for name, data, words in BAD_FILES:
        drop_file(page, name, data)
        # (The last file's message stays shown until this one's replaces it.)
        problem = "document.getElementById('problem').textContent"
        told = page.wait_for(f"{visible('problem')} && {problem}.includes('{name}') && {problem}", 10) or \
            page.evaluate(problem)
        if not told or words not in told or name not in told:
            raise Failure(f"{name}: the page said {told!r}, not a message naming {name} and {words!r}")
        if page.evaluate("window.korvanth.status") != "ready" or not page.evaluate(visible("play")):
            raise Failure(f"{name}: after the message the page is not ready to play")
        run.say(f"{name}: {told!r}")
    run.shot("refused-file")
    good = open(NATIVE, "rb").read()
    code = link_to(base, good).split("#watch=")[1]
    bad_links = (
        ("a character no link has", code[:40] + "!" + code[41:], "the link is damaged"),
        ("cut short", code[: len(code) // 2], "the link is damaged or cut short"),
        ("empty", "", "the link holds no recording"),
        ("a malformed recording", link_to(base, b"display 960 540\nkey\n").split("#watch=")[1],
         "line 2: "),
    )
    for what, bad, words in bad_links:
        url = base + "#watch=" + bad
        page.navigate("about:blank")  # (a new fragment alone loads nothing)
        page.navigate(url)
        run.expect("window.korvanth.status === 'ready'", 30, f"link {what}: the page is not ready")
        if page.evaluate(visible("watch")):
            page.click(*centre(rect_of(page, "watch")))
        told = page.wait_for(f"{visible('problem')} && document.getElementById('problem').textContent", 10)
        if not told or words not in told:
            raise Failure(f"link {what}: the page said {told!r}, not {words!r}")
        if page.evaluate("window.korvanth.status") != "ready":
            raise Failure(f"link {what}: after the message the page is not ready to play")
        run.say(f"link {what}: {told!r}")
    run.shot("refused-link")
    page.click(*centre(rect_of(page, "play")))
    run.expect("window.korvanth.status === 'running'", 30, "after the refusals Play starts no game")
    run.expect(f"!{visible('problem')}", 2, "the message stays over the game")
    run.say("refusals: each message on the start screen, the page ready; Play then starts a game")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--out", help="where screenshots and the kept recordings stay")
    parser.add_argument("--whole-ten-minutes", metavar="KORVANTH_REPLAY",
                        help="play the ten minutes' link to its end, held against this replay tool")
    args = parser.parse_args()
    served = serve_site(args.site_dir, args.out, "watch_test.py", "korvanth-watch-")
    if served is None:
        return 2
    server, base, out = served
    run = Run(None, out)
    run.say(f"serving {args.site_dir} at {base}")
    try:
        with Chromium(log_path=os.path.join(out, "chromium.log")) as browser:
            link, native_final = check_native_recording(run, browser, base)
            check_link_in_fresh_profile(run, link, native_final)
            check_calm_recording(run, browser, base, native_final)
            check_refusals(run, browser, base)
            check_burst_link(run, base)
            check_busy_links(run, browser, base, args.whole_ten_minutes, bool(args.whole_ten_minutes))
    except (Failure, CdpError) as e:
        return run.failed(e)
    finally:
        server.shutdown()
    run.say("watch: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
