#!/usr/bin/env python3
"""Checks a configured and built tree against the layer order of src/layers.txt.

The declaration is the authority: each library target, its folder under src/
and the layers it may use, lowest first; the outside libraries (their header
and link paths) and the layers that may use each. The check reads what the
build really did, not what the sources say: the compiler's dependency records
(every header each object read, generated and form headers included) and the
targets' link lines and dependencies from CMake's file API. It fails, printing
where and what, when
- an object of a layer read a file of a layer it may not use, of an outside
  library it may not use, of no declared library, or a project file in no layer;
- a target of a layer compiles a source of another layer (or of none);
- a target of a layer builds on or links a target of a layer it may not use, or
  links an outside library it may not use (one a lower layer links publicly
  passes) or one declared nowhere;
- a library built under src/ is not declared, sits in another folder, or a
  declared library is not built;
and, from the files themselves, when a source under src/ lies in no layer's
folder, a unit named after the cemetery (CEM..., Cem...) sits under
src/commons/, or a file of a layer includes a header of a layer that a
`forbid` line keeps from it (a layer it may reach only through others).

Usage: layers_test.py --build DIR [--cmake CMAKE] | --self-test
"""

from __future__ import annotations

import argparse
import json
import posixpath
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

DECLARATION = "src/layers.txt"
SOURCE_SUFFIXES = {".h", ".hpp", ".hxx", ".ipp", ".cpp", ".cc", ".cxx", ".inc", ".in", ".ui"}
CEMETERY_UNIT = re.compile(r"^(CEM|Cem)[A-Z]")
EVERY_LAYER = "*"


@dataclass
class Library:
    headers: list[re.Pattern[str]] = field(default_factory=list)
    links: list[re.Pattern[str]] = field(default_factory=list)
    users: set[str] = field(default_factory=set)  # layers, or EVERY_LAYER


@dataclass
class Layers:
    folders: dict[str, str] = field(default_factory=dict)  # target -> folder under src/
    uses: dict[str, set[str]] = field(default_factory=dict)  # target -> all it may use
    lines: dict[str, int] = field(default_factory=dict)  # target -> line of its declaration
    libraries: dict[str, Library] = field(default_factory=dict)  # in declaration order
    forbidden: dict[str, set[str]] = field(default_factory=dict)  # target -> layers kept from it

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

    def may_use_library(self, layer: str, library: str) -> bool:
        users = self.libraries[library].users
        return EVERY_LAYER in users or layer in users

    def users(self, library: str) -> str:
        return " ".join(sorted(self.libraries[library].users)) or "no layer"


def read_declaration(text: str) -> tuple[Layers, list[str]]:
    layers, errors = Layers(), []
    for number, line in enumerate(text.splitlines(), 1):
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
        elif keyword in ("headers", "links") and len(names) >= 2:
            library = layers.libraries.setdefault(names[0], Library())
            getattr(library, keyword).extend(glob_pattern(p) for p in names[1:])
        elif keyword == "forbid" and len(names) >= 2:
            unknown = [name for name in names if name not in layers.folders]
            if unknown:
                errors.append(f"{where}: {' '.join(unknown)} not declared above")
            for name in names[1:]:
                layers.forbidden.setdefault(name, set()).add(names[0])
        elif keyword == "use" and len(names) >= 2 and names[0] in layers.libraries:
            unknown = [n for n in names[1:] if n not in layers.folders and n != EVERY_LAYER]
            if unknown:
                errors.append(f"{where}: {' '.join(unknown)} not declared above")
            layers.libraries[names[0]].users.update(names[1:])
        else:
            errors.append(f"{where}: expected 'layer <target> <folder> [<uses>...]', "
                          "'headers <library> <paths>', 'links <library> <paths>', "
                          "'use <declared library> <layers or *>' or "
                          "'forbid <layer> <layers>'")
    return layers, errors


def check_files(root: Path, layers: Layers) -> list[str]:
    src, errors = root / "src", []
    for path in sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
        relative, shown = path.relative_to(src).as_posix(), path.relative_to(root).as_posix()
        if relative.startswith("commons/") and CEMETERY_UNIT.match(path.name):
            errors.append(f"{shown}: a cemetery unit in the framework layers (src/commons)")
        layer = layers.layer_of(relative)
        if layer is None:
            errors.append(f"{shown}: in no layer's folder declared in {DECLARATION}")
        elif layer in layers.forbidden:
            errors += forbidden_includes(path, relative, shown, layer, layers)
    return errors


INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def forbidden_includes(path: Path, relative: str, shown: str, layer: str,
                       layers: Layers) -> list[str]:
    """The includes of `path` naming a header of a layer kept from `layer`.

    Only what the file itself includes counts: the layer still reads those
    headers through the layers it uses."""
    errors, folder = [], posixpath.dirname(relative)
    src = path.parents[len(Path(relative).parts) - 1]
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        name = match.group(1)
        beside = posixpath.normpath(posixpath.join(folder, name))
        target = beside if (src / beside).is_file() else posixpath.normpath(name)
        owner = layers.layer_of(target)
        if owner in layers.forbidden[layer]:
            errors.append(f"{shown}:{number}: {layer} includes {name} of the layer {owner}, "
                          "which a forbid line keeps from it")
    return errors


# ---------------------------------------------------------------------------
# The build's own record: what each compiler run read, and what each target
# links. Text in a source can hide an include or a link from a scan of the
# sources; these records cannot be argued with.
# ---------------------------------------------------------------------------

LIBRARY_KINDS = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                 "INTERFACE_LIBRARY"}
QUERY = ".cmake/api/v1/query/codemodel-v2"
STRONG_SYMBOLS = "BDGRST"  # nm's letters for a library's own code and data


@dataclass
class Target:
    name: str
    type: str
    source: str  # its folder, relative to the source tree
    build: str  # its folder, relative to the build tree
    sources: list[str] = field(default_factory=list)  # relative to the source tree, or absolute
    links: list[str] = field(default_factory=list)  # library items of its link line
    dependencies: list[str] = field(default_factory=list)  # names of targets it builds after
    artifacts: list[str] = field(default_factory=list)  # relative to the build tree


@dataclass
class Build:
    source: Path
    build: Path
    targets: list[Target]
    deps: dict[str, list[str]]  # object (relative to the build tree) -> files read
    # library target -> (symbols it defines, symbols it leaves to others)
    symbols: dict[str, tuple[set[str], set[str]]] = field(default_factory=dict)


def glob_pattern(pattern: str) -> re.Pattern[str]:
    """A path pattern: * within one folder name, ** across folders."""
    out, index = "", 0
    while index < len(pattern):
        if pattern.startswith("**/", index):
            out, index = out + "(?:.*/)?", index + 3
        elif pattern.startswith("**", index):
            out, index = out + ".*", index + 2
        elif pattern[index] == "*":
            out, index = out + "[^/]*", index + 1
        else:
            out, index = out + re.escape(pattern[index]), index + 1
    return re.compile(out)


def read_codemodel(build: Path) -> tuple[Path, list[Target]]:
    reply = build / ".cmake/api/v1/reply"
    indexes = sorted(reply.glob("index-*.json"))
    if not indexes:
        raise FileNotFoundError(f"{reply}: no reply of CMake's file API; configure the build "
                                f"tree again (the query is {QUERY})")
    index = json.loads(indexes[-1].read_text(encoding="utf-8"))
    model = next(o for o in index["objects"] if o["kind"] == "codemodel")
    codemodel = json.loads((reply / model["jsonFile"]).read_text(encoding="utf-8"))
    source = Path(codemodel["paths"]["source"])
    configuration = codemodel["configurations"][0]
    ids = {t["id"]: t["name"] for t in configuration["targets"]}
    targets = []
    for entry in configuration["targets"]:
        data = json.loads((reply / entry["jsonFile"]).read_text(encoding="utf-8"))
        fragments = data.get("link", {}).get("commandFragments", [])
        targets.append(Target(
            name=data["name"], type=data["type"], source=data["paths"]["source"],
            build=data["paths"]["build"], sources=[s["path"] for s in data.get("sources", [])],
            links=[f["fragment"] for f in fragments if f.get("role") == "libraries"],
            dependencies=[ids.get(d["id"], d["id"]) for d in data.get("dependencies", [])],
            artifacts=[a["path"] for a in data.get("artifacts", [])]))
    return source, targets


def parse_ninja_deps(text: str) -> dict[str, list[str]]:
    """`ninja -t deps`: an object line, then the files it read, indented."""
    deps: dict[str, list[str]] = {}
    current: list[str] | None = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line[0].isspace():
            if current is not None:
                current.append(line.strip())
        else:
            current = deps.setdefault(line.split(": #deps", 1)[0], [])
    return deps


