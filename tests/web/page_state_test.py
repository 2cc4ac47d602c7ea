#!/usr/bin/python3
"""The page's states in headless Chromium: every way between them a player
takes, as window.korvanth.history names it (a recording refused, watched to
its end, one that ends in its very first frame, a new link, the Back button,
the end screen's own link, Play, Abort Mission, Play again); one game at a
time while a file is still being read; and links and files at their edges
(the size cap, a deflate bomb, a padded link, file names whose marks would
turn the rest of a message around).

    page_state_test.py SITE_DIR [--out DIR]

SITE_DIR is the built site. Screenshots stay in DIR (default: a folder of
its own under /tmp). Prints one line per step; exit status 0 when every step
passed, 1 when one failed, 2 on a bad call.
"""
import argparse
import base64
import json
import os
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser_test import Failure, Run, visible  # noqa: E402
from cdp import CdpError, Chromium  # noqa: E402
from kept_games import centre, rect_of  # noqa: E402
from serve import serve_site  # noqa: E402
from watch_test import drop_file, link_to, open_page  # noqa: E402

MB = 1024 * 1024
CAP = 16 * MB  # the most a recording to watch may hold, unpacked
SCREENS = ("start", "aborted", "failed")
# What shows in each state: its screen, or none while a game runs.
SHOWN = {"ready": "start", "running": None, "ended": "aborted"}

ENDS_AT_ONCE = "display 800 600\ndump\n"
SHORT = "display 960 540\nwait 1500\ndump\n"  # plays a second and a half
LONG = "display 960 540\nwait 600000\ndump\n"
MISSPELT = b"display 960 540\nwiat 5\n"


def history(page):
    return page.evaluate("window.korvanth.history")


def ways_since(page, mark):
    return history(page)[mark:]


def shows(page, screen):
    """Only SCREEN (or no screen, for None) of the page's screens shows."""
    shown = [s for s in SCREENS if page.evaluate(visible(s))]
    return shown == ([screen] if screen else [])


def page_link(page, text):
    """The link the page itself makes for TEXT."""
    return page.evaluate(f"window.korvanth.recordings.linkFor({json.dumps(text)})", await_promise=True)


def touch(page, control):
    """A touch control pressed and let go, by its gamepad name (as the
    page's touch controls send it)."""
    page.evaluate(f"(() => {{ const m = window.korvanth.game.module; m.touchControl({control!r}, true);"
                  f" m.touchControl({control!r}, false); }})()")


def abort_mission(run, page):
    """The intro ended with a tap, then the pause and the Abort Mission of
    the touch controls (the gamepad's Start and Back), until the game ends."""
    touch(page, "click")
    page.pump(0.5)
    for _ in range(5):
        touch(page, "start")
        page.pump(0.4)
        touch(page, "back")
        if page.wait_for("window.korvanth.status === 'ended'", 2):
            return
    raise Failure("pause and Abort Mission from the touch controls did not end the game")


