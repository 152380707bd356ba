#!/usr/bin/python3
"""The web front-end's figures, in headless Chromium against the panel on loopback:
  bench/web-figures.py [build folder, default build] [--keys N] [--watchers N]

  key to canvas   N keys (Down and Up in turn on the main window, each once the screen has
                  stood still): from the key event in the page to the changed canvas, median
                  and worst, as the page's own clocks tell them (KeyboardEvent.timeStamp, and
                  performance.now() once the frame is on the canvas); the first key after the
                  page loaded on its own line.
  idle            bytes a second to the connected page, and the panel's share of a core, over
                  10 s with nothing happening
  largest frame   the largest frame the page got: the first, a key frame of the whole screen,
                  and those of the help viewer (F1), which redraws most of it
  watchers        the key-to-canvas median again with N more watchers (plain WebSocket clients,
                  build/bench/web-watchers) taking every frame
"""

import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "browser"))
import harness  # noqa: E402
from harness import until  # noqa: E402


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def key_to_canvas(b, count):
    from selenium.webdriver.common.keys import Keys
    lat = []
    for i in range(count):
        b.quiet(ms=150)
        keys_before = len(b.js("return inkdesk.keyTimes"))
        frames_before = b.stats()["frames"]
        b.keys(Keys.DOWN if i % 2 == 0 else Keys.UP)
        until(lambda: b.stats()["frames"] > frames_before, "the key's frame")
        key = b.js("return inkdesk.keyTimes[%d]" % keys_before)
        frame = b.js("return inkdesk.frameTimes.find(t => t >= %r)" % key)
        lat.append(frame - key)
    return lat


def figures(lat):
    return "median %.1f ms, worst %.1f ms (%d keys)" % (statistics.median(lat), max(lat), len(lat))


def main():
    args = [a for a in sys.argv[1:]]
    build, keys, watchers = "build", 40, 20
    while args:
        a = args.pop(0)
        if a == "--keys":
            keys = int(args.pop(0))
        elif a == "--watchers":
            watchers = int(args.pop(0))
        else:
            build = a
    harness.need_browser()
    stage = os.path.join(build, "stage")
    with harness.Work() as w:
        panel = w.panel(stage)
        url = panel.start()
        port, token = int(url.split(":")[2].split("/")[0]), url.split("token=")[1]
        b = w.browser()
        b.open(url)
        until(lambda: b.stats() and b.stats()["frames"] > 0, "the first frame")
        b.quiet(ms=1000)
        first = b.stats()["largest"]

        print("key to canvas, the first key:   %.1f ms" % key_to_canvas(b, 1)[0])
        alone = key_to_canvas(b, keys)
        print("key to canvas, one page:        " + figures(alone))

        b.quiet(ms=1000)
        bytes0, cpu0, t0 = b.stats()["bytes"], cpu_seconds(panel.proc.pid), time.monotonic()
        time.sleep(10)
        bytes1, cpu1, t1 = b.stats()["bytes"], cpu_seconds(panel.proc.pid), time.monotonic()
        print("idle, one page connected:       %.0f bytes a second, %.2f %% of a core" %
              ((bytes1 - bytes0) / (t1 - t0), 100 * (cpu1 - cpu0) / (t1 - t0)))

        from selenium.webdriver.common.keys import Keys
        seen = b.stats()["frames"]
        b.keys(Keys.F1)
        b.quiet(ms=500)
        sizes = b.js("return inkdesk.frameSizes.slice(-(inkdesk.frames - %d))" % seen)
        b.keys(Keys.ESCAPE)
        b.quiet(ms=500)
        print("largest frame:                  %d bytes (the first, the whole screen, %d bytes; "
              "the help viewer's %s bytes)" % (b.stats()["largest"], first,
                                               ", ".join(str(n) for n in sizes)))

        prog = os.path.join(build, "bench", "web-watchers")
        crowd = subprocess.Popen([prog, str(port), token, str(watchers)], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, text=True)
        line = crowd.stdout.readline().strip()
        if line != "connected %d" % watchers:
            raise SystemExit("web-watchers: " + line)
        watched = key_to_canvas(b, keys)
        crowd.stdin.close()
        got = crowd.stdout.readline().strip()
        crowd.wait()
        print("key to canvas, %d watchers too: %s; the driver's median %+.1f ms (%s)" %
              (watchers, figures(watched), statistics.median(watched) - statistics.median(alone),
               got))


if __name__ == "__main__":
    main()