def parse_make_deps(text: str) -> tuple[str, list[str]]:
    """A compiler's .d file: `object: file file \\` lines."""
    target, _, rest = text.replace("\\\n", " ").partition(": ")
    return target.strip(), [word.replace("\\ ", " ") for word in re.split(r"(?<!\\)\s+", rest)
                            if word]


def read_deps(build: Path) -> dict[str, list[str]]:
    if (build / "build.ninja").is_file():
        cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
        program = re.search(r"^CMAKE_MAKE_PROGRAM:\w+=(.+)$", cache, re.MULTILINE)
        ninja = program.group(1) if program else shutil.which("ninja") or "ninja"
        text = subprocess.run([ninja, "-C", str(build), "-t", "deps"], check=True,
                              capture_output=True, text=True).stdout
        return parse_ninja_deps(text)
    # Other generators leave the compiler's own file beside each object. The
    # compiler ran in the target's build folder, the one above CMakeFiles/,
    # and wrote paths relative to it.
    deps = {}
    for path in build.rglob("*.o.d"):
        relative = path.relative_to(build).as_posix()
        folder = build / relative.split("CMakeFiles/", 1)[0]
        _, files = parse_make_deps(path.read_text(encoding="utf-8", errors="replace"))
        deps[relative[:-2]] = [posixpath.normpath(posixpath.join(str(folder), f)) for f in files]
    return deps


def read_symbols(build: Path, targets: list[Target]) -> dict[str, tuple[set[str], set[str]]]:
    """What each library of src/ defines and what it needs from elsewhere.

    A shared library may leave symbols undefined for the program to bring,
    so an `extern` declaration of an upper layer's function links without
    any link to that layer: only the symbol tables show it."""
    nm, symbols = shutil.which("nm"), {}
    for target in targets:
        if target.type not in ("SHARED_LIBRARY", "STATIC_LIBRARY") or not target.artifacts \
                or not target.source.startswith("src"):
            continue
        path = build / target.artifacts[0]
        if not nm or not path.is_file():
            continue
        dynamic = ["-D"] if target.type == "SHARED_LIBRARY" else []

        def names(option: str, kinds: str) -> set[str]:
            out = subprocess.run([nm, *dynamic, option, "--format=posix", str(path)],
                                 check=True, capture_output=True, text=True).stdout
            words = (line.split() for line in out.splitlines() if not line.endswith(":"))
            return {w[0] for w in words if len(w) >= 2 and w[1] in kinds}
        # Weak definitions (inline functions, templates, type information) are
        # copies any library may hold: only a library's own strong definitions
        # make it the owner of a symbol.
        defined = names("--defined-only", STRONG_SYMBOLS)
        needed = names("--undefined-only", "Uw") - names("--defined-only", "ABCDGRSTVWiuvw")
        symbols[target.name] = (defined, needed)
    return symbols


def read_build(build: Path, cmake: str | None) -> Build:
    build = build.resolve()
    if cmake and not list((build / ".cmake/api/v1/reply").glob("index-*.json")):
        # The query is written while CMake configures, too late for the first
        # run to answer it: the second run does.
        (build / QUERY).parent.mkdir(parents=True, exist_ok=True)
        (build / QUERY).touch()
        subprocess.run([cmake, str(build)], check=True, capture_output=True)
    source, targets = read_codemodel(build)
    return Build(source, build, targets, read_deps(build), read_symbols(build, targets))