def check_ways(run, browser, base):
    """Each step a player takes moves the page by the named ways, and the
    page then shows that state's screen; no way is ever refused."""
    page = open_page(run, browser, base)

    def drop_text(text):
        drop_file(page, "recording.replay", text.encode())

    def play():
        page.click(*centre(rect_of(page, "play")))

    def watch():
        run.expect(visible("watch"), 10, "the start screen offers no Watch for its link")
        page.click(*centre(rect_of(page, "watch")))

    def again():
        page.click(*centre(rect_of(page, "again")))

    def ends_at_once():
        page.evaluate(f"location.hash = {page_link(page, ENDS_AT_ONCE).split('#', 1)[1]!r}")
        watch()

    def own_link():
        run.expect(visible("link"), 10, "the end screen offers no link")
        if page.evaluate("document.getElementById('link').href !== location.href"):
            raise Failure("the end screen's link is not this page's address after watching the page's own link")
        page.click(*centre(rect_of(page, "link")))

    steps = (
        # (what the player does, the ways the page takes, the state it ends in)
        ("a misspelt file dropped", lambda: drop_file(page, "misspelt.replay", MISSPELT),
         ["ready -start-> loading", "loading -refuse-> ready"], "ready"),
        ("a recording watched to its end", lambda: drop_text(SHORT),
         ["ready -start-> loading", "loading -run-> running", "running -end-> ended"], "ended"),
        ("a new link", lambda: page.evaluate("location.hash = 'elsewhere'"), ["ended -back-> ready"], "ready"),
        ("a recording that ends in its first frame", ends_at_once,
         ["ready -start-> loading", "loading -end-> ended"], "ended"),
        ("the end screen's link, the page's own address", own_link, ["ended -back-> ready"], "ready"),
        ("Watch again", watch, ["ready -start-> loading", "loading -end-> ended"], "ended"),
        ("the Back button", lambda: page.evaluate("history.back()"), ["ended -back-> ready"], "ready"),
        ("Play", play, ["ready -start-> loading", "loading -run-> running"], "running"),
        ("Abort Mission", lambda: abort_mission(run, page), ["running -end-> ended"], "ended"),
        ("Play again", again, ["ended -start-> loading", "loading -run-> running"], "running"),
    )
    if history(page) != ["loading -loaded-> ready"]:
        raise Failure(f"the page opened by {history(page)}, not by the way 'loaded' alone")
    for what, act, ways, state in steps:
        mark = len(history(page))
        act()
        if not page.wait_for(f"window.korvanth.status === {state!r} && window.korvanth.history.length >= "
                             f"{mark + len(ways)}", 30):
            raise Failure(f"{what}: the page is {page.evaluate('window.korvanth.status')!r} by "
                          f"{ways_since(page, mark)}, not {state!r} by {ways}")
        page.pump(0.3)  # nothing more follows
        if ways_since(page, mark) != ways:
            raise Failure(f"{what}: the page took {ways_since(page, mark)}, not {ways}")
        if not shows(page, SHOWN[state]):
            raise Failure(f"{what}: in {state!r} the page shows {[s for s in SCREENS if page.evaluate(visible(s))]}")
        if state == "ended" and page.evaluate("document.activeElement && document.activeElement.id") != "again":
            raise Failure(f"{what}: the end screen's Play again does not have the focus")
        if state == "ended" and page.evaluate("window.korvanth.finalState()") is None:
            raise Failure(f"{what}: the game ended with no final state")
        if state == "ready" and what != "a misspelt file dropped" and page.evaluate(visible("problem")):
            raise Failure(f"{what}: the start screen still says {page.evaluate('problem.textContent')!r}")
        run.say(f"{what}: {', '.join(ways)}")
    run.shot("ways")
    refused = [w for w in history(page) if w.startswith("refused")]
    if refused or page.errors:
        raise Failure(f"ways refused: {refused}; errors: {page.errors}")
    run.say("ways: every step by its named ways, each state on its own screen, none refused")


# A file whose reading waits for the test: window.__release(text) lets it
# finish with TEXT. Dropped on the start screen.
SLOW_DROP = """(() => {
  class SlowFile extends File {
    arrayBuffer() {
      return new Promise((resolve) => {
        window.__release = (text) => resolve(new TextEncoder().encode(text).buffer);
      });
    }
  }
  const drop = new Event("drop", { bubbles: true, cancelable: true });
  Object.defineProperty(drop, "dataTransfer", { value: { files: [new SlowFile([], "slow.replay")] } });
  document.getElementById("start").dispatchEvent(drop);
})()"""


