#!/usr/bin/env python3
"""Checks that every library layer includes only its own and lower layers.

The layers are the library targets of src/: each folder's CMakeLists.txt makes
one with zin_library(<target> DEPS <targets...>) (or add_library plus
target_link_libraries). A header or source of a layer may include the headers
of its own folder and of the folders of the targets it links, directly or
through them; generated headers count as their folder's (build/generated/<folder>).
An include of any other layer's header is an upward (or sideways) include and
fails the test, naming the file and line.

Also checks that no unit named after the cemetery (CEM... file names)
sits in a framework folder under src/commons/.

Usage: layers_test.py [--root DIR]
"""

from __future__ import annotations

import argparse
import re
import sys
import tempfile
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY = re.compile(r"zin_library\(\s*(\w+)([^)]*)\)", re.S)
ADD_LIBRARY = re.compile(r"add_library\(\s*(\w+)\s+STATIC")
LINK = re.compile(r"target_link_libraries\(\s*(\w+)\s+PUBLIC\s+([^)]*)\)", re.S)
CEMETERY_UNIT = re.compile(r"^(CEM|Cem)[A-Z]")


def read_layers(src: Path) -> tuple[dict[str, str], dict[str, set[str]]]:
    """(folder of each target relative to src/, direct library deps of each target)."""
    folders: dict[str, str] = {}
    deps: dict[str, set[str]] = {}
    for cmake in sorted(src.rglob("CMakeLists.txt")):
        text = cmake.read_text(encoding="utf-8")
        folder = cmake.parent.relative_to(src).as_posix()
        for match in LIBRARY.finditer(text):
            target = match.group(1)
            folders[target] = folder
            words = match.group(2).split()
            listed, section = set(), None
            for word in words:
                if word in ("DEPS", "PRIVATE_DEPS", "EXTRA_SOURCES"):
                    section = word
                elif section in ("DEPS", "PRIVATE_DEPS"):
                    listed.add(word)
            deps[target] = listed
        for match in ADD_LIBRARY.finditer(text):
            folders[match.group(1)] = folder
            deps.setdefault(match.group(1), set())
        for match in LINK.finditer(text):
            if match.group(1) in deps:
                deps[match.group(1)].update(match.group(2).split())
    return folders, deps


def visible_folders(target: str, folders: dict[str, str], deps: dict[str, set[str]]) -> set[str]:
    seen, stack = set(), [target]
    while stack:
        current = stack.pop()
        if current in seen or current not in folders:
            continue
        seen.add(current)
        stack.extend(deps.get(current, ()))
    return {folders[t] for t in seen}


def owner_folder(include: str, all_folders: set[str]) -> str | None:
    """The layer folder an include names ("cem/ddl/CEMDao.h" -> "cem/ddl"), or None
    for an include of no layer (a system or test header)."""
    best = None
    for folder in all_folders:
        if include.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check(root: Path) -> list[str]:
    src = root / "src"
    folders, deps = read_layers(src)
    all_folders = set(folders.values())
    errors = []
    for target, folder in sorted(folders.items()):
        allowed = visible_folders(target, folders, deps)
        for path in sorted((src / folder).glob("*")):
            if path.suffix not in (".h", ".cpp", ".inc"):
                continue
            shown = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                owner = owner_folder(match.group(1), all_folders)
                if owner is not None and owner not in allowed:
                    errors.append(f"{shown}:{number}: {target} includes {match.group(1)} of a "
                                  f"layer it does not link ({owner})")
    for path in sorted((src / "commons").rglob("*")):
        if path.suffix in (".h", ".cpp") and CEMETERY_UNIT.match(path.name):
            errors.append(f"{path.relative_to(root).as_posix()}: a cemetery unit in the framework "
                          "layers (src/commons)")
    return errors


def check_catches_upward_include() -> list[str]:
    """The checker itself: in a two-layer tree, the lower layer including the
    upper one is reported, the upper including the lower is not, and a
    cemetery unit under src/commons is reported."""
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        files = {
            "src/low/CMakeLists.txt": "zin_library(low DEPS rtl)\n",
            "src/low/Low.h": '#include "up/Up.h"\n',
            "src/up/CMakeLists.txt": "zin_library(up DEPS low)\n",
            "src/up/Up.h": '#include "low/Low.h"\n#include <string>\n',
            "src/commons/CEMThing.h": "\n",
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        errors = check(root)
    expected = ["src/low/Low.h:1: low includes up/Up.h of a layer it does not link (up)",
                "src/commons/CEMThing.h: a cemetery unit in the framework layers (src/commons)"]
    return [] if errors == expected else [f"self-test: expected {expected}, got {errors}"]


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent.parent)
    args = parser.parse_args(argv)
    errors = check_catches_upward_include() + check(args.root)
    for error in errors:
        print(error)
    if errors:
        print(f"layers: {len(errors)} problem(s) against the layer order")
        return 1
    print("layers: every include looks down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