class BuildCheck:
    def __init__(self, layers: Layers, build: Build):
        self.layers, self.tree, self.errors = layers, build, []
        self.by_name = {t.name: t for t in build.targets}
        self.by_artifact = {posixpath.normpath(a): t for t in build.targets for a in t.artifacts}

    def layer_of_folder(self, folder: str) -> str | None:
        if folder == "src" or folder.startswith("src/"):
            return self.layers.layer_of(folder[4:]) if folder != "src" else None
        return None

    def layer_of_target(self, target: Target) -> str | None:
        if target.name in self.layers.folders and target.type in LIBRARY_KINDS:
            return target.name
        return self.layer_of_folder(target.source)

    def project_target(self, target: Target) -> bool:
        return target.source == "src" or target.source.startswith("src/")

    def classify(self, path: str) -> tuple[str, str]:
        """('layer', name), ('library', name), ('project', path) or ('outside', path)."""
        absolute = Path(posixpath.normpath(posixpath.join(str(self.tree.build), path)))
        for base, prefix in ((self.tree.build, "src/"), (self.tree.build, "generated/"),
                             (self.tree.source, "src/")):
            try:
                relative = absolute.relative_to(base / prefix).as_posix()
            except ValueError:
                continue
            layer = self.layers.layer_of(relative)
            return ("layer", layer) if layer else ("project", prefix + relative)
        for base in (self.tree.build, self.tree.source):
            try:
                return "project", absolute.relative_to(base).as_posix()
            except ValueError:
                pass
        for name, library in self.layers.libraries.items():
            if any(p.fullmatch(absolute.as_posix()) for p in library.headers):
                return "library", name
        return "outside", absolute.as_posix()

    def report(self, where: str, what: str):
        self.errors.append(f"{where}: {what}")

    def shown(self, path: str) -> str:
        absolute = Path(posixpath.normpath(posixpath.join(str(self.tree.build), path)))
        for base in (self.tree.build, self.tree.source):
            try:
                return absolute.relative_to(base).as_posix()
            except ValueError:
                pass
        return absolute.as_posix()

    def check_read(self, where: str, layer: str, path: str, kind: str):
        category, name = self.classify(path)
        path = self.shown(path)
        if category == "layer":
            if not self.layers.may_use(layer, name):
                self.report(where, f"{layer} {kind} {path} of the layer {name}, "
                                   "which it may not use")
        elif category == "library":
            if not self.layers.may_use_library(layer, name):
                self.report(where, f"{layer} {kind} {path} of {name}, which only "
                                   f"{self.layers.users(name)} may use")
        elif category == "project":
            self.report(where, f"{layer} {kind} {name}, a project file in no layer")
        else:
            self.report(where, f"{layer} {kind} {name}, of no library declared in "
                               f"{DECLARATION}")

    def check_targets(self):
        built = {}
        for target in self.tree.targets:
            if target.type in LIBRARY_KINDS and self.project_target(target):
                built[target.name] = target.source
                declared = self.layers.folders.get(target.name)
                if declared is None:
                    self.report(f"{target.source}/CMakeLists.txt", f"library {target.name} is "
                                f"not declared in {DECLARATION}")
                elif "src/" + declared != target.source:
                    self.report(f"{target.source}/CMakeLists.txt", f"library {target.name} is "
                                f"declared in src/{declared}, not here")
        for name, folder in self.layers.folders.items():
            if built.get(name) != "src/" + folder:
                self.report(f"{DECLARATION}:{self.layers.lines[name]}",
                            f"no target of the build is the library {name} in src/{folder}")

    def check_sources(self, target: Target, layer: str):
        for source in target.sources:
            category, name = self.classify(posixpath.join(str(self.tree.source), source))
            # Generated files of no layer (the schema generators' output) may
            # be built in; no other file outside the layer's own may.
            if (category == "layer" and name != layer or category == "outside"
                    or category == "project" and not name.startswith("generated/")):
                self.report(target.name, f"{layer} compiles {source}, which is not of its "
                                         "own layer")

    def static_layers_below(self, target: Target) -> set[str]:
        """The layers of the static libraries the target builds on, however
        far down: their outside libraries come onto the target's link line."""
        layers, seen, todo = set(), set(), list(target.dependencies)
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            other = self.by_name.get(name)
            if other is None:
                continue
            todo.extend(other.dependencies)
            used = self.layer_of_target(other)
            if other.type == "STATIC_LIBRARY" and used is not None:
                layers.add(used)
        return layers

    def check_links(self, target: Target, layer: str):
        for name in target.dependencies:
            other = self.by_name.get(name)
            if other is None or other.type == "UTILITY" and not self.project_target(other):
                continue
            used = self.layer_of_target(other)
            if used is None:
                self.report(target.name, f"{layer} builds on {name}, a target in no layer")
            elif not self.layers.may_use(layer, used):
                self.report(target.name, f"{layer} builds on {name} of the layer {used}, "
                                         "which it may not use")
        linked = [t for t in map(self.by_name.get, target.dependencies) if t]
        for fragment in target.links:
            if fragment.startswith("-") and not fragment.startswith("-l"):
                continue
            if posixpath.normpath(fragment) in self.by_artifact:
                continue  # a target: its layer is checked through the dependencies
            library = next((n for n, lib in self.layers.libraries.items()
                            if any(p.fullmatch(fragment) for p in lib.links)), None)
            if library is None:
                self.report(target.name, f"{layer} links {fragment}, of no library declared "
                                         f"in {DECLARATION}")
            elif not self.layers.may_use_library(layer, library) and not any(
                    fragment in t.links for t in linked) and not any(
                        self.layers.may_use_library(used, library)
                        for used in self.static_layers_below(target)):
                # A library that a lower layer links publicly reaches every
                # link line above it, and a static lower layer hands its own
                # links on to whatever links it; only a link of the target's
                # own counts.
                self.report(target.name, f"{layer} links {fragment} of {library}, which only "
                                         f"{self.layers.users(library)} may use")

    def check_reads(self, objects: dict[str, Target]):
        seen = set()
        for obj, files in sorted(self.tree.deps.items()):
            target = next((t for prefix, t in objects.items() if obj.startswith(prefix)), None)
            layer = self.layer_of_target(target) if target else None
            if layer is None:
                continue
            for path in files:
                key = (target.name, path)
                if key not in seen:
                    seen.add(key)
                    self.check_read(obj, layer, path, "reads")

    def check_symbols(self):
        owners: dict[str, set[str]] = {}
        for name, (defined, _) in self.tree.symbols.items():
            for symbol in defined:
                owners.setdefault(symbol, set()).add(name)
        for name, (_, needed) in sorted(self.tree.symbols.items()):
            layer = self.layer_of_target(self.by_name[name])
            if layer is None:
                continue
            upward: dict[str, str] = {}
            for symbol in sorted(needed):
                found = {self.layer_of_target(self.by_name[o]) for o in owners.get(symbol, ())}
                if found and not any(self.layers.may_use(layer, f) for f in found if f):
                    for other in sorted(f for f in found if f):
                        upward.setdefault(other, symbol)
            for other, symbol in upward.items():
                self.report(name, f"{layer} needs {symbol}, which only the layer {other} "
                                  "defines and it may not use")

    def run(self) -> list[str]:
        self.check_targets()
        self.check_symbols()
        objects = {}
        for target in self.tree.targets:
            layer = self.layer_of_target(target)
            if layer is None or not self.project_target(target):
                continue
            self.check_sources(target, layer)
            self.check_links(target, layer)
            folder = "" if target.build == "." else target.build + "/"
            objects[f"{folder}CMakeFiles/{target.name}.dir/"] = target
        if not any(any(obj.startswith(p) for p in objects) for obj in self.tree.deps):
            self.report("build tree", "no compiler dependency records of the layers; "
                                      "build the tree first")
        self.check_reads(objects)
        return self.errors