def check_one_game(run, browser, base):
    """While a dropped file is still being read the start screen is locked:
    Play and a click on it start nothing, and once read the recording plays
    as the one game (or, refused, leaves none running)."""
    for what, text, state in (("a good recording", LONG, "running"),
                              ("a misspelt one", MISSPELT.decode(), "ready")):
        page = open_page(run, browser, base)
        mark = len(history(page))
        page.evaluate(SLOW_DROP)
        run.expect("window.korvanth.status === 'loading' && !!window.__release", 5,
                   f"{what}: the page is not loading while the file is read")
        if not shows(page, "start") or not page.evaluate("document.getElementById('play').disabled"):
            raise Failure(f"{what}: while the file is read the start screen is not there, locked")
        page.click(*centre(rect_of(page, "play")))
        page.click(*centre(rect_of(page, "name")))
        page.pump(1.0)
        if page.evaluate("window.korvanth.status") != "loading" or page.evaluate("window.korvanth.frames") != 0:
            raise Failure(f"{what}: a click during the read started a game ({ways_since(page, mark)})")
        page.evaluate(f"window.__release({text!r})")
        run.expect(f"window.korvanth.status === {state!r}", 30, f"{what}: the page is not {state!r} once read")
        page.pump(1.0)
        ways = ways_since(page, mark)
        if state == "running":
            if ways != ["ready -start-> loading", "loading -run-> running"]:
                raise Failure(f"{what}: the page took {ways}: not one game")
            frames, clock = page.evaluate("[window.korvanth.frames, window.korvanth.clock]")
            # One game's frames keep pace with its clock (two would show twice as many).
            if frames > clock / 1000 * 60 * 1.5 + 10:
                raise Failure(f"{what}: {frames} frames by {clock} ms on the game's clock: two games")
        else:
            if ways != ["ready -start-> loading", "loading -refuse-> ready"] or \
                    page.evaluate("window.korvanth.frames") != 0:
                raise Failure(f"{what}: the page took {ways}, with frames: a game runs under the refusal")
            if not page.evaluate(visible("problem")) or not shows(page, "start"):
                raise Failure(f"{what}: no refusal on the start screen")
        run.say(f"one game, {what}: clicks during the read started nothing; then {', '.join(ways)}")
        page.navigate("about:blank")


