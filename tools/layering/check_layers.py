#!/usr/bin/env python3
"""Checks the layering of the libraries against their sources.

Reads the library manifest that CMake writes (build dir, cardroom_libraries.txt: one line per library with the
folders it owns and the libraries it links), gives every source file to the library owning the deepest folder
that holds it, and follows every `#include "..."`. It fails, printing the offending includes, when
  - the folders of two or more libraries include each other in a cycle (a two-way pair or a longer ring);
  - a library includes a header of another library that it does not link directly;
  - the libraries link in a cycle.

    check_layers.py --manifest build/dev/cardroom_libraries.txt --root .
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".cpp", ".cc")
SHOWN_PER_EDGE = 5


def read_manifest(path):
    """{library: (folders, links, excluded sources regex or None)} in manifest order."""
    libraries = {}
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|", 3)]
            if len(parts) < 3:
                raise SystemExit(f"{path}: malformed line: {line}")
            name, folders, links = parts[:3]
            exclude = re.compile(parts[3]) if len(parts) > 3 and parts[3] else None
            libraries[name] = (folders.split(), links.split(), exclude)
    return libraries


class Owners:
    """Which library owns a file: the one whose folder is the deepest prefix of its path."""

    def __init__(self, libraries):
        self._libraries = libraries
        self._folders = sorted(
            ((folder.rstrip("/"), name) for name, (folders, _, _) in libraries.items() for folder in folders),
            key=lambda entry: -len(entry[0]))

    def of(self, relative_path):
        for folder, name in self._folders:
            if relative_path == folder or relative_path.startswith(folder + "/"):
                return name
        return None

    def compiles(self, relative_path):
        """False for a source that its library leaves out (a program's main.cpp beside a library)."""
        name = self.of(relative_path)
        exclude = self._libraries[name][2] if name else None
        return not (exclude and relative_path.endswith((".cpp", ".cc")) and exclude.search("/" + relative_path))

    def folders(self):
        return [folder for folder, _ in self._folders]


def resolve(root, including_file, target):
    """The include's file, relative to root, or None for a header outside the tree (a system header)."""
    candidates = [os.path.join(os.path.dirname(including_file), target), os.path.join("src", target), target]
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def include_edges(root, owners):
    """{(from library, to library): ["file:line: #include ..."]} for every include that crosses libraries."""
    edges = defaultdict(list)
    seen = set()
    for folder in owners.folders():
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, file_name), root)
                if path in seen:
                    continue
                seen.add(path)
                if not owners.compiles(path):
                    continue
                source_owner = owners.of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(root, path, match.group(1))
                        target_owner = owners.of(target) if target else None
                        if target_owner and source_owner and target_owner != source_owner:
                            edges[(source_owner, target_owner)].append(
                                f'{path}:{number}: #include "{match.group(1)}"')
    return edges


def cycles(nodes, successors):
    """The strongly connected components with more than one node (Tarjan), each sorted, in a stable order."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for successor in sorted(successors.get(node, ())):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return sorted(found)


def check(root, libraries):
    """The list of problems (lines of text); empty when the layering holds."""
    owners = Owners(libraries)
    edges = include_edges(root, owners)
    problems = []

    include_successors = defaultdict(set)
    for (source, target) in edges:
        include_successors[source].add(target)
    for component in cycles(libraries.keys(), include_successors):
        problems.append("include cycle between " + ", ".join(component) + ":")
        members = set(component)
        for (source, target), lines in sorted(edges.items()):
            if source in members and target in members:
                problems.append(f"  {source} -> {target}")
                problems.extend("    " + line for line in lines[:SHOWN_PER_EDGE])
                if len(lines) > SHOWN_PER_EDGE:
                    problems.append(f"    ... and {len(lines) - SHOWN_PER_EDGE} more")

    for (source, target), lines in sorted(edges.items()):
        if target not in libraries[source][1]:
            problems.append(f"{source} includes headers of {target} without linking it:")
            problems.extend("    " + line for line in lines[:SHOWN_PER_EDGE])

    link_successors = {name: {l for l in links if l in libraries} for name, (_, links, _) in libraries.items()}
    for component in cycles(libraries.keys(), link_successors):
        problems.append("link cycle between " + ", ".join(component) + ":")
        for name in component:
            linked = sorted(link_successors[name] & set(component))
            problems.append(f"  {name} links {' '.join(linked)}")
    return problems, edges


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--manifest", required=True, help="cardroom_libraries.txt of a configured build")
    parser.add_argument("--root", default=".", help="the repository")
    arguments = parser.parse_args()
    libraries = read_manifest(arguments.manifest)
    problems, edges = check(arguments.root, libraries)
    if problems:
        print("\n".join(problems))
        print(f"layering check failed ({len(libraries)} libraries)")
        return 1
    print(f"layering holds: {len(libraries)} libraries, {len(edges)} include dependencies between them, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
