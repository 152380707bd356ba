#!/usr/bin/env python3
"""The panel as the system unit runs it: the installed programs, unit and service settings
(cmake --install into the test's folder), the unit's environment alone with its state folder (%S)
and its configuration folder inside the test's folder, ExecStart as the unit says. Its state lands in the state folder and
nowhere else, the token file is the service's alone and outlives a restart (a scraper keeps its
access), and on a machine without the printer (LPT1 auto) its metrics say so, not Ready.

run.py BUILD_DIR"""

import json
import os
import re
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "metrics"))
import panels  # noqa: E402


def unit_lines(unit, key):
    with open(unit) as f:
        return [line.split("=", 1)[1].strip() for line in f if line.startswith(key + "=")]


def start(command, env, folder):
    out = open(os.path.join(folder, "out.txt"), "a")
    return subprocess.Popen(command, cwd="/", env=env, stdin=subprocess.DEVNULL, stdout=out,
                            stderr=subprocess.STDOUT), out


def stop(process, out):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    out.close()


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="inkdesk-service-")
    process = None
    try:
        prefix, state = (os.path.join(work, d) for d in ("usr", "var/lib"))
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        os.makedirs(state)
        unit = os.path.join(prefix, "lib", "systemd", "system", "inkdesk-web.service")
        etc = os.path.join(prefix, "etc")
        # The service's settings as installed, their state folder moved into the test's.
        service_ini = os.path.join(etc, "inkdesk", "service", "inkdesk", "inkpc.ini")
        with open(service_ini) as f:
            text = f.read().replace("/var/lib/", state + "/")
        with open(service_ini, "w") as f:
            f.write(text)

        port = panels.free_port()
        env = {"PATH": "/usr/bin:/bin"}
        for assignment in unit_lines(unit, "Environment"):
            for word in shlex.split(assignment):
                name, value = word.split("=", 1)
                env[name] = value.replace("%S", state)
        # Configured for the build's prefix: the same folder under the test's.
        assert env["XDG_CONFIG_HOME"].endswith("/etc/inkdesk/service"), env
        env["XDG_CONFIG_HOME"] = os.path.join(etc, "inkdesk", "service")
        env["INKDESK_WEB"] = "127.0.0.1:%d" % port
        if "INKPC_LOCK_DIR" in os.environ:
            env["INKPC_LOCK_DIR"] = os.environ["INKPC_LOCK_DIR"]
        [exec_start] = unit_lines(unit, "ExecStart")
        command = [re.sub(r"\$\{(\w+)\}", lambda m: env[m.group(1)], w)
                   for w in shlex.split(exec_start)]
        assert command[0].endswith("/bin/inkdesk"), command
        command[0] = os.path.join(prefix, "bin", "inkdesk")
        open(os.path.join(work, "out.txt"), "w").close()
        before = sorted(os.listdir(work))

        token_file = os.path.join(state, "inkdesk", "token")
        tokens = []
        for run in (1, 2):
            process, out = start(command, env, work)

            def metrics():
                if process.poll() is not None:
                    raise AssertionError("the panel ended with %d" % process.returncode)
                if not os.path.exists(token_file):
                    return None
                with open(token_file) as f:
                    token = f.read().strip()
                try:
                    code, _, body = panels.get("http://127.0.0.1:%d/metrics" % port, token=token)
                except OSError:
                    return None
                return (token, body) if code == 200 else None

            token, text = panels.until(metrics, "metrics from the service", timeout=30, step=0.1)
            tokens.append(token)
            mode = stat.S_IMODE(os.stat(token_file).st_mode)
            assert mode == 0o600, oct(mode)
            lines = text.splitlines()
            assert 'inkdesk_printer_ready{endpoint="auto",port="1"} 0' in lines, text
            assert not any(l.startswith("inkdesk_printer_ink_level{") for l in lines), text
            assert not any(l.startswith("inkdesk_printer_last_successful_poll") for l in lines), text
            [failed] = [l for l in lines if l.startswith("inkdesk_printer_failed_polls_total{")]
            assert int(failed.split()[-1]) >= 1, failed
            code, _, body = panels.get("http://127.0.0.1:%d/api/status" % port, token=token)
            status = json.loads(body)
            assert code == 200 and status["endpoint"] == "auto" and not status["ready"], body
            print("run %d: %s" % (run, failed))
            stop(process, out)
            process = None

        assert tokens[0] == tokens[1], tokens
        # Everything it keeps is in its state folder: the disk it made and the token.
        assert os.path.isdir(os.path.join(state, "inkdesk", "data", "inkdesk", "C", "QX2740"))
        assert sorted(os.listdir(work)) == before, (before, os.listdir(work))
        assert sorted(os.listdir(os.path.join(state, "inkdesk"))) == ["data", "token"], \
            os.listdir(os.path.join(state, "inkdesk"))
        with open(os.path.join(work, "out.txt")) as f:
            said = f.read()
        print(said, end="")
        assert "LPT1: no printer" in said, said
    except AssertionError as e:
        print("FAIL: %s" % e)
        out = os.path.join(work, "out.txt")
        if os.path.exists(out):
            print(open(out).read())
        return 1
    finally:
        if process:
            process.kill()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