def bomb_link(base, unpacked):
    """A link holding UNPACKED zero bytes, compressed a megabyte at a time."""
    packer = zlib.compressobj(9)
    zero = bytes(MB)
    packed = b"".join(packer.compress(zero) for _ in range(unpacked // MB)) + packer.flush()
    return base + "#watch=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


def padded_link(base, text):
    """A link holding TEXT with its base64url padding kept (a wait added until it has one)."""
    while True:
        code = base64.urlsafe_b64encode(zlib.compress(text.encode(), 9)).decode()
        if code.endswith("="):
            return base + "#watch=" + code
        text = text.replace("dump\n", "wait 0\ndump\n")


# Counts the packed bytes the page hands to the browser's unpacking
# (window.__packedIn): what it unpacked, give or take a piece.
PACKED_COUNTER = """(() => {
  if (window.__packedIn !== undefined) return;  // (added once already)
  const Real = DecompressionStream;
  window.__packedIn = 0;
  window.DecompressionStream = function (format) {
    const real = new Real(format);
    const writer = real.writable.getWriter();
    const writable = new WritableStream({
      async write(chunk) {
        window.__packedIn += chunk.byteLength;
        await writer.write(chunk);
      },
      close: () => writer.close(),
      abort: (reason) => writer.abort(reason),
    });
    return { writable, readable: real.readable };
  };
})();"""


def check_links(run, browser, base):
    """Links at the edges: a recording of just under the cap is offered, one
    just over it and a 300 MB deflate bomb are refused in words (the bomb
    once some 16 MB of it are unpacked, not all of it); a padded link plays
    to its end."""
    under = "display 960 540\n" + "wait 1\n" * ((CAP - 100) // 7)
    over = under + "wait 1\n" * 100
    cases = (
        ("just under the cap", link_to(base, under.encode()), None),
        ("just over the cap", link_to(base, over.encode()), "larger than the page can hold (16 MB)"),
        ("a 300 MB deflate bomb", bomb_link(base, 300 * MB), "larger than the page can hold (16 MB)"),
        ("padded", padded_link(base, SHORT), None),
    )
    for what, link, words in cases:
        page = browser.open_page()
        page.set_viewport(1366, 768, 1)
        page.add_script(PACKED_COUNTER)
        run.page = page
        page.navigate(link)
        run.expect("window.korvanth.status === 'ready'", 30, f"link {what}: the page is not ready in 30 s")
        if words:
            told = page.wait_for(f"{visible('problem')} && problem.textContent", 30)
            if not told or words not in told or page.evaluate(visible("watch")):
                raise Failure(f"link {what}: the page said {told!r}, not {words!r}")
            packed = len(link.split("#watch=")[1]) * 3 // 4
            taken = page.evaluate("window.__packedIn")
            if what.endswith("bomb") and not 0 < taken < packed // 4:
                raise Failure(f"link {what}: {taken} of its {packed} packed bytes were unpacked before the refusal")
            run.say(f"link {what} ({len(link)} characters): {told!r}; {taken} of {packed} packed bytes unpacked")
        else:
            run.expect(f"{visible('watch')} && !{visible('problem')}", 30, f"link {what}: no Watch offered")
            run.say(f"link {what} ({len(link)} characters): Watch offered")
        if what == "padded":
            page.click(*centre(rect_of(page, "watch")))
            run.expect("window.korvanth.status === 'ended' && window.korvanth.finalState() !== null", 30,
                       "the padded link does not play to its end")
        if page.errors:
            raise Failure(f"link {what}: errors: {page.errors}")
        page.navigate("about:blank")


# Files refused by name and size: (the name, its bytes or a size in the
# page, a part of the message, a part it must not hold).
BAD_FILES = (
    ("evil\u202eyalper.replay", MISSPELT, "\u201cevil\\u{202E}yalper.replay\u201d cannot be watched: line 2", "\u202e"),
    ("a\u2067b\u200fc\td.replay", MISSPELT, "\u201ca\\u{2067}b\\u{200F}c\\u{0009}d.replay\u201d", "\u2067"),
    ("big.replay", CAP + 1, "the file is larger than the page can hold (16 MB)", None),
)


def check_files(run, browser, base):
    """A file name is shown with the marks that turn text around written
    out; a file over the cap is refused before it is read."""
    page = open_page(run, browser, base)
    for name, data, words, never in BAD_FILES:
        if isinstance(data, int):
            page.evaluate(f"""(() => {{
              const t = new DataTransfer();
              t.items.add(new File([new Uint8Array({data})], {json.dumps(name)}));
              document.getElementById("start").dispatchEvent(new DragEvent("drop", {{ dataTransfer: t,
                bubbles: true, cancelable: true }}));
            }})()""")
        else:
            drop_file(page, name, data)
        told = page.wait_for(f"{visible('problem')} && problem.textContent", 10)
        if not told or words not in told or (never and never in told):
            raise Failure(f"file {name!r}: the page said {told!r}, not {words!r}")
        run.expect("window.korvanth.status === 'ready'", 5, f"file {name!r}: the page is not ready after it")
        page.evaluate("problem.hidden = true")
        run.say(f"file {name!r}: {told!r}")
    run.shot("refused-names")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir")
    parser.add_argument("--out", help="where the screenshots stay")
    args = parser.parse_args()
    served = serve_site(args.site_dir, args.out, "page_state_test.py", "korvanth-page-state-")
    if served is None:
        return 2
    server, base, out = served
    run = Run(None, out)
    run.say(f"serving {args.site_dir} at {base}")
    try:
        with Chromium(log_path=os.path.join(out, "chromium.log")) as browser:
            check_ways(run, browser, base)
            check_one_game(run, browser, base)
            check_links(run, browser, base)
            check_files(run, browser, base)
    except (Failure, CdpError) as e:
        return run.failed(e)
    finally:
        server.shutdown()
    run.say("page states: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
