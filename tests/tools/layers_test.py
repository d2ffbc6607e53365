#!/usr/bin/env python3
"""Checks src/ against the layer order declared in src/layers.txt.

The declaration is the authority: each library target, its folder under src/
and the layers it may use, lowest first, plus the layers that may include Qt
and Firebird headers. The CMake files follow it; they never widen it. The
check fails, printing file:line and what is wrong, when
- a file anywhere under a layer's folder (subfolders too) includes a header of
  a layer it may not use. Quoted includes resolve against the including file's
  folder first, then against src/; angle-bracket includes of a layer path count;
  generated headers count as the layer whose path they carry;
- a layer not declared for Qt includes a Qt header, or one not declared for
  Firebird includes a Firebird client header;
- a CMakeLists.txt under src/ links a target to a layer that the layer owning
  the target (the one it is named after, else the folder's) may not use;
- a src/ CMakeLists.txt builds a library the declaration lacks, or none
  builds a declared library in its folder; a source lies in no layer's folder;
- a unit named after the cemetery (CEM..., Cem...) sits under src/commons/.

Usage: layers_test.py [--root DIR] [--self-test]
"""

from __future__ import annotations

import argparse
import posixpath
import re
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

DECLARATION = "src/layers.txt"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
COMMAND = re.compile(r"\b(zin_library|add_library|target_link_libraries)\s*\(([^)]*)\)")
QT_HEADER = re.compile(r"Q\w*|Qt\w*/.+|q\w+\.h")
FIREBIRD_HEADER = re.compile(r"firebird/.+|ibase\.h|iberror\.h")
CEMETERY_UNIT = re.compile(r"^(CEM|Cem)[A-Z]")


@dataclass
class Layers:
    folders: dict[str, str] = field(default_factory=dict)  # target -> folder under src/
    uses: dict[str, set[str]] = field(default_factory=dict)  # target -> all it may use
    lines: dict[str, int] = field(default_factory=dict)  # target -> line of its declaration
    qt: set[str] = field(default_factory=set)
    firebird: set[str] = field(default_factory=set)

    def layer_of(self, path: str) -> str | None:
        """The layer whose folder is the nearest above `path` (relative to src/)."""
        best = None
        for target, folder in self.folders.items():
            if (path == folder or path.startswith(folder + "/")) and (
                    best is None or len(folder) > len(self.folders[best])):
                best = target
        return best

    def may_use(self, layer: str | None, other: str) -> bool:
        return layer is not None and (other == layer or other in self.uses[layer])


def read_declaration(root: Path) -> tuple[Layers, list[str]]:
    layers, errors = Layers(), []
    path = root / DECLARATION
    if not path.is_file():
        return layers, [f"{DECLARATION}: missing; it declares the layer order"]
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        words = line.split("#", 1)[0].split()
        where = f"{DECLARATION}:{number}"
        if not words:
            continue
        keyword, names = words[0], words[1:]
        if keyword == "layer" and len(names) >= 2:
            target, folder, direct = names[0], names[1].strip("/"), names[2:]
            if target in layers.folders or folder in layers.folders.values():
                errors.append(f"{where}: layer {target} or folder {folder} declared twice")
                continue
            unknown = [name for name in direct if name not in layers.folders]
            if unknown:
                errors.append(f"{where}: {target} uses {' '.join(unknown)}, not declared above it")
            # Layers only use layers declared above them, so the order has no
            # cycle and each closure is complete once its line is read.
            layers.uses[target] = set().union(
                *({name} | layers.uses[name] for name in direct if name in layers.folders))
            layers.folders[target] = folder
            layers.lines[target] = number
        elif keyword in ("qt", "firebird") and names:
            unknown = [name for name in names if name not in layers.folders]
            if unknown:
                errors.append(f"{where}: {' '.join(unknown)} not declared above")
            getattr(layers, keyword).update(names)
        else:
            errors.append(f"{where}: expected 'layer <target> <folder> [<uses>...]', "
                          "'qt <targets>' or 'firebird <targets>'")
    return layers, errors


def linked_names(command: str, args: list[str]) -> list[str]:
    names, linking = [], command == "target_link_libraries"
    for word in args:
        if word in ("DEPS", "PRIVATE_DEPS"):
            linking = True
        elif word == "EXTRA_SOURCES":
            linking = False
        elif linking and word not in ("PUBLIC", "PRIVATE", "INTERFACE"):
            names.append(word)
    return names


