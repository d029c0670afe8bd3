#!/usr/bin/env python3
"""The layering check on small planted trees: what it must refuse, and what it must let through."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layering", "check_layers.py")


def run_check(manifest, files):
    """Writes the tree and the manifest to a temporary folder and runs the check: (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        manifest_path = os.path.join(root, "libraries.txt")
        with open(manifest_path, "w", encoding="utf-8") as out:
            out.write(manifest)
        result = subprocess.run([sys.executable, CHECK, "--manifest", manifest_path, "--root", root],
                                capture_output=True, text=True, check=False)
        return result.returncode, result.stdout + result.stderr


LOW_HIGH = "lib_low | src/low | \nlib_high | src/high | lib_low\n"

CASES = [
    # name, manifest, files, expected exit code, lines the output must hold
    ("one direction passes", LOW_HIGH,
     {"src/low/A.h": "#pragma once\n", "src/high/B.h": '#include "low/A.h"\n'}, 0, ["no cycle"]),
    ("two-way pair", "lib_low | src/low | lib_high\nlib_high | src/high | lib_low\n",
     {"src/low/A.h": '#pragma once\n#include "high/B.h"\n', "src/high/B.h": '\n#include "low/A.h"\n'}, 1,
     ["include cycle between lib_high, lib_low:", 'src/low/A.h:2: #include "high/B.h"',
      'src/high/B.h:2: #include "low/A.h"']),
    ("ring of three", "a | src/a | b\nb | src/b | c\nc | src/c | a\n",
     {"src/a/A.h": '#include "b/B.h"\n', "src/b/B.h": '#include "c/C.h"\n', "src/c/C.h": '#include "a/A.h"\n'}, 1,
     ["include cycle between a, b, c:", 'src/c/C.h:1: #include "a/A.h"']),
    ("subfolder of its own library against its parent",
     "parent | src/net | child\nchild | src/net/bodies | parent\n",
     {"src/net/Service.h": '#include "net/bodies/Body.h"\n', "src/net/bodies/Body.h": '#include "net/Service.h"\n'},
     1, ["include cycle between child, parent:"]),
    ("include without a link", LOW_HIGH.replace("lib_high | src/high | lib_low", "lib_high | src/high | "),
     {"src/low/A.h": "", "src/high/B.h": '#include "low/A.h"\n'}, 1,
     ["lib_high includes headers of lib_low without linking it:"]),
    ("link cycle", "a | src/a | b\nb | src/b | a\n", {"src/a/A.h": "", "src/b/B.h": ""}, 1,
     ["link cycle between a, b:"]),
    ("a program's main.cpp left out of its library", "lib | src/lib | | /main\\.cpp$\nother | src/other | \n",
     {"src/lib/main.cpp": '#include "other/O.h"\n', "src/other/O.h": ""}, 0, ["no cycle"]),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, manifest, files, expected_code, expected_lines in CASES:
            with self.subTest(name):
                code, output = run_check(manifest, files)
                self.assertEqual(code, expected_code, output)
                for line in expected_lines:
                    self.assertIn(line, output)


if __name__ == "__main__":
    unittest.main()
