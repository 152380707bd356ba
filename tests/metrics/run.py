#!/usr/bin/env python3
"""The status API and the metrics of live panels (the web front-end on the simulated printer):

  status    GET /api/status is inkctl status --json for a printer in the same state, key for
            key and in order, for a ready printer with a colour cartridge and one low on ink
  promtool  promtool check metrics accepts a live /metrics, which holds every value
  scrape    a Prometheus server on loopback scrapes two panels (one low on ink) and its query
            API gives back both panels' ink levels

run.py CASE BUILD_DIR. Exit 77 (skipped) where promtool or prometheus is missing."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panels  # noqa: E402

READY = "cartridge = colour\nink = 6 5 6 4\n"
LOW = "cartridge = black\nink = 1 1 1 1\n"


def case_status(build, work):
    # A ready printer, one low on ink, and one out of paper, for which inkctl also says why it
    # exits 5: its failure keys come after the printer's, which the server has alone.
    states = ((READY, 0, []), (LOW, 0, []), (READY + "paper = out\n", 2,
                                                  ["error", "message", "exit_status"]))
    for n, (words, status, failure) in enumerate(states):
        panel = panels.Panel(build, os.path.join(work, "panel%d" % n), "[sim]\n" + words)
        try:
            served = panel.status(lambda s: s["status"] == status)
            ctl = panel.inkctl("--json", "status")
            assert ctl.returncode == (5 if failure else 0), ctl.stderr
            printed = json.loads(ctl.stdout, object_pairs_hook=list)
            assert [k for k, _ in printed[len(served):]] == failure, printed
            assert served == printed[:len(served)], "\n%s\n%s" % (served, printed)
            for key, value in printed:
                print("  %-12s %s" % (key, json.dumps(value)))
        finally:
            panel.stop()


def case_promtool(build, work):
    if not shutil.which("promtool"):
        panels.skip("promtool is not installed (tools/deps --test brings it)")
    panel = panels.Panel(build, os.path.join(work, "panel"), "[sim]\n" + READY)
    try:
        panel.status()
        code, kind, text = panels.get(panel.url("/metrics"))
        assert code == 200 and kind.startswith("text/plain; version=0.0.4"), (code, kind)
        check = subprocess.run(["promtool", "check", "metrics"], input=text, text=True,
                               capture_output=True, timeout=60)
        assert check.returncode == 0 and not check.stdout + check.stderr, check.stdout + check.stderr
        for line in ('inkdesk_printer_status{endpoint="sim",port="1",code="0",'
                     'text="Printer is Ready"} 1',
                     'inkdesk_printer_ready{endpoint="sim",port="1"} 1',
                     'inkdesk_printer_cartridge{endpoint="sim",port="1",cartridge="colour"} 1',
                     'inkdesk_printer_ink_level{endpoint="sim",port="1",colour="magenta"} 6',
                     'inkdesk_printer_failed_polls_total{endpoint="sim",port="1"} 0'):
            assert line in text.splitlines(), line + "\n" + text
        assert "inkdesk_printer_last_successful_poll_timestamp_seconds{" in text, text
        code, _, _ = panels.get(panel.url("/metrics"), token=None)
        assert code == 401, code
    finally:
        panel.stop()


def case_scrape(build, work):
    if not shutil.which("prometheus"):
        panels.skip("prometheus is not installed (tools/deps --test brings it)")
    ready = panels.Panel(build, os.path.join(work, "ready"), "[sim]\n" + READY)
    low = panels.Panel(build, os.path.join(work, "low"), "[sim]\n" + LOW)
    prometheus = None
    try:
        for p in (ready, low):
            p.status()
        port = panels.free_port()
        config = os.path.join(work, "prometheus.yml")
        with open(config, "w") as f:
            f.write("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                    "scrape_configs:\n  - job_name: inkdesk\n"
                    "    authorization:\n      type: Bearer\n"
                    "      credentials_file: %s\n"
                    "    static_configs:\n      - targets: ['127.0.0.1:%d', '127.0.0.1:%d']\n"
                    % (os.path.join(ready.folder, "token"), ready.port, low.port))
        log = open(os.path.join(work, "prometheus.log"), "w")
        prometheus = subprocess.Popen(
            ["prometheus", "--config.file=" + config,
             "--storage.tsdb.path=" + os.path.join(work, "data"),
             "--web.listen-address=127.0.0.1:%d" % port, "--log.level=warn"],
            cwd=work, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)

        def query(expr):
            if prometheus.poll() is not None:
                raise AssertionError("prometheus ended")
            try:
                code, _, body = panels.get("http://127.0.0.1:%d/api/v1/query?query=%s"
                                           % (port, urllib.parse.quote(expr)), token=None)
            except OSError:
                return None
            if code != 200:
                return None
            return {r["metric"]["instance"] + " " + r["metric"].get("colour", ""): r["value"][1]
                    for r in json.loads(body)["data"]["result"]}

        levels = panels.until(lambda: (lambda r: r if r and len(r) == 10 else None)(
                                  query("inkdesk_printer_ink_level")),
                              "ink levels of both panels in Prometheus", timeout=30, step=0.1)
        at = {"ready": "127.0.0.1:%d " % ready.port, "low": "127.0.0.1:%d " % low.port}
        expected = {at["ready"] + "black": "6", at["ready"] + "cyan": "5",
                    at["ready"] + "magenta": "6", at["ready"] + "yellow": "4",
                    at["ready"] + "colour": "4",
                    at["low"] + "black": "1", at["low"] + "cyan": "1",
                    at["low"] + "magenta": "1", at["low"] + "yellow": "1", at["low"] + "colour": "1"}
        assert levels == expected, levels
        up = query("up")
        assert up == {at["ready"]: "1", at["low"]: "1"}, up
        low_ink = query("inkdesk_printer_ink_level{colour=\"black\"} <= 1")
        assert low_ink == {at["low"] + "black": "1"}, low_ink
        for key, value in sorted(levels.items()):
            print("  %-24s %s" % (key, value))
    finally:
        if prometheus:
            prometheus.terminate()
            prometheus.wait(20)
        ready.stop()
        low.stop()


def main():
    case, build = sys.argv[1], os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="inkdesk-metrics-")
    try:
        {"status": case_status, "promtool": case_promtool, "scrape": case_scrape}[case](build, work)
    except AssertionError as e:
        print("FAIL: %s" % e)
        for name in sorted(os.listdir(work)):
            out = os.path.join(work, name, "out.txt")
            if os.path.exists(out):
                print("--- %s:\n%s" % (name, open(out).read()))
        log = os.path.join(work, "prometheus.log")
        if os.path.exists(log):
            print("--- prometheus:\n" + open(log).read())
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