def check_cmake(root: Path, layers: Layers) -> list[str]:
    src, errors, built = root / "src", [], {}
    for cmake in sorted(src.rglob("CMakeLists.txt")):
        folder = cmake.parent.relative_to(src).as_posix()
        shown = cmake.relative_to(root).as_posix()
        # Comments go, newlines stay, so that offsets still give line numbers.
        text = re.sub(r"#.*", "", cmake.read_text(encoding="utf-8"))
        for match in COMMAND.finditer(text):
            command, words = match.group(1), match.group(2).split()
            if not words or "ALIAS" in words or "IMPORTED" in words:
                continue
            target, args = words[0], words[1:]
            where = f"{shown}:{text.count(chr(10), 0, match.start()) + 1}"
            if command != "target_link_libraries":
                built[target] = folder
                declared = layers.folders.get(target)
                if declared is None:
                    errors.append(f"{where}: library {target} is not declared in {DECLARATION}")
                elif declared != folder:
                    errors.append(f"{where}: library {target} is declared in src/{declared}, "
                                  "not here")
            owner = target if target in layers.folders else layers.layer_of(folder)
            for name in linked_names(command, args):
                if name in layers.folders and not layers.may_use(owner, name):
                    errors.append(f"{where}: {target} links {name}, which "
                                  f"{owner or 'a folder of no layer'} may not use")
    for target, folder in layers.folders.items():
        if built.get(target) != folder:
            errors.append(f"{DECLARATION}:{layers.lines[target]}: no CMakeLists.txt in "
                          f"src/{folder} builds the library {target}")
    return errors


def project_path(name: str, bracket: str, folder: str, src: Path) -> str | None:
    """The path under src/ an include names, or None when it leaves src/."""
    if bracket == '"' and (name.startswith(("./", "../")) or (src / folder / name).is_file()):
        name = posixpath.join(folder, name)
    resolved = posixpath.normpath(name)
    return None if resolved == ".." or resolved.startswith("../") else resolved


def check_includes(root: Path, layers: Layers) -> list[str]:
    src, errors = root / "src", []
    for path in sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
        relative, shown = path.relative_to(src).as_posix(), path.relative_to(root).as_posix()
        if relative.startswith("commons/") and CEMETERY_UNIT.match(path.name):
            errors.append(f"{shown}: a cemetery unit in the framework layers (src/commons)")
        layer = layers.layer_of(relative)
        if layer is None:
            errors.append(f"{shown}: in no layer's folder declared in {DECLARATION}")
            continue
        folder = posixpath.dirname(relative)
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            where = f"{shown}:{number}"
            target = project_path(name, bracket, folder, src)
            owner = layers.layer_of(target) if target else None
            if owner is not None:
                if not layers.may_use(layer, owner):
                    errors.append(f"{where}: {layer} includes {name} of the layer {owner}, "
                                  "which it may not use")
            elif QT_HEADER.fullmatch(name) and layer not in layers.qt:
                errors.append(f"{where}: {layer} includes the Qt header {name}; only "
                              f"{' '.join(sorted(layers.qt))} may use Qt")
            elif FIREBIRD_HEADER.fullmatch(name) and layer not in layers.firebird:
                errors.append(f"{where}: {layer} includes the Firebird header {name}; only "
                              f"{' '.join(sorted(layers.firebird))} may")
    return errors


def check(root: Path) -> list[str]:
    layers, errors = read_declaration(root)
    return errors + check_cmake(root, layers) + check_includes(root, layers)


# A tree that keeps every rule while using each freedom the rules leave: a
# closure link, an executable in a subfolder, relative, angle and generated
# project includes, a project header named like a Qt one, Qt in the UI layer
# and Firebird below the database layer's folder.
CLEAN_TREE = {
    "src/layers.txt": "# low, then db, up and the UI\nlayer low commons/low\n"
                      "layer db commons/db low\nlayer up cem/up db\nlayer gui cem/gui up\n"
                      "qt gui\nfirebird db\n",
    "src/CMakeLists.txt": "add_subdirectory(commons)  # target_link_libraries(low PUBLIC gui)\n",
    "src/commons/low/CMakeLists.txt": "zin_library(low)\n",
    "src/commons/low/Low.h": '#include "QLowName.h"\n#include <string>\n',
    "src/commons/low/QLowName.h": "\n",
    "src/commons/db/CMakeLists.txt": "zin_library(db DEPS low EXTRA_SOURCES ${GENERATED})\n",
    "src/commons/db/Db.cpp": '#include <firebird/Interface.h>\n#include "../low/Low.h"\n',
    "src/commons/db/detail/Status.cpp": '#include "ibase.h"\n#include "commons/db/Db.h"\n',
    "src/cem/up/CMakeLists.txt": "zin_library(up DEPS db)\ntarget_link_libraries(up PRIVATE low)\n",
    "src/cem/up/Up.h": '#include <commons/low/Low.h>\n#include "commons/db/DbTables.h"\n',
    "src/cem/gui/CMakeLists.txt": "zin_library(gui DEPS up Qt6::Widgets)\n"
                                  "add_executable(gallery gallery/Gallery.cpp)\n"
                                  "target_link_libraries(gallery PRIVATE gui)\n",
    "src/cem/gui/Form.h": '#include <QWidget>\n#include <QtCore/QString>\n#include "cem/up/Up.h"\n',
    "src/cem/gui/gallery/Gallery.cpp": '#include "../Form.h"\n#include <qglobal.h>\n',
}