# A small build that keeps every rule while using each freedom the rules
# leave: a lower layer's header and a generated one, a form header made in the
# layer's own build folder, Qt in the UI layer, Firebird in the database layer
# and on the link lines above it, an executable in a layer's subfolder, a
# static layer, a test program that reads anything and the schema's output
# built into a layer.
SELF_DECLARATION = """\
layer low commons/low
layer db commons/db low
layer up cem/up db
layer gui cem/gui up
headers qt /usr/include/**/qt6/**
links qt **/libQt6*.so*
use qt gui
headers firebird /usr/include/firebird/** /usr/include/ibase.h
links firebird **/libfbclient.so*
use firebird db
headers system /usr/include/c++/** /usr/include/*.h
use system *
"""
QT_CORE = "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6"
FBCLIENT = "/usr/lib/x86_64-linux-gnu/libfbclient.so"
# name -> (type, folder, sources, link items, dependencies)
SELF_TARGETS = {
    "low": ("SHARED_LIBRARY", "src/commons/low", ["src/commons/low/Low.cpp"], [], []),
    "db": ("SHARED_LIBRARY", "src/commons/db",
           ["src/commons/db/Db.cpp", "build/generated/schema/tables.sql"],
           ["src/commons/low/liblow.so", FBCLIENT], ["low", "schema"]),
    "up": ("STATIC_LIBRARY", "src/cem/up", ["src/cem/up/Up.cpp"], [], ["low", "db"]),
    "uptool": ("EXECUTABLE", "src/cem/up", ["src/cem/up/tool/Tool.cpp"],
               ["src/commons/db/libdb.so", "src/commons/low/liblow.so", FBCLIENT], ["low", "db"]),
    "gui": ("SHARED_LIBRARY", "src/cem/gui",
            ["src/cem/gui/Form.cpp", "src/cem/gui/Form.ui", "build/src/cem/gui/gui_autogen/mocs.cpp"],
            ["src/commons/db/libdb.so", QT_CORE, "-Wl,--as-needed"], ["up", "db", "low", "gui_autogen"]),
    "gui_autogen": ("UTILITY", "src/cem/gui", [], [], []),
    "gallery": ("EXECUTABLE", "src/cem/gui", ["src/cem/gui/gallery/Gallery.cpp"],
                ["src/cem/gui/libgui.so", QT_CORE], ["gui"]),
    "schema": ("UTILITY", "schema", [], [], []),
    "gui_test": ("EXECUTABLE", "tests/cem/gui", ["tests/cem/gui/FormTest.cpp"],
                 ["src/cem/gui/libgui.so", "/usr/lib/libgtest.a"], ["gui"]),
}
SELF_DEPS = {
    "src/commons/low/CMakeFiles/low.dir/Low.cpp.o":
        ["../src/commons/low/Low.cpp", "../src/commons/low/Low.h", "/usr/include/c++/12/string",
         "/usr/include/stdio.h"],
    "src/commons/db/CMakeFiles/db.dir/Db.cpp.o":
        ["../src/commons/db/Db.cpp", "/usr/include/firebird/Interface.h", "/usr/include/ibase.h",
         "../src/commons/low/Low.h"],
    "src/cem/up/CMakeFiles/up.dir/Up.cpp.o":
        ["../src/cem/up/Up.cpp", "generated/commons/db/DbTables.h", "../src/commons/low/Low.h"],
    "src/cem/up/CMakeFiles/uptool.dir/tool/Tool.cpp.o": ["../src/cem/up/tool/Tool.cpp"],
    "src/cem/gui/CMakeFiles/gui.dir/Form.cpp.o":
        ["../src/cem/gui/Form.cpp", "src/cem/gui/gui_autogen/include/ui_Form.h",
         "/usr/include/x86_64-linux-gnu/qt6/QtWidgets/QWidget", "../src/cem/up/Up.h"],
    "tests/cem/gui/CMakeFiles/gui_test.dir/FormTest.cpp.o":
        ["../tests/cem/gui/FormTest.cpp", "/usr/include/gtest/gtest.h", "../src/cem/gui/Form.h"],
}
SELF_SYMBOLS = {
    "low": ({"lowFn", "inlineFn"}, {"malloc"}),
    "db": ({"dbFn", "inlineFn"}, {"lowFn", "isc_attach_database"}),
    "up": ({"upFn"}, {"dbFn", "inlineFn"}),
    "gui": ({"guiFn", "inlineFn"}, {"upFn", "_ZN7QWidget4showEv"}),
}
SELF_FILES = ["src/commons/low/Low.h", "src/commons/db/Db.h", "src/cem/up/Up.h",
              "src/cem/gui/Form.h", "src/cem/gui/Form.ui"]


