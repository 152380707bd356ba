#!/usr/bin/python3
"""The panel's web front-end in a real browser (headless Chromium through Selenium), one case a
run:  browser_test.py <stage folder> <case>. Exit 0 passed, 1 failed, 77 skipped (no browser).

  token       the page opens with the token and is refused without it
  screen      the canvas shows the main window, and after a sequence of keys exactly what the
              headless front-end snaps for the same keys
  menu        a key opens a menu and a click on a row opens it
  watchers    a second browser sees the same screen and its keys do nothing; the hand-over
  reconnect   killing and restarting the panel, the page reconnects by itself
"""

import os
import sys
import time
import traceback
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import until  # noqa: E402

# Screen pixels of the main window and its menus (the real-window test reads the same ones).
DARK, LIGHT = 0x60, 0xE0  # as the real-window test reads them


def dark(b, x, y):
    return max(b.pixel(x, y)) < DARK


def light(b, x, y):
    return min(b.pixel(x, y)) > LIGHT


def button_current(b, top):  # a main button whose top is at line `top` has a black sunken edge
    return dark(b, 243, top + 5)


def main_window(b):
    return b.stats() and b.stats()["frames"] > 0 and button_current(b, 100)


def opened(stage, w, name="browser"):
    panel = w.panel(stage)
    url = panel.start()
    b = w.browser(name)
    b.open(url)
    until(lambda: main_window(b), "the main window on the canvas")
    return panel, url, b


def case_token(stage, w):
    panel = w.panel(stage)
    url = panel.start()
    bare = url.split("?", 1)[0]
    # Without the token: 401 and no screen, for the page, its script and the socket.
    for path in ("", "inkdesk.js", "session", "ws", "?token=" + "0" * 32):
        try:
            urllib.request.urlopen(bare + path, timeout=5)
            raise AssertionError(path + " was served without the token")
        except urllib.error.HTTPError as e:
            assert e.code == 401, (path, e.code)
    stranger = w.browser("stranger")
    stranger.open(bare)
    assert "401" in stranger.d.page_source and not stranger.d.find_elements("id", "screen")
    # With it: the address loses the token, a cookie keeps it, the page drives.
    b = w.browser()
    b.open(url)
    until(lambda: main_window(b), "the main window on the canvas")
    assert b.d.current_url == bare, b.d.current_url
    cookies = b.d.get_cookies()
    assert len(cookies) == 1, cookies
    assert cookies[0]["httpOnly"] and cookies[0]["sameSite"] == "Strict", cookies
    assert b.role() == "Driving", b.role()
    b.open(bare)  # the cookie opens the page again
    until(lambda: main_window(b), "the main window again, by the cookie")
    stranger.open(bare)  # the other browser has no cookie
    assert not stranger.d.find_elements("id", "screen")


def headless_snaps(stage, w, script):
    """Runs the headless panel with script (its snaps in the work folder); the snaps by name."""
    h = w.panel(stage, frontend="headless", script=script)
    status = h.run_headless()
    assert status == 0, (status, h.stderr())
    return lambda name: harness.read_png(open(os.path.join(h.work, name), "rb").read())


def same_picture(b, snap, what):
    until(lambda: b.canvas() == snap, what + ": the canvas is not the headless snap", timeout=10)


def case_screen(stage, w):
    from selenium.webdriver.common.keys import Keys
    snap = headless_snaps(stage, w, "wait 3000\nsnap main.png\nkey p\nkey Down\nkey Enter\n"
                                    "snap list.png\nkey Down\nkey Enter\nwait 500\n"
                                    "snap chosen.png\nkey Esc\nkey Esc\nkey Alt-X\n")
    panel, url, b = opened(stage, w)
    until(lambda: b.canvas() == snap("main.png"), "the canvas shows the main window as snapped")
    b.keys("p", Keys.DOWN, Keys.ENTER)
    same_picture(b, snap("list.png"), "Print Quality's list")
    tones = len(b.stats()["tones"])
    b.keys(Keys.DOWN, Keys.ENTER)
    same_picture(b, snap("chosen.png"), "Draft chosen")
    until(lambda: len(b.stats()["tones"]) > tones, "the confirmation tone")
    assert b.stats()["tones"][-1][0] > 0
    b.keys(Keys.ESCAPE, Keys.ESCAPE, (Keys.ALT, "x"))
    assert panel.wait() == 0, panel.stderr()
    until(lambda: b.stats()["bye"], "the page told the program has ended")