# (what goes wrong, files added to or replaced in the clean tree, where it is reported)
SELF_TEST_CASES = [
    ("upward include in a subfolder",
     {"src/commons/low/detail/Deep.h": '#include "cem/up/Up.h"\n'},
     ["src/commons/low/detail/Deep.h:1"]),
    ("relative upward include",
     {"src/commons/low/detail/Rel.cpp": '#include <string>\n#include "../../../cem/up/Up.h"\n'},
     ["src/commons/low/detail/Rel.cpp:2"]),
    ("angle-bracket upward include",
     {"src/commons/db/Angle.h": "#include <cem/gui/Form.h>\n"},
     ["src/commons/db/Angle.h:1"]),
    ("upward include legalised by an upward CMake link",
     {"src/commons/low/CMakeLists.txt": "zin_library(low)\ntarget_link_libraries(low PUBLIC up)\n",
      "src/commons/low/Low.cpp": '#include "cem/up/Up.h"\n'},
     ["src/commons/low/CMakeLists.txt:2", "src/commons/low/Low.cpp:1"]),
    ("upward link in a library's own dependencies",
     {"src/commons/db/CMakeLists.txt": "zin_library(db DEPS low\n  PRIVATE_DEPS gui)\n"},
     ["src/commons/db/CMakeLists.txt:1"]),
    ("executable of a lower layer linking a higher one",
     {"src/cem/up/CMakeLists.txt": "zin_library(up DEPS db)\nadd_executable(tool tool/Tool.cpp)\n"
                                   "target_link_libraries(tool PRIVATE gui)\n"},
     ["src/cem/up/CMakeLists.txt:3"]),
    ("Qt headers below the UI layers",
     {"src/cem/up/detail/View.h": '#include <QWidget>\n#include <QtCore/QString>\n'
                                  '#include <QtWidgets>\n#include <qglobal.h>\n#include "QObject"\n'},
     [f"src/cem/up/detail/View.h:{line}" for line in range(1, 6)]),
    ("Firebird headers outside the database layer",
     {"src/cem/up/Raw.cpp": '#include <firebird/Interface.h>\n#include <ibase.h>\n'
                            '#include "iberror.h"\n'},
     ["src/cem/up/Raw.cpp:1", "src/cem/up/Raw.cpp:2", "src/cem/up/Raw.cpp:3"]),
    ("library missing from the declaration",
     {"src/cem/extra/CMakeLists.txt": "zin_library(extra DEPS up)\n"},
     ["src/cem/extra/CMakeLists.txt:1"] * 2),  # undeclared, and so it may link nothing
    ("library built outside its declared folder",
     {"src/cem/up/CMakeLists.txt": "# built one folder up\n",
      "src/cem/CMakeLists.txt": "zin_library(up DEPS db)\n"},
     ["src/cem/CMakeLists.txt:1", "src/layers.txt:4"]),
    ("source in no declared layer",
     {"src/cem/Stray.h": "\n"},
     ["src/cem/Stray.h"]),
    ("layer using one declared after it",
     {"src/layers.txt": "layer low commons/low up\nlayer db commons/db low\nlayer up cem/up db\n"
                        "layer gui cem/gui up\nqt gui\nfirebird db\n"},
     ["src/layers.txt:1"]),
    ("cemetery unit in the framework layers",
     {"src/commons/low/CEMGrave.h": "\n"},
     ["src/commons/low/CEMGrave.h"]),
]


def check_tree(files: dict[str, str]) -> list[str]:
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        return check(root)


def self_test() -> list[str]:
    """Each case reports exactly its own locations; the clean tree reports nothing."""
    failures = []
    cases = [("clean tree", {}, [])] + SELF_TEST_CASES
    for name, changes, expected in cases:
        errors = check_tree(CLEAN_TREE | changes)
        if sorted(error.split(": ", 1)[0] for error in errors) != sorted(expected):
            failures.append(f"self-test, {name}: expected reports at {expected}, got {errors}")
    return failures


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent.parent)
    parser.add_argument("--self-test", action="store_true",
                        help="check the checker on small trees instead of checking --root")
    args = parser.parse_args(argv)
    errors = self_test() if args.self_test else check(args.root)
    print("\n".join(errors + [f"layers: {len(errors)} problem(s)" if errors else "layers: ok"]))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