def write_reply(build: Path, source: Path, targets: dict[str, tuple]):
    """CMake's file API reply for `targets`, as CMake writes it."""
    reply = build / ".cmake/api/v1/reply"
    reply.mkdir(parents=True)
    entries = []
    for number, (name, (kind, folder, sources, links, deps)) in enumerate(targets.items()):
        artifact = {"SHARED_LIBRARY": f"{folder}/lib{name}.so", "STATIC_LIBRARY":
                    f"{folder}/lib{name}.a", "EXECUTABLE": f"{folder}/{name}"}.get(kind)
        data = {"name": name, "id": f"{name}::@{number}", "type": kind,
                "paths": {"source": folder, "build": folder},
                "sources": [{"path": path} for path in sources],
                "dependencies": [{"id": f"{d}::@{list(targets).index(d)}"} for d in deps],
                "artifacts": [{"path": artifact}] if artifact else []}
        if links:
            data["link"] = {"commandFragments": [{"fragment": "-fsanitize=address", "role": "flags"}]
                            + [{"fragment": item, "role": "libraries"} for item in links]}
        (reply / f"target-{number}.json").write_text(json.dumps(data), encoding="utf-8")
        entries.append({"name": name, "id": data["id"], "jsonFile": f"target-{number}.json"})
    model = {"paths": {"source": str(source), "build": str(build)},
             "configurations": [{"name": "Debug", "targets": entries}]}
    (reply / "codemodel-v2-1.json").write_text(json.dumps(model), encoding="utf-8")
    index = {"objects": [{"kind": "codemodel", "jsonFile": "codemodel-v2-1.json"}]}
    (reply / "index-1.json").write_text(json.dumps(index), encoding="utf-8")


