#!/usr/bin/env python3
"""Regenerates every picture into a scratch folder and compares it with the committed files:

    python3 tools/gen_art/check.py [--assets DIR]

Vector sources, atlas regions, deck data and the catalogue must be byte-identical. A PNG is compared by its
pixels (the committed ones are recompressed by optipng): at most 0.2 % of them may differ by more than 4 % in a
channel, which leaves room for another version of the renderer or its fonts and nothing more. Exits 1 naming
every stale file.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art  # noqa: E402

MAX_DIFFERENT_PIXELS = 0.002


def pixels_close(a, b):
    size = subprocess.run(["identify", "-format", "%w %h", a], capture_output=True, text=True, check=True).stdout
    other = subprocess.run(["identify", "-format", "%w %h", b], capture_output=True, text=True, check=True).stdout
    if size != other:
        return False, f"size {other} instead of {size}"
    w, h = (int(v) for v in size.split())
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", "4%", a, b, "null:"], capture_output=True, text=True)
    try:
        different = float(run.stderr.split()[0])
    except (IndexError, ValueError):
        return False, "compare failed: " + run.stderr.strip()
    return different <= MAX_DIFFERENT_PIXELS * w * h, f"{int(different)} of {w * h} pixels differ"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", default=os.path.join(here, "..", "..", "assets"))
    args = parser.parse_args()
    assets = os.path.abspath(args.assets)
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        for name in ("catalogue.json", "README.md"):
            shutil.copy(os.path.join(assets, name), os.path.join(tmp, name))
        outputs = []
        for scale in (1, 2):
            _, files = gen_art.build(tmp, scale, 4, optimise=False)
            outputs += files
        def verdict(rel):
            fresh, committed = os.path.join(tmp, rel), os.path.join(assets, rel)
            if not os.path.exists(committed):
                return f"{rel}: missing (run tools/gen_art/gen_art.py)"
            if filecmp.cmp(fresh, committed, shallow=False):
                return None
            if rel.endswith(".png"):
                close, why = pixels_close(fresh, committed)
                return None if close else f"{rel}: {why}"
            return f"{rel}: differs from its source"

        with ThreadPoolExecutor(max_workers=4) as pool:
            stale = [v for v in pool.map(verdict, outputs) if v]
    for line in stale:
        print("stale picture: " + line)
    if stale:
        print("Regenerate with: python3 tools/gen_art/gen_art.py && python3 tools/gen_art/gen_art.py --scale 2")
        return 1
    print(f"{len(outputs)} generated files match their sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
