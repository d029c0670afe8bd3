#!/usr/bin/env python3
"""The screen gallery: the client plays itself against a local server and leaves a picture of every screen,
pop-up and panel it opens, at 1920x1080, 1280x720 and 1024x768, in English and Russian, in one folder with an
index page that shows them side by side.

    tools/gallery/run_gallery.py [--build build/release] [--out build/gallery] [--matches 1]
                                 [--languages English,Russian] [--sizes 1920x1080,...] [--jobs 3]

Each language and size is one cold start of `cardroom --headless --autoplay N --screenshot-dir ...` (the
language and login screens, the lobby, the settings, profile and store, a match with its result and replay
pop-ups). Each picture of a view is kept as <View>_<language>_<size>.png, a later opening of the same view as
<View>-2_<language>_<size>.png. A run that fails or does not end in time keeps its log, its server log and the
screen at the fault (runs/<language>-<size>/) and is named in the index; views of the catalogue that no run
opened are listed at its end. With the build's unit tests, the gameplay moments that one match seldom shows
(staged by the gameplay gallery test) follow in a second table (moments/).
"""

import argparse
import concurrent.futures
import html
import json
import os
import re
import shutil
import signal
import subprocess
import sys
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


def play(build, folder, port, server_data, language, size, matches, timeout):
    data = folder / f"{language}-{size}"
    data.mkdir(parents=True)
    (data / "settings.toml").write_text(
        f'[server]\nhost = "127.0.0.1"\nport = {port}\nca_file = "{server_data / "ca.pem"}"\n'
        f'debug_secret = "{(server_data / "debug-secret").read_text().strip()}"\n')
    shots = data / "shots"
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
    with open(data / "stdout.log", "w") as stdout, open(data / "stderr.log", "w") as stderr:
        client = subprocess.Popen([str(build / "cardroom"), "--headless", "--size", size, "--data-dir", str(data),
                                   "--log-dir", str(data), "--autoplay", str(matches), "--autoplay-language",
                                   language, "--screenshot-dir", str(shots)],
                                  env=environment, stdout=stdout, stderr=stderr)
        try:
            status = client.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            client.kill()
            client.wait()
            status = "timed out after %d s" % timeout
    output = (data / "stdout.log").read_text(errors="replace").splitlines()
    errors = (data / "stderr.log").read_text(errors="replace").splitlines()
    summary = [line for line in output if line.startswith("autoplay:")]
    faults = [line for line in errors if line.startswith("autoplay: fault") or line.startswith("autoplay: warning")]
    return language, size, shots, status, summary, faults


MOMENT = re.compile(r"^(en|ru)-(.+)_(\d+x\d+)\.png$")


def moments(build, out):
    """The gameplay screen's moments that a single match seldom shows (the loading and stay-or-leave pop-ups, a
    disconnected opponent, a won and a lost result, the chat panel), staged by the gameplay gallery test on the
    headless backend: {(moment, language, size): file name}."""
    test = build / "tests" / "unit" / "gameplay" / "unit_gameplay"
    if not test.exists():
        return {}
    folder = out / "moments"
    environment = dict(os.environ, CARDROOM_SCREENSHOTS=str(folder))
    with open(out / "runs" / "moments.log", "w") as log:
        subprocess.run([str(test), "--gtest_filter=*GameplayScreenGallery*"], env=environment, stdout=log,
                       stderr=subprocess.STDOUT, timeout=600)
    cells = {}
    for picture in sorted(folder.glob("*.png")) if folder.exists() else []:
        match = MOMENT.match(picture.name)
        if match:
            language = "English" if match.group(1) == "en" else "Russian"
            cells[(match.group(2), language, match.group(3))] = "moments/" + picture.name
    return cells