def self_check(declaration: str, targets: dict[str, tuple], deps: dict[str, list[str]],
               files: list[str], symbols: dict[str, tuple[set[str], set[str]]]) -> list[str]:
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder)
        build = source / "build"
        # A file is its name (an empty file) or a pair of its name and text.
        for entry in files + [(DECLARATION, declaration)]:
            name, text = entry if isinstance(entry, tuple) else (entry, "\n")
            (source / name).parent.mkdir(parents=True, exist_ok=True)
            (source / name).write_text(text, encoding="utf-8")
        write_reply(build, source, targets)
        text = "".join(f"{obj}: #deps {len(read)}, deps mtime 1 (VALID)\n"
                       + "".join(f"    {path}\n" for path in read) + "\n"
                       for obj, read in deps.items())
        parsed = parse_ninja_deps(text)
        assert parsed == deps, "the ninja deps reader lost records"
        _, model = read_codemodel(build)
        return check(Build(source, build.resolve(), model, parsed, symbols))


LOW_OBJECT = "src/commons/low/CMakeFiles/low.dir/Low.cpp.o"
DB_OBJECT = "src/commons/db/CMakeFiles/db.dir/Db.cpp.o"
UP_OBJECT = "src/cem/up/CMakeFiles/up.dir/Up.cpp.o"


def reading(obj: str, *paths: str) -> dict[str, list[str]]:
    return {obj: SELF_DEPS[obj] + list(paths)}


def target(name: str, **changes) -> dict[str, tuple]:
    kind, folder, sources, links, deps = SELF_TARGETS[name]
    fields = {"kind": kind, "folder": folder, "sources": sources, "links": links, "deps": deps}
    fields.update(changes)
    return {name: tuple(fields.values())}


# The database layer built as a static library: it has no link line of its
# own, so its client library reaches the link lines of what builds on it.
STATIC_DB = (target("db", kind="STATIC_LIBRARY", links=[])
             | target("uptool", links=["src/commons/db/libdb.a", "src/commons/low/liblow.so",
                                       FBCLIENT])
             | target("gui", links=["src/commons/db/libdb.a", FBCLIENT, QT_CORE,
                                    "-Wl,--as-needed"]))


