#!/usr/bin/env python3
"""The screen gallery: the client plays itself against a local server and leaves a picture of every screen,
pop-up and panel it opens, at 1920x1080, 1280x720 and 1024x768, in English and Russian, in one folder with an
index page that shows them side by side.

    tools/gallery/run_gallery.py [--build build/release] [--out build/gallery] [--matches 1]

Each language and size is one cold start of `cardroom --headless --autoplay N --screenshot-dir ...` (the
language and login screens, the lobby, the settings, profile and store, a match with its result and replay
pop-ups). The first picture of each view of a run is kept as <View>_<language>_<size>.png.
"""

import argparse
import concurrent.futures
import html
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SIZES = ["1920x1080", "1280x720", "1024x768"]
LANGUAGES = {"English": "en", "Russian": "ru"}
PICTURE = re.compile(r"^(\d{4})-(.+)\.png$")


def find_build(requested):
    candidates = [Path(requested)] if requested else [ROOT / "build" / "release", ROOT / "build" / "dev"]
    for build in candidates:
        if (build / "cardroom").exists() and (build / "server" / "cardroom-server").exists():
            return build.resolve()
    sys.exit("run_gallery: no build with cardroom and server/cardroom-server in " +
             ", ".join(str(c) for c in candidates) + " (cmake --build build/release first)")


def start_server(build, folder):
    data = folder / "server"
    data.mkdir(parents=True)
    port_file = folder / "port"
    log = open(folder / "server.log", "w")
    server = subprocess.Popen([str(build / "server" / "cardroom-server"), "--data-dir", str(data), "--port", "0",
                               "--port-file", str(port_file), "--bot-think-ms", "150", "--bot-fill-wait-ms", "100",
                               "--log-level", "warning"], stdout=log, stderr=subprocess.STDOUT)
    for _ in range(600):
        if port_file.exists() and port_file.read_text().strip():
            return server, int(port_file.read_text().strip()), data
        if server.poll() is not None:
            sys.exit("run_gallery: the server did not start; see " + str(folder / "server.log"))
        time.sleep(0.05)
    server.kill()
    sys.exit("run_gallery: the server did not listen within 30 s")


def play(build, folder, port, server_data, language, size, matches):
    data = folder / f"client-{language}-{size}"
    data.mkdir(parents=True)
    (data / "settings.toml").write_text(
        f'[server]\nhost = "127.0.0.1"\nport = {port}\nca_file = "{server_data / "ca.pem"}"\n'
        f'debug_secret = "{(server_data / "debug-secret").read_text().strip()}"\n')
    shots = folder / f"shots-{language}-{size}"
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
    run = subprocess.run([str(build / "cardroom"), "--headless", "--size", size, "--data-dir", str(data),
                          "--log-dir", str(data), "--autoplay", str(matches), "--autoplay-language", language,
                          "--screenshot-dir", str(shots)],
                         env=environment, capture_output=True, text=True, timeout=900)
    summary = [line for line in run.stdout.splitlines() if line.startswith("autoplay:")]
    faults = [line for line in run.stderr.splitlines() if line.startswith("autoplay: fault") or
              line.startswith("autoplay: warning")]
    return language, size, shots, run.returncode, summary, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", help="build folder with cardroom and server/cardroom-server")
    parser.add_argument("--out", default=str(ROOT / "build" / "gallery"), help="the gallery's folder")
    parser.add_argument("--matches", type=int, default=1, help="matches each run plays")
    args = parser.parse_args()
    build = find_build(args.build)
    out = Path(args.out).resolve()
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    with tempfile.TemporaryDirectory(prefix="cardroom-gallery-") as temporary:
        folder = Path(temporary)
        server, port, server_data = start_server(build, folder)
        try:
            with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
                runs = list(pool.map(lambda job: play(build, folder, port, server_data, *job, args.matches),
                                     [(language, size) for language in LANGUAGES for size in SIZES]))
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=20)

        views = []          # in the order they first opened
        cells = {}          # (view, language, size) -> file name
        notes = []
        for language, size, shots, status, summary, faults in runs:
            notes.append((language, size, status, summary, faults))
            if not shots.exists():
                continue
            for picture in sorted(shots.iterdir()):
                match = PICTURE.match(picture.name)
                if not match:
                    continue
                view = match.group(2)
                if view not in views:
                    views.append(view)
                key = (view, language, size)
                if key not in cells:
                    name = f"{view}_{LANGUAGES[language]}_{size}.png"
                    shutil.copy(picture, out / name)
                    cells[key] = name

    write_index(out, views, cells, notes)
    for language, size, status, summary, faults in notes:
        print(f"{language} {size}: exit {status}; {' '.join(summary)}")
        for fault in faults:
            print("   ", fault)
    print(f"{len(cells)} pictures of {len(views)} views in {out}; open {out / 'index.html'}")
    return 0 if all(status == 0 for _, _, status, _, _ in notes) else 1


def write_index(out, views, cells, notes):
    rows = []
    for view in views:
        for language in LANGUAGES:
            cells_html = []
            for size in SIZES:
                name = cells.get((view, language, size))
                cells_html.append(f'<td><a href="{name}"><img src="{name}" loading="lazy"></a></td>' if name
                                  else "<td class=missing>not opened</td>")
            rows.append(f"<tr><th>{html.escape(view)}<br><small>{language}</small></th>{''.join(cells_html)}</tr>")
    runs = "".join(f"<li>{language} {size}: exit {status}; {html.escape(' '.join(summary))}"
                   + "".join(f"<br><code>{html.escape(f)}</code>" for f in faults) + "</li>"
                   for language, size, status, summary, faults in notes)
    (out / "index.html").write_text(f"""<!doctype html>
<html><head><meta charset="utf-8"><title>Cardroom screen gallery</title>
<style>
body {{ font-family: sans-serif; background: #1b1f1d; color: #ddd; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #444; padding: 4px; vertical-align: top; }}
th {{ text-align: left; width: 12em; }}
img {{ width: 420px; display: block; }}
.missing {{ color: #888; text-align: center; }}
</style></head><body>
<h1>Cardroom screen gallery</h1>
<ul>{runs}</ul>
<table><tr><th>view</th>{''.join(f'<th>{s}</th>' for s in SIZES)}</tr>
{''.join(rows)}
</table></body></html>
""")


if __name__ == "__main__":
    sys.exit(main())