def catalogue_views():
    """The names of the templates that open as a screen, pop-up, panel or the HUD."""
    names = []
    for template in sorted((ROOT / "assets" / "views").glob("*.json")):
        try:
            root = json.loads(template.read_text())
        except ValueError:
            continue
        if any("viewType" in component.get("values", {}) for component in root.get("components", [])):
            names.append(re.sub(r"[^A-Za-z0-9_-]+", "-", root.get("name", template.stem)).strip("-"))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", help="build folder with cardroom and server/cardroom-server")
    parser.add_argument("--out", default=str(ROOT / "build" / "gallery"), help="the gallery's folder")
    parser.add_argument("--matches", type=int, default=1, help="matches each run plays")
    parser.add_argument("--languages", default=",".join(LANGUAGES), help="comma-separated: English,Russian")
    parser.add_argument("--sizes", default=",".join(SIZES), help="comma-separated window sizes")
    parser.add_argument("--jobs", type=int, default=3, help="clients that play at the same time")
    parser.add_argument("--timeout", type=int, default=600, help="seconds one run may take")
    parser.add_argument("--no-moments", action="store_true",
                        help="leave out the gameplay moments staged by the unit gallery test")
    args = parser.parse_args()
    languages = [language for language in args.languages.split(",") if language]
    sizes = [size for size in args.sizes.split(",") if size]
    unknown = [language for language in languages if language not in LANGUAGES]
    if unknown:
        sys.exit("run_gallery: unknown language " + ", ".join(unknown) + " (English or Russian)")
    build = find_build(args.build)
    out = Path(args.out).resolve()
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    folder = out / "runs"
    folder.mkdir()
    server, port, server_data = start_server(build, folder)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            runs = list(pool.map(lambda job: play(build, folder, port, server_data, *job, args.matches,
                                                  args.timeout),
                                 [(language, size) for language in languages for size in sizes]))
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()

    views = []          # in the order they first opened
    cells = {}          # (view, language, size) -> file name
    notes = []
    for language, size, shots, status, summary, faults in runs:
        notes.append((language, size, status, summary, faults))
        if not shots.exists():
            continue
        openings = {}
        for picture in sorted(shots.iterdir()):
            if picture.name == "fault.png":
                view = "fault"
            else:
                match = PICTURE.match(picture.name)
                if not match:
                    continue
                view = match.group(2)
                openings[view] = openings.get(view, 0) + 1
                if openings[view] > 1:
                    view += "-%d" % openings[view]
            if view not in views:
                views.append(view)
            name = f"{view}_{LANGUAGES[language]}_{size}.png"
            shutil.copy(picture, out / name)
            cells[(view, language, size)] = name

    opened = {view.rsplit("-", 1)[0] if re.search(r"-\d+$", view) else view for view in views}
    unopened = [view for view in catalogue_views() if view not in opened]
    if "fault" in views:
        views.remove("fault")
        views.append("fault")
    staged = moments(build, out) if not args.no_moments else {}
    write_index(out, views, cells, notes, languages, sizes, unopened, staged)
    for language, size, status, summary, faults in notes:
        print(f"{language} {size}: exit {status}; {' '.join(summary)}")
        for fault in faults:
            print("   ", fault)
    print(f"{len(cells)} pictures of {len(views)} views in {out}; open {out / 'index.html'}")
    if unopened:
        print("not opened by any run: " + ", ".join(unopened))
    return 0 if all(status == 0 for _, _, status, _, _ in notes) else 1


def table_rows(names, cells, languages, sizes):
    rows = []
    for view in names:
        for language in languages:
            cells_html = []
            for size in sizes:
                name = cells.get((view, language, size))
                cells_html.append(f'<td><a href="{name}"><img src="{name}" loading="lazy"></a></td>' if name
                                  else "<td class=missing>not opened</td>")
            rows.append(f"<tr><th>{html.escape(view)}<br><small>{language}</small></th>{''.join(cells_html)}</tr>")
    return rows


def write_index(out, views, cells, notes, languages, sizes, unopened, staged):
    rows = table_rows(views, cells, languages, sizes)
    moment_names = sorted({moment for moment, _, _ in staged})
    moment_rows = table_rows(moment_names, staged, languages, sizes)
    header = f"<tr><th>view</th>{''.join(f'<th>{s}</th>' for s in sizes)}</tr>"
    staged_html = (f"<h2>Gameplay moments (staged by the gameplay gallery test)</h2><table>{header}"
                   f"{''.join(moment_rows)}</table>" if moment_rows else "")
    runs = "".join(f"<li>{language} {size}: exit {html.escape(str(status))}; {html.escape(' '.join(summary))}"
                   + (f' (<a href="runs/{language}-{size}/stderr.log">log</a>)' if status != 0 else "")
                   + "".join(f"<br><code>{html.escape(f)}</code>" for f in faults) + "</li>"
                   for language, size, status, summary, faults in notes)
    missing = (f"<p>Not opened by any run: {html.escape(', '.join(unopened))}</p>" if unopened else "")
    (out / "index.html").write_text(f"""<!doctype html>
<html><head><meta charset="utf-8"><title>Cardroom screen gallery</title>
<style>
body {{ font-family: sans-serif; background: #1b1f1d; color: #ddd; }}
a {{ color: #9cf; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #444; padding: 4px; vertical-align: top; }}
th {{ text-align: left; width: 12em; }}
img {{ width: 420px; display: block; }}
.missing {{ color: #888; text-align: center; }}
</style></head><body>
<h1>Cardroom screen gallery</h1>
<ul>{runs}</ul>
{missing}
<table>{header}
{''.join(rows)}
</table>
{staged_html}
</body></html>
""")


if __name__ == "__main__":
    sys.exit(main())
