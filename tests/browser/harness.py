"""The panel with its web front-end, and headless Chromium driven by Selenium, for the browser
tests and the figures benchmark. Each run has a folder of its own (a copy of the staged disk,
its settings, the browsers' profiles) that goes when it ends."""

import base64
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


def need_browser():
    """Selenium and Debian's chromium with its driver, or the run ends as skipped."""
    for tool in ("chromium", "chromedriver"):
        if not shutil.which(tool):
            skip(tool + " is not installed (tools/deps --test installs it)")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is not installed (tools/deps --test installs it)")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def until(condition, what, timeout=10.0, step=0.02):
    """Waits for condition() to be true; fails with what after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out: " + what)
        time.sleep(step)


def read_png(data):
    """An 8-bit RGB or RGBA PNG (not interlaced) as (width, height, RGB bytes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("unsupported PNG")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    rgb = b"".join(r if bpp == 3 else bytes(v for i, v in enumerate(r) if i % 4 != 3)
                   for r in rows)
    return width, height, rgb


class Panel:
    """inkdesk from a copy of the staged disk with the in-process simulated printer."""

    def __init__(self, work, stage, program="inkdesk", frontend="web", listen="127.0.0.1:0",
                 script="", token_file=None):
        self.work, self.program = work, program
        os.makedirs(work)
        self.settings = os.path.join(work, "inkpc.ini")
        shutil.copytree(os.path.join(stage, "disk"), os.path.join(work, "disk"))
        ini = ["[display]", "frontend = " + frontend, "[drive.C]", "path = disk/C",
               "[lpt1]", "endpoint = sim", "[sim]", "output = printer-output"]
        if frontend == "web":
            ini += ["[web]", "listen = " + listen]
            if token_file:
                ini.append("token_file = " + token_file)
        else:
            with open(os.path.join(work, "script.txt"), "w") as f:
                f.write(script)
            ini += ["[input]", "script = script.txt"]
        with open(self.settings, "w") as f:
            f.write("\n".join(ini) + "\n")
        self.proc, self.url = None, None

    def env(self):
        e = dict(os.environ)
        e.update(INKPC_CONFIG=self.settings, HOME=os.path.join(self.work, "home"),
                 XDG_STATE_HOME=os.path.join(self.work, "state"),
                 XDG_DATA_HOME=os.path.join(self.work, "data"),
                 XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        return e

    def exe(self):
        return os.path.join(self.work, "disk", "C", "QX2740", self.program)

    def start(self):
        """Starts it and returns the address it printed."""
        self.stderr_path = os.path.join(self.work, "stderr-%d.txt" % time.monotonic_ns())
        with open(self.stderr_path, "w") as err:
            self.proc = subprocess.Popen([self.exe()], env=self.env(), stderr=err,
                                         stdin=subprocess.DEVNULL, cwd=self.work)

        def printed():
            if self.proc.poll() is not None:
                raise AssertionError("the panel ended at once: " + self.stderr())
            m = re.search(r"the panel is at (\S+)", self.stderr())
            return m and m.group(1)

        self.url = until(printed, "the panel's address on stderr")
        return self.url

    def stderr(self):
        with open(self.stderr_path) as f:
            return f.read()

    def kill(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()

    def wait(self, timeout=20):
        return self.proc.wait(timeout)

    def run_headless(self, timeout=60):
        """Runs the headless panel to its end; its exit status."""
        self.stderr_path = os.path.join(self.work, "stderr-headless.txt")
        with open(self.stderr_path, "w") as err:
            return subprocess.run([self.exe()], env=self.env(), stderr=err,
                                  stdin=subprocess.DEVNULL, cwd=self.work,
                                  timeout=timeout).returncode


class Browser:
    """Headless Chromium on a page of the panel. Flags as the machine's notes advise; no
    sandbox only for root, who cannot start it otherwise."""

    def __init__(self, work, name="browser"):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        o = webdriver.ChromeOptions()
        for a in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--window-size=1000,800", "--autoplay-policy=no-user-gesture-required",
                  "--user-data-dir=" + os.path.join(work, "chrome-" + name)):
            o.add_argument(a)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            o.add_argument("--no-sandbox")
        self.d = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=o)

    def quit(self):
        self.d.quit()

    def open(self, url):
        self.d.get(url)

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def stats(self):
        return self.js("return window.inkdesk ? {frames: inkdesk.frames, bytes: inkdesk.bytes,"
                       " largest: inkdesk.largest, state: inkdesk.state, bye: inkdesk.bye,"
                       " connects: inkdesk.connects, tones: inkdesk.tones,"
                       " tokenRefused: inkdesk.tokenRefused} : null")

    def role(self):
        return self.js("return document.getElementById('role').textContent")

    def pixel(self, x, y):
        return tuple(self.js("const c = document.getElementById('screen');"
                             "return Array.from(c.getContext('2d').getImageData("
                             "arguments[0], arguments[1], 1, 1).data.slice(0, 3));", x, y))

    def canvas(self):
        """The canvas as (width, height, RGB bytes)."""
        url = self.js("return document.getElementById('screen').toDataURL('image/png')")
        return read_png(base64.b64decode(url.split(",", 1)[1]))

    def quiet(self, ms=500, timeout=15):
        """Waits until no frame has come for ms milliseconds."""
        last = [self.stats()["frames"], time.monotonic()]

        def settled():
            n = self.stats()["frames"]
            if n != last[0]:
                last[0], last[1] = n, time.monotonic()
            return n > 0 and time.monotonic() - last[1] > ms / 1000

        until(settled, "the screen to settle", timeout)

    def keys(self, *keys):
        """Keys as a user types them on the page (selenium.webdriver.common.keys names)."""
        from selenium.webdriver.common.action_chains import ActionChains
        a = ActionChains(self.d)
        for k in keys:
            if isinstance(k, tuple):  # (modifier, key)
                a.key_down(k[0]).send_keys(k[1]).key_up(k[0])
            else:
                a.send_keys(k)
        a.perform()

    def click(self, x, y, double=False, right=False):
        """A click on screen pixel (x, y) of the canvas, wherever the page has put it."""
        from selenium.webdriver.common.action_chains import ActionChains
        c = self.d.find_element("id", "screen")
        r = self.js("const c = arguments[0], b = c.getBoundingClientRect();"
                    "return [b.width, b.height, c.clientLeft, c.clientTop, c.clientWidth,"
                    " c.clientHeight, c.width, c.height];", c)
        bw, bh, left, top, cw, ch, w, h = r
        dx = left + (x + 0.5) * cw / w - bw / 2
        dy = top + (y + 0.5) * ch / h - bh / 2
        a = ActionChains(self.d).move_to_element_with_offset(c, int(round(dx)), int(round(dy)))
        if double:
            a.double_click()
        elif right:
            a.context_click()
        else:
            a.click()
        a.perform()


class Work:
    """A private folder for one run; removed at the end unless INK_KEEP_WORK is set."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="inkdesk-browser-")
        self.panels, self.browsers = [], []
        return self

    def panel(self, stage, **kw):
        """A panel in a folder of its own: its disk, its printer's state."""
        p = Panel(os.path.join(self.path, "panel-%d" % len(self.panels)), stage, **kw)
        self.panels.append(p)
        return p

    def browser(self, name="browser"):
        b = Browser(self.path, name)
        self.browsers.append(b)
        return b

    def __exit__(self, *exc):
        for b in self.browsers:
            try:
                b.quit()
            except Exception:
                pass
        for p in self.panels:
            p.kill()
        if os.environ.get("INK_KEEP_WORK"):
            print("kept " + self.path)
        else:
            shutil.rmtree(self.path, ignore_errors=True)
        return False
