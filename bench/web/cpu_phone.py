#!/usr/bin/python3
"""The game's web page on a phone against the same floor: bench/web/cpu.py's
measure in headless Chromium's phone emulation (390 x 844 CSS pixels at a
device scale of 3, touch), the battle played with the touch controls (Fire
held, Hyperspace tapped every five seconds). The floor is
bench/web/floor.html putting a frame of the game's size here (540 x 540)
into a canvas shown as the game shows it (at 1170 / 540 = 2.17 device pixels
a pixel at the top of the page, enlarged three times and brought to size by
the browser) on every animation frame.

    bench/web/cpu_phone.py SITE_DIR [--seconds 30]
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
from cdp import Chromium  # noqa: E402
from cpu import FRAME_COUNTER, SETTLE, measure, probe_floor, run_floor, site_arguments, summarise  # noqa: E402
from serve import serve  # noqa: E402

WIDTH, HEIGHT, SCALE = 390, 844, 3
# The game's display on this phone and the whole enlargement of sharp scaling.
SIDE, ENLARGED = 540, 3


def open_phone(browser, url):
    page = browser.open_page()
    page.send("Emulation.setDeviceMetricsOverride", {
        "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": SCALE, "mobile": True,
        "screenWidth": WIDTH, "screenHeight": HEIGHT})
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    page.add_script(FRAME_COUNTER)
    page.navigate(url)
    # The game starts at a tap on its start screen's button.
    if page.wait_for("['ready', 'running'].includes(window.korvanth.status)", 60) and \
            page.evaluate("window.korvanth.status") == "ready":
        x, y = centre_of(page, "play")
        touch(page, "touchStart", x, y)
        page.pump(0.05)
        touch(page, "touchEnd")
    if not page.wait_for("window.korvanth.status === 'running'", 60):
        raise SystemExit(f"cpu_phone.py: {url} is not running 60 s after its load")
    page.pump(SETTLE)
    return page


def touch(page, kind, x=None, y=None):
    points = [] if x is None else [{"x": x, "y": y, "id": 1}]
    page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def centre_of(page, element_id):
    return page.evaluate(f"(() => {{ const r = document.getElementById({element_id!r}).getBoundingClientRect();"
                         " return [r.x + r.width / 2, r.y + r.height / 2]; })()")


def main():
    args = site_arguments("cpu_phone.py")
    if args is None:
        return 2
    seconds = args.seconds

    site, site_url = serve(os.path.abspath(args.site_dir))
    bench, bench_url = serve(HERE)
    try:
        with Chromium() as browser:
            print(f"{browser.send('Browser.getVersion')['product']}, headless, phone {WIDTH} x {HEIGHT} "
                  f"at device scale {SCALE}, touch", flush=True)
        floor_url = bench_url + "floor.html" + probe_floor(site_url, open_phone)
        before = run_floor(floor_url, seconds, "floor before the game", open_phone)
        with Chromium() as browser:
            page = open_phone(browser, site_url)
            if page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]") \
                    != [SIDE * ENLARGED, SIDE * ENLARGED]:
                raise SystemExit(f"cpu_phone.py: the game's display here is not {SIDE} x {SIDE}")
            intro = measure(browser, page, lambda: page.pump(seconds))
            touch(page, "touchStart", WIDTH / 2, 100)
            page.pump(0.05)
            touch(page, "touchEnd")
            page.pump(1)
            fire, hyper = centre_of(page, "touch-fire"), centre_of(page, "touch-hyperspace")

            def fight():
                # Fire held, and hyperspace on and off every five seconds:
                # the picture changes on every frame.
                page.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                       "touchPoints": [{"x": fire[0], "y": fire[1], "id": 1}]})
                end = time.monotonic() + seconds
                while time.monotonic() < end:
                    page.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                           "touchPoints": [{"x": hyper[0], "y": hyper[1], "id": 2}]})
                    page.send("Input.dispatchTouchEvent", {"type": "touchEnd",
                                                           "touchPoints": [{"x": hyper[0], "y": hyper[1], "id": 2}]})
                    page.pump(min(5, max(0.0, end - time.monotonic())))
                touch(page, "touchEnd")

            battle = measure(browser, page, fight)
        after = run_floor(floor_url, seconds, "floor after the game", open_phone)
    finally:
        site.shutdown()
        bench.shutdown()

    summarise("floor (bench/web/floor.html, phone)", before, after, intro, battle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
