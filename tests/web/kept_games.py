"""A game the page played, kept from its end screen as a player keeps it:
the recording saved through "Save recording" and the link to watch it,
checked against what the page's API says of the game."""
import json
import os
import re
import shutil
import tempfile
import time

from cdp import PATIENCE

SAVED_NAME = re.compile(r"^korvanth-\d{8}-\d{6}\.replay$")


def rect_of(page, element_id):
    return page.evaluate(f"(() => {{ const e = document.getElementById({element_id!r}); if (!e) return null;"
                         " const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")


def centre(r):
    return r[0] + r[2] / 2, r[1] + r[3] / 2


def shown(page, element_id):
    return page.evaluate(f"(() => {{ const e = document.getElementById({element_id!r});"
                         " return !!e && e.checkVisibility({checkOpacity: true, checkVisibilityCSS: true}); })()")


def saved_file(browser, page, tap, failure):
    """Taps "Save recording" and returns the name and bytes of the file the
    browser saved."""
    folder = tempfile.mkdtemp(prefix="korvanth-saved-")
    try:
        browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        tap(*centre(rect_of(page, "save")))
        deadline = time.monotonic() + 10 * PATIENCE
        while time.monotonic() < deadline:
            names = [n for n in os.listdir(folder) if not n.endswith(".crdownload")]
            if names:
                page.pump(0.2)  # written whole
                with open(os.path.join(folder, names[0]), "rb") as f:
                    return names[0], f.read()
            page.pump(0.1)
        raise failure("a tap on Save recording saved no file in 10 s")
    finally:
        browser.send("Browser.setDownloadBehavior", {"behavior": "default"})
        shutil.rmtree(folder, ignore_errors=True)


def keep_game(run, browser, page, tap, name, failure, watched=False):
    """On the end screen after a game: it offers Play again, Save recording
    and a link; the saved file is korvanth-YYYYMMDD-HHMMSS.replay holding
    exactly window.korvanth.recording(), which starts with the display line
    and ends with its final dump; finalState() is the state it ends on. Keeps
    both as NAME.replay and NAME.replay.final.json in the run's folder (for
    the native and node replay tools to be held against) and returns the
    recording, its final state line and the link."""
    heading = "End of the recording." if watched else "Mission aborted."
    if not page.wait_for(f"document.getElementById('ended-how').textContent === {heading!r}", 5):
        raise failure(f"{name}: the end screen does not say {heading!r}")
    for part in ("again", "save"):
        if not shown(page, part):
            raise failure(f"{name}: the end screen shows no #{part}")
    if not page.wait_for("(() => { const s = document.getElementById('share');"
                         " return !s.hidden && document.getElementById('link').href.includes('#watch='); })()", 10):
        raise failure(f"{name}: the end screen shows no link to watch the game in 10 s")
    page.screenshot(os.path.join(run.out, f"{name}-end-screen.png"))  # the whole page
    recording = page.evaluate("window.korvanth.recording()")
    final = page.evaluate("window.korvanth.finalState()")
    link = page.evaluate("document.getElementById('link').href")
    base = page.evaluate("location.href.split('#')[0]")
    if not link.startswith(base + "#watch="):
        raise failure(f"{name}: the link {link[:80]!r} is not this page's address with #watch=")
    if not isinstance(recording, str) or not recording.startswith("display ") or not recording.endswith("dump\n"):
        raise failure(f"{name}: window.korvanth.recording() is not a whole recording: {str(recording)[:120]!r}")
    if not isinstance(final, str) or "\n" in final:
        raise failure(f"{name}: window.korvanth.finalState() is not one line: {final!r}")
    json.loads(final)
    file_name, data = saved_file(browser, page, tap, failure)
    if not SAVED_NAME.match(file_name):
        raise failure(f"{name}: the saved recording is named {file_name!r}, not korvanth-YYYYMMDD-HHMMSS.replay")
    if data != recording.encode():
        raise failure(f"{name}: the saved file ({len(data)} bytes) is not window.korvanth.recording() "
                      f"({len(recording)} bytes)")
    with open(os.path.join(run.out, name + ".replay"), "w") as f:
        f.write(recording)
    with open(os.path.join(run.out, name + ".replay.final.json"), "w") as f:
        f.write(final + "\n")
    lines = recording.count("\n")
    run.say(f"{name}: the end screen offers Play again, Save recording and a link ({len(link)} characters); "
            f"saved as {file_name}, {lines} lines, the same bytes as window.korvanth.recording()")
    return recording, final, link
