"""Headless panels with the web front-end, for the status and metrics tests: each in a folder of
its own (a copy of the staged C:, machine settings with an in-process simulated printer and the
access token in a token file), reached over loopback with the token as a scraper sends it."""

import json
import os
import shutil
import subprocess
import sys
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "browser"))
from harness import free_port, skip, until  # noqa: E402,F401

TOKEN = "0123456789abcdef0123456789abcdef"


def get(url, token=TOKEN, timeout=5):
    """(status, content type, body) of a GET with the token as a Bearer header."""
    request = urllib.request.Request(url)
    if token:
        request.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(request, timeout=timeout) as r:
            return r.status, r.headers.get("Content-Type", ""), r.read().decode("utf-8")
    except urllib.error.HTTPError as e:
        return e.code, e.headers.get("Content-Type", ""), e.read().decode("utf-8")


class Panel:
    def __init__(self, build, folder, sim_words):
        self.build = build
        self.folder = folder
        os.makedirs(folder)
        shutil.copytree(os.path.join(build, "stage", "disk", "C"), os.path.join(folder, "C"))
        # The token file must be the owner's alone.
        token_file = os.path.join(folder, "token")
        with open(os.open(token_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(TOKEN + "\n")
        self.settings = os.path.join(folder, "inkpc.ini")
        with open(self.settings, "w") as f:
            f.write("[display]\nfrontend = web\n[web]\ntoken_file = token\n"
                    "[drive.C]\npath = C\n[lpt1]\nendpoint = sim\n"
                    "[sim]\noutput = none\nstate = none\n" + sim_words)
        self.env = dict(os.environ)
        self.env.update({"INKPC_CONFIG": self.settings, "HOME": folder,
                         "XDG_STATE_HOME": os.path.join(folder, "state"),
                         "XDG_DATA_HOME": os.path.join(folder, "data"),
                         "XDG_CONFIG_HOME": os.path.join(folder, "config")})
        self.port = free_port()
        self.out = open(os.path.join(folder, "out.txt"), "w")
        self.process = subprocess.Popen(
            [os.path.join(build, "panel", "inkdesk"), "--web", "127.0.0.1:%d" % self.port],
            cwd=folder, env=self.env, stdin=subprocess.DEVNULL, stdout=self.out,
            stderr=subprocess.STDOUT)

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def status(self, settled=lambda s: True):
        """The status object's (key, value) pairs in order, once the panel has polled its
        printer and settled(object) holds."""
        def polled():
            if self.process.poll() is not None:
                raise AssertionError("the panel ended: " + self.said())
            try:
                code, _, body = get(self.url("/api/status"))
            except OSError:
                return None
            if code != 200 or not settled(json.loads(body)):
                return None
            return json.loads(body, object_pairs_hook=list)
        return until(polled, "status from the panel", timeout=30, step=0.1)

    def said(self):
        with open(os.path.join(self.folder, "out.txt")) as f:
            return f.read()

    def inkctl(self, *args):
        """inkctl on the same machine settings: a printer in the same state as the panel's."""
        return subprocess.run([os.path.join(self.build, "ctl", "inkctl")] + list(args),
                              cwd=self.folder, env=self.env, capture_output=True, text=True,
                              timeout=60)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.out.close()