# (what goes wrong, changed declaration or None, changed targets, changed
#  compiler records, added files, where it is reported); a case may add
#  changed symbol tables as a seventh member.
SELF_TEST_CASES = [
    ("an extern declaration of an upper layer's function", None, {}, {}, [], ["db"] * 2,
     {"db": ({"dbFn"}, {"lowFn", "guiFn", "upFn"})}),
    ("an upper header read, however the include was spelt (comment, macro, .hxx)",
     None, {}, reading(LOW_OBJECT, "../src/cem/up/Up.h", "../src/cem/gui/Form.hxx"), [],
     [LOW_OBJECT] * 2),
    ("an upper .ipp read through a lower header", None, {},
     reading(DB_OBJECT, "../src/commons/low/Low.h", "../src/cem/gui/detail/Form.ipp"), [],
     [DB_OBJECT]),
    ("a form header naming an upper custom widget", None,
     target("up", sources=["src/cem/up/Up.cpp", "src/cem/up/Panel.ui"]),
     reading(UP_OBJECT, "src/cem/up/up_autogen/include/ui_Panel.h", "../src/cem/gui/Form.h"),
     ["src/cem/up/Panel.ui"], [UP_OBJECT]),
    ("a Qt header reached as <qt6/...> below the UI layer", None, {},
     reading(UP_OBJECT, "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h"), [], [UP_OBJECT]),
    ("a Firebird header outside the database layer", None, {},
     reading(UP_OBJECT, "/usr/include/ibase.h"), [], [UP_OBJECT]),
    ("a third-party header no library declares, and a test's header", None, {},
     reading(LOW_OBJECT, "/usr/include/boost/any.hpp", "../tests/support/Fixture.h"), [],
     [LOW_OBJECT] * 2),
    ("an upward link however CMake got it (variable, generator expression, "
     "link_libraries(), an included .cmake file)", None,
     target("low", links=["src/cem/gui/libgui.so"], deps=["gui"]), {}, [], ["low"]),
    ("a static layer built on an upper one", None,
     target("up", deps=["low", "db", "gui"]), {}, [], ["up"]),
    ("an executable of a lower layer linking a higher one", None,
     target("uptool", links=["src/cem/gui/libgui.so"], deps=["gui"]), {}, [], ["uptool"]),
    ("target_sources pulling an upper unit and a test's into a lower library", None,
     target("low", sources=["src/commons/low/Low.cpp", "src/cem/up/Up.cpp",
                            "tests/support/Fixture.cpp"]), {}, [], ["low"] * 2),
    ("a static database layer handing its client library on to the link lines above "
     "it passes", None, STATIC_DB, {}, [], []),
    ("a static layer hands on only the outside libraries its own layer may use", None,
     STATIC_DB | target("uptool", links=STATIC_DB["uptool"][3] + [QT_CORE]), {}, [],
     ["uptool"]),
    ("outside libraries linked without leave, and one declared nowhere", None,
     target("low", links=[QT_CORE, FBCLIENT, "/usr/lib/libboost_any.so"]), {}, [],
     ["low"] * 3),
    ("a library the declaration lacks, and a declared one not built",
     SELF_DECLARATION.replace("layer up", "layer spare commons/spare low\nlayer up"),
     {"extra": ("SHARED_LIBRARY", "src/cem/extra", [], [], [])}, {}, [],
     ["src/cem/extra/CMakeLists.txt", "src/layers.txt:3"]),
    ("no compiler records", None, {}, {obj: [] for obj in SELF_DEPS} | {"x.o": []}, [],
     ["build tree"]),
    ("a layer using one declared after it",
     SELF_DECLARATION.replace("layer low commons/low", "layer low commons/low up"), {}, {}, [],
     ["src/layers.txt:1"]),
    ("a header of a layer a forbid line keeps away, included however spelt; a mention "
     "in a comment and a use through another layer pass",
     SELF_DECLARATION + "forbid low gui\n", {}, {},
     [("src/cem/gui/Raw.cpp", '#include "cem/up/Up.h"\n#include "commons/low/Low.h"\n'
                              '// #include "commons/low/Low.h"\n'),
      ("src/cem/gui/detail/Deep.h", '#include <commons/low/Low.h>\n'
                                    '#include "../../../commons/low/Low.h"\n')],
     ["src/cem/gui/Raw.cpp:2", "src/cem/gui/detail/Deep.h:1", "src/cem/gui/detail/Deep.h:2"]),
    ("a forbid line naming an undeclared layer", SELF_DECLARATION + "forbid low nowhere\n",
     {}, {}, [], ["src/layers.txt:13"]),
    ("a cemetery unit in the framework layers, and a file in no layer", None, {}, {},
     ["src/commons/low/CEMGrave.h", "src/cem/Stray.h"],
     ["src/commons/low/CEMGrave.h", "src/cem/Stray.h"]),
]


def self_test() -> list[str]:
    """Each case reports exactly its own places; the clean build reports nothing."""
    failures = []
    make = parse_make_deps("a.o: x.cpp \\\n /usr/include/a\\ b.h y.h\n")
    if make != ("a.o", ["x.cpp", "/usr/include/a b.h", "y.h"]):
        failures.append(f"self-test, a compiler's .d file: read as {make}")
    for name, declaration, targets, deps, files, expected, *symbols in [
            ("clean build", None, {}, {}, [], [])] + SELF_TEST_CASES:
        all_deps = SELF_DEPS | deps
        if name == "no compiler records":
            all_deps = {"x.o": []}
        errors = self_check(declaration or SELF_DECLARATION, SELF_TARGETS | targets, all_deps,
                            SELF_FILES + files, SELF_SYMBOLS | (symbols[0] if symbols else {}))
        places = sorted(error.split(": ", 1)[0] for error in errors)
        if places != sorted(expected):
            failures.append(f"self-test, {name}: expected reports at {expected}, got {errors}")
    return failures

def check(build: Build) -> list[str]:
    path = build.source / DECLARATION
    if not path.is_file():
        return [f"{DECLARATION}: missing; it declares the layer order"]
    layers, errors = read_declaration(path.read_text(encoding="utf-8"))
    return errors + check_files(build.source, layers) + BuildCheck(layers, build).run()


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, help="a configured and built build tree")
    parser.add_argument("--cmake", help="CMake, to configure the tree once more when its "
                                        "file API reply is missing")
    parser.add_argument("--self-test", action="store_true",
                        help="check the checker on small synthetic builds instead")
    args = parser.parse_args(argv)
    if args.self_test:
        errors = self_test()
    elif args.build:
        errors = check(read_build(args.build, args.cmake))
    else:
        parser.error("give --build DIR or --self-test")
    print("\n".join(errors + [f"layers: {len(errors)} problem(s)" if errors else "layers: ok"]))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
