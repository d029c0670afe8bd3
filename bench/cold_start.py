#!/usr/bin/env python3
"""Cold start of the client, from the start of its process to the lobby, with a stored sign-in.

    DISPLAY=:N bench/cold_start.py [--runs 7] [--server build/release/server/cardroom-server] CLIENT[=ASSETS] ...

Starts one local server on a free port, stores an editor sign-in in a fresh data directory, then starts each
CLIENT (a cardroom binary, with the assets folder ASSETS, default the tree's) in turn, --runs times each,
interleaved so that every binary meets the same machine load. Each client writes its start-up marks
(CARDROOM_STARTUP_TRACE, engine/runtime/StartupTrace.h); the time of a mark is counted from the moment just
before the process was started. Prints the median of each mark per client, and the time beyond the design's
fixed waits: the whole start less the preloading scene's 3 s wait and the loading view's minimum time of 1 s.
"""
import argparse
import os
import pathlib
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# The design's fixed waits: the preloading scene's timer and the least time the loading view stays up.
PRELOADING_WAIT = 3.0
LOADING_VIEW_MINIMUM = 1.0
LAST_MARK = "loading view hidden"

ROOT = pathlib.Path(__file__).resolve().parent.parent


def read_marks(path):
    marks = {}
    try:
        for line in path.read_text().splitlines():
            name, _, stamp = line.rpartition(" ")
            if name and stamp.isdigit() and name not in marks:
                marks[name] = int(stamp) / 1e6
    except FileNotFoundError:
        pass
    return marks


def start_server(binary, folder):
    port_file = folder / "port"
    log = open(folder / "server.out", "w")
    server = subprocess.Popen([str(binary), "--port", "0", "--port-file", str(port_file), "--data-dir",
                               str(folder / "data" / "server"), "--log-level", "warning"],
                              stdout=log, stderr=subprocess.STDOUT)
    deadline = time.time() + 20
    while time.time() < deadline:
        if port_file.exists() and port_file.read_text().strip():
            return server, int(port_file.read_text().strip())
        if server.poll() is not None:
            sys.exit("the server did not start: " + (folder / "server.out").read_text())
        time.sleep(0.02)
    server.kill()
    sys.exit("the server did not listen in time")


def one_start(client, assets, folder, port, index):
    trace = folder / f"trace-{index}.txt"
    trace.unlink(missing_ok=True)
    environment = dict(os.environ, CARDROOM_STARTUP_TRACE=str(trace), XDG_STATE_HOME=str(folder / "state"))
    begin = time.time()
    process = subprocess.Popen([str(client), "--data-dir", str(folder / "data"), "--server", f"127.0.0.1:{port}",
                                "--assets", str(assets), "--size", "1280x720"],
                               env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = begin + 30
    marks = {}
    while time.time() < deadline:
        marks = read_marks(trace)
        if LAST_MARK in marks or process.poll() is not None:
            break
        time.sleep(0.01)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if LAST_MARK not in marks:
        sys.exit(f"{client}: no lobby within 30 s (marks: {sorted(marks)})")
    return {name: stamp - begin for name, stamp in marks.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("clients", nargs="+", help="a cardroom binary, optionally =its assets folder")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--server", type=pathlib.Path, default=ROOT / "build/release/server/cardroom-server")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs a display: start Xvfb :N and set DISPLAY=:N")

    clients = []
    for given in args.clients:
        binary, _, assets = given.partition("=")
        clients.append((pathlib.Path(binary), pathlib.Path(assets) if assets else ROOT / "assets"))
    folder = pathlib.Path(tempfile.mkdtemp(prefix="cardroom-cold-start-"))
    server, port = start_server(args.server, folder)
    try:
        (folder / "data").mkdir(exist_ok=True)
        (folder / "data" / "SignInData.json").write_text('{"isSignedIn":true,"signInType":0}')
        # A first start makes the player on the server; it is not counted.
        one_start(*clients[0], folder, port, "warm-up")
        results = {client: [] for client in clients}
        for run in range(args.runs):
            for number, client in enumerate(clients):
                results[client].append(one_start(*client, folder, port, f"{run}-{number}"))
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=10)

    for (client, assets), runs in results.items():
        names = sorted({name for marks in runs for name in marks},
                       key=lambda name: statistics.median(m[name] for m in runs if name in m))
        print(f"\n{client} with {assets}  (median of {len(runs)} starts, seconds from the start of the process)")
        for name in names:
            values = [m[name] for m in runs if name in m]
            print(f"  {name:<28} {statistics.median(values):7.3f}   (min {min(values):.3f}, max {max(values):.3f})")
        def median(values):
            return statistics.median(values)
        steps = {
            "start to the preloading wait": [m["assets of scene 0"] for m in runs],
            "loading view past 1 s": [m[LAST_MARK] - m["loading view shown"] - LOADING_VIEW_MINIMUM for m in runs],
            "beyond the fixed waits": [m[LAST_MARK] - PRELOADING_WAIT - LOADING_VIEW_MINIMUM for m in runs],
        }
        for name, values in steps.items():
            print(f"  {name:<28} {median(values):7.3f}")
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