def case_menu(stage, w):
    from selenium.webdriver.common.keys import Keys
    panel, url, b = opened(stage, w)
    b.keys(Keys.DOWN)
    until(lambda: button_current(b, 137), "Down makes button 1 current")
    b.click(300, 185)  # Print Cartridge: current, its menu not open
    until(lambda: button_current(b, 174), "a click makes button 2 current")
    b.keys("p")  # Printer Settings' menu, its first row current
    until(lambda: light(b, 443, 102), "p opens the Printer Settings menu")
    b.click(500, 133)  # the Print Quality row opens its list
    until(lambda: light(b, 602, 150) and dark(b, 600, 154), "the click opens Print Quality")
    b.keys(Keys.ESCAPE)
    until(lambda: not light(b, 602, 150), "Esc closes the list")
    b.keys(Keys.ESCAPE)
    until(lambda: button_current(b, 100), "Esc closes the menu")


def case_watchers(stage, w):
    from selenium.webdriver.common.keys import Keys
    panel, url, a = opened(stage, w, "driver")
    b = w.browser("watcher")
    b.open(url)
    until(lambda: main_window(b), "the watcher's canvas shows the main window")
    assert a.role() == "Driving" and b.role() == "Watching: read-only", (a.role(), b.role())
    a.quiet()
    before = a.canvas()
    assert b.canvas() == before
    frames = a.stats()["frames"]
    b.keys("p", Keys.DOWN)  # nothing happens, on either screen
    b.click(300, 185)
    time.sleep(1.0)
    assert a.stats()["frames"] == frames and a.canvas() == before and b.canvas() == before
    a.keys("p")  # the driver's key shows on both
    until(lambda: light(a, 443, 102) and light(b, 443, 102), "the driver's p on both screens")
    a.quiet()
    b.quiet()
    assert a.canvas() == b.canvas()
    # The watcher asks, the driver sees it and hands over, and the roles change places.
    b.d.find_element("id", "drive").click()
    until(lambda: "1 watcher asks to drive" in a.js(
        "return document.getElementById('asking').textContent"), "the driver sees the ask")
    a.d.find_element("id", "release").click()
    until(lambda: b.role() == "Driving" and a.role() == "Watching: read-only", "the hand-over")
    b.keys(Keys.ESCAPE)
    until(lambda: button_current(a, 100) and button_current(b, 100), "the new driver's Esc")


def case_reconnect(stage, w):
    port = harness.free_port()
    token_file = os.path.join(w.path, "token")
    panel = w.panel(stage, listen="127.0.0.1:%d" % port, token_file=token_file)
    url = panel.start()
    assert "token=" not in url and token_file in panel.stderr(), panel.stderr()
    token = open(token_file).read().strip()
    b = w.browser()
    b.open(url + "?token=" + token)
    until(lambda: main_window(b), "the main window")
    panel.kill()
    until(lambda: b.js("return !document.getElementById('lost').hidden"), "the page shows the loss")
    panel.start()  # the same port and the kept token
    until(lambda: b.stats()["connects"] == 2 and b.js(
        "return document.getElementById('lost').hidden"), "the page reconnects by itself", 20)
    until(lambda: main_window(b), "the main window after the restart")
    assert b.role() == "Driving"
    # Started again with a token of the moment, the old cookie no longer opens it: the page
    # says so instead of trying blindly.
    panel.kill()
    fresh = w.panel(stage, listen="127.0.0.1:%d" % port)
    fresh.start()
    until(lambda: b.stats()["tokenRefused"] and "no longer opens the panel" in b.js(
        "return document.getElementById('lost-text').textContent"), "the page says the token is old",
        20)


CASES = {"token": case_token, "screen": case_screen, "menu": case_menu,
         "watchers": case_watchers, "reconnect": case_reconnect}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(__doc__)
        return 2
    harness.need_browser()
    stage = sys.argv[1]
    with harness.Work() as w:
        try:
            CASES[sys.argv[2]](stage, w)
        except Exception:
            traceback.print_exc()
            for p in w.panels:
                if getattr(p, "stderr_path", None):
                    print("--- panel stderr:\n" + p.stderr())
            print("FAILED: " + sys.argv[2])
            return 1
    print("passed: " + sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
