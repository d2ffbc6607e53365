"""Writes the table registry of the cemetery data store.

Imported by schemagen.py, which parses schema/ and, given --store DIR, calls
`emit_store` with the parsed model. The store's orders come from
schema/store-order.def (format at its head): the cached tables in the store's
table order, the read-only views with their entry-class property names, and
the unit-of-work order. Only tables and views defined under schema/tables
enter the registry; a defined one that the order file does not list is an
error, so that no table is silently left out of the store.

These files are written:

  CemStoreTables.h      the model headers of every registered table and view
  CemStoreTables.inc    the registry data: the cached tables in table order
                        (descriptor, entry-class property, default entry class,
                        list factory), every view of the order file (its
                        default entry class when defined), and the
                        unit-of-work order; included by cem/ddl/CEMDaoTables.cpp
                        inside namespace cem
  CemStoreForward.h     forward declarations of the generated classes the
                        typed operations name; included by cem/ddl/CEMDao.h
  CemStoreAccessors.inc the declarations of the store's typed operations per
                        table (<X>Cache, <X>OldCache, Cache<X>, the entry-class
                        property, Gen_<X>_ID, NextValueFor_<generator>,
                        Cascade_<X>_ID, and the table's finders, each
                        forwarding to the table's generated T<Stem>Finders
                        class) and per view (its entry-class property and its
                        finders); included by cem/ddl/CEMDao.h inside the class
                        body of TStorage
  CemStoreAccessors<N>.cpp
                        their definitions, in a few sources compiled into
                        cem_ddl, so that the store's header needs no table
                        header
"""

from __future__ import annotations

import re
import shlex
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cppgen  # noqa: E402  (beside this file)

ORDER_FILE = "store-order.def"
FILES = ["CemStoreTables.h", "CemStoreTables.inc", "CemStoreForward.h", "CemStoreAccessors.inc"]


class StoreOrderError(Exception):
    """An error in the order file or between it and the tables; names file and line."""


def output_names() -> list[str]:
    return list(FILES) + accessor_source_names()


def read_order(root: Path) -> tuple[list[tuple[str, str, str]], list[tuple[str, str, str]], list[tuple[str, str]]]:
    """(tables, views, apply): (name, property, where) / (name, where)."""
    path = root / ORDER_FILE
    display = f"schema/{ORDER_FILE}"
    if not path.is_file():
        raise StoreOrderError(f"{display}: the store's order file is missing")
    tables: list[tuple[str, str, str]] = []
    views: list[tuple[str, str, str]] = []
    apply: list[tuple[str, str]] = []
    seen: dict[tuple[str, str], str] = {}
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            where = f"{display}:{number}"
            lexer = shlex.shlex(line, posix=True)
            lexer.whitespace_split = True
            lexer.commenters = "#"
            tokens = list(lexer)
            if not tokens:
                continue
            word, args = tokens[0], tokens[1:]
            if word in ("table", "view") and len(args) == 2:
                target = tables if word == "table" else views
                target.append((args[0], args[1], where))
                section = "listed"
            elif word == "apply" and len(args) == 1:
                apply.append((args[0], where))
                section = "apply"
            else:
                raise StoreOrderError(f"{where}: expected 'table NAME Property', 'view NAME Property' "
                                      f"or 'apply NAME', got '{line.strip()}'")
            key = (section, args[0])
            if key in seen:
                raise StoreOrderError(f"{where}: {args[0]} is listed twice (first at {seen[key]})")
            seen[key] = where
    listed_tables = {name for name, _, _ in tables}
    for name, where in apply:
        if name not in listed_tables:
            raise StoreOrderError(f"{where}: {name} is in the unit-of-work order but not a cached table")
    return tables, views, apply


def header_line() -> str:
    return f"// Generated from schema/{ORDER_FILE} by tools/schemagen.py; do not edit."


def emit_store(schema, generated_by: str) -> dict[str, str]:
    del generated_by  # the first line names the generator itself
    tables, views, apply = read_order(schema.root)
    defined = {t.name: t for t in schema.tables}
    table_where = {name: where for name, _, where in tables}
    view_where = {name: where for name, _, where in views}
    for table in schema.tables:
        if table.kind == "cached" and table.name not in table_where:
            raise StoreOrderError(f"{table.file}: table {table.name} is not listed in schema/{ORDER_FILE}")
        if table.kind == "view" and table.name not in view_where:
            raise StoreOrderError(f"{table.file}: view {table.name} is not listed in schema/{ORDER_FILE}")
    registered = []
    for name, prop, where in tables:
        table = defined.get(name)
        if table is None:
            continue
        if table.kind != "cached":
            raise StoreOrderError(f"{where}: {name} is listed as a table but defined as a view")
        actual = table.class_names()["entryClassProperty"]
        if actual != prop:
            raise StoreOrderError(f"{where}: {name} has the entry-class property {actual} in "
                                  f"{table.file}, not {prop}")
        registered.append(table)
    view_list = []
    for name, prop, where in views:
        view = defined.get(name)
        if view is not None:
            if view.kind != "view":
                raise StoreOrderError(f"{where}: {name} is listed as a view but defined as a cached table")
            actual = view.class_names()["entryClassProperty"]
            if actual != prop:
                raise StoreOrderError(f"{where}: {name} has the entry-class property {actual} in "
                                      f"{view.file}, not {prop}")
        view_list.append((name, prop, view))
    apply_tables = [defined[name] for name, _ in apply if name in defined]
    files = {
        "CemStoreTables.h": emit_header(registered, view_list),
        "CemStoreTables.inc": emit_registry(registered, view_list, apply_tables),
        "CemStoreForward.h": emit_forward(registered, view_list),
        "CemStoreAccessors.inc": emit_accessors(registered, view_list),
    }
    files.update(emit_accessor_sources(registered, view_list))
    return files


def emit_header(tables, views) -> str:
    out = [
        header_line(),
        "//",
        "// The model classes of every table and view of the cemetery data store.",
        "#pragma once",
        "",
    ]
    includes = [f'#include "cem/ddl/{t.stem}Models.h"' for t in tables]
    includes += [f'#include "cem/ddl/{v.stem}Models.h"' for _, _, v in views if v is not None]
    out += sorted(includes) + [""]
    return "\n".join(out)


def emit_registry(tables, views, apply_tables) -> str:
    out = [
        header_line(),
        "//",
        "// The registry of the cemetery data store: its cached tables in table order,",
        "// its read-only views and the unit-of-work order. Included once, by",
        "// cem/ddl/CEMDaoTables.cpp, inside namespace cem.",
        "",
        f"constinit const std::array<StoreTableDef, {len(tables)}> kCemStoreTables{{{{",
    ]
    for t in tables:
        names = t.class_names()
        out += [
            f"    {{&k{t.stem}Table, \"{names['entryClassProperty']}\", "
            f"&{names['defaultModel']}::StaticClassInfo,",
            f"     &NewStoreList<{names['list']}>}},",
        ]
    out += ["}};", "", f"constinit const std::array<StoreViewDef, {len(views)}> kCemStoreViews{{{{"]
    for name, prop, view in views:
        default = f"&{view.class_names()['defaultModel']}::StaticClassInfo" if view else "nullptr"
        out.append(f"    {{\"{name}\", \"{prop}\", {default}}},")
    out += ["}};", "",
            f"constinit const std::array<const TableDescriptor*, {len(apply_tables)}> kCemStoreApplyOrder{{{{"]
    out += [f"    &k{t.stem}Table," for t in apply_tables]
    out += ["}};", ""]
    return "\n".join(out)


class Accessor:
    """One typed operation of the store: declared in the class body, defined in
    the generated source."""

    def __init__(self, result: str, name: str, params: list[str], body: str, const: bool = False):
        self.result, self.name, self.params, self.body, self.const = result, name, params, body, const

    def declaration(self) -> str:
        return f"  {self.result} {self.name}({', '.join(self.params)}){' const' if self.const else ''};"

    def definition(self) -> list[str]:
        params = ", ".join(p.split(" = ")[0] for p in self.params)
        return [f"{self.result} TStorage::{self.name}({params}){' const' if self.const else ''} {{",
                f"  {self.body}", "}"]


def table_accessors(t) -> list[Accessor]:
    names = t.class_names()
    desc = f"k{t.stem}Table"
    lst = names["list"]
    prop = names["entryClassProperty"]
    out = [
        Accessor(f"{lst}*", f"{t.stem}Cache", [],
                 f"return static_cast<{lst}*>(Working({desc}));", const=True),
        Accessor(f"{lst}*", f"{t.stem}OldCache", [],
                 f"return static_cast<{lst}*>(Pristine({desc}));", const=True),
        Accessor("bool", f"Cache{t.stem}", [], f"return KeepCache({desc});", const=True),
        Accessor("void", f"SetCache{t.stem}", ["bool value"], f"SetKeepCache({desc}, value);"),
        Accessor("const rtl::ClassInfo&", prop, [], f"return EntryClass({desc});", const=True),
        Accessor("void", f"Set{prop}", ["const rtl::ClassInfo& value"], f"SetEntryClass({desc}, value);"),
    ]
    if t.generator:
        out += [
            Accessor("std::int32_t", names["counter"], [], f"return NextTemporaryKey({desc});"),
            Accessor("int", names["nextValue"], [], f"return GenID(\"{t.generator}\", 1);"),
        ]
    if names["cascade"]:
        out.append(Accessor("void", names["cascade"], ["TableModel* old_item", "TableModel* new_item"],
                            f"CascadeKey({desc}, old_item, new_item);"))
    return out + finder_accessors(t)


def view_accessors(name, prop, view) -> list[Accessor]:
    out = [
        Accessor("const rtl::ClassInfo*", prop, [], f"return ViewEntryClass(\"{prop}\");", const=True),
        Accessor("void", f"Set{prop}", ["const rtl::ClassInfo* value"],
                 f"SetViewEntryClass(\"{prop}\", value);"),
    ]
    return out + (finder_accessors(view) if view is not None else [])


def forward_classes(tables, views) -> list[str]:
    """The generated classes that the accessors' signatures name."""
    names = []
    for t in list(tables) + [v for _, _, v in views if v is not None]:
        class_names = t.class_names()
        names += [class_names["list"], class_names["customModel"]]
    return sorted(set(names))


def emit_forward(tables, views) -> str:
    out = [
        header_line(),
        "//",
        "// The classes the store's typed operations name, declared only: a caller that",
        "// uses a table's list or rows includes that table's <Stem>Models.h.",
        "#pragma once",
        "",
        "namespace cem {",
        "",
    ]
    out += [f"class {name};" for name in forward_classes(tables, views)]
    out += ["", "}  // namespace cem", ""]
    return "\n".join(out)


def emit_accessors(tables, views) -> str:
    out = [
        header_line(),
        "//",
        "// The typed operations of the cemetery data store, per table and per view,",
        "// declared. Included by cem/ddl/CEMDao.h inside the class body of TStorage",
        "// (public); the generated CemStoreAccessors<N>.cpp define them.",
        "",
    ]
    for t in tables:
        out.append(f"  // {t.name}")
        out += [a.declaration() for a in table_accessors(t)]
    for name, prop, view in views:
        out.append(f"  // {name}")
        out += [a.declaration() for a in view_accessors(name, prop, view)]
    out.append("")
    return "\n".join(out)


# The accessors' definitions are spread over this many sources, so that they
# compile in parallel and each includes only the model headers of its tables.
ACCESSOR_SOURCES = 4


def accessor_source_names() -> list[str]:
    return [f"CemStoreAccessors{i}.cpp" for i in range(ACCESSOR_SOURCES)]


def emit_accessor_sources(tables, views) -> dict[str, str]:
    entries = [(t, t.name, table_accessors(t)) for t in tables]
    entries += [(v, name, view_accessors(name, prop, v)) for name, prop, v in views]
    # Fill the sources in order, each about an equal share of the operations.
    total = sum(len(a) for _, _, a in entries)
    share = -(-total // ACCESSOR_SOURCES)
    chunks: list[list] = [[] for _ in range(ACCESSOR_SOURCES)]
    index, count = 0, 0
    for entry in entries:
        if count >= share and index < ACCESSOR_SOURCES - 1:
            index, count = index + 1, 0
        chunks[index].append(entry)
        count += len(entry[2])
    files = {}
    for name, chunk in zip(accessor_source_names(), chunks):
        includes = sorted({f'#include "cem/ddl/{t.stem}Models.h"' for t, _, _ in chunk if t is not None})
        out = [
            header_line(),
            "//",
            "// The typed operations of the cemetery data store, per table and per view",
            "// (one share of them; see CemStoreAccessors.inc).",
            '#include "cem/ddl/CEMDao.h"',
            "",
            *includes,
            "",
            "namespace cem {",
            "",
        ]
        for _, title, accessors in chunk:
            out.append(f"// {title}")
            for a in accessors:
                out += a.definition()
            out.append("")
        out += ["}  // namespace cem", ""]
        files[name] = "\n".join(out)
    return files


# A finder operation as cppgen writes it into T<Stem>Finders: one line with the
# result type, the name, the parameters and "const {".
FINDER_SIGNATURE = re.compile(r"^  (?P<result>\S.*?) (?P<name>\w+)\((?P<params>.*)\) const \{$")


def parameter_name(declaration: str) -> str:
    """The name of one C++ parameter declaration ("const std::string& sql_text = {}")."""
    return declaration.split("=")[0].split()[-1].lstrip("&*")


def finder_accessors(table) -> list[Accessor]:
    """The store's finders of one table: each forwards to T<Stem>Finders over this
    store's connection, result scope and caches and the table's current entry class.
    The signatures are taken from the finders class as cppgen writes it, so the
    two cannot drift apart; every operation cppgen lists must be found."""
    operations = cppgen.finder_operations(table)
    if not operations:
        return []
    names = table.class_names()
    finders = f"{names['list']}Finders"
    signatures = {}
    for line in cppgen.emit_finders_class(table):
        match = FINDER_SIGNATURE.match(line)
        if match:
            signatures[match["name"]] = match
    out = []
    for operation in operations:
        match = signatures.get(operation)
        if match is None:
            raise StoreOrderError(f"{table.file}: the finder {operation} of {table.name} has no "
                                  f"signature in {finders}")
        params = [p.strip() for p in match["params"].split(",") if p.strip()]
        arguments = ", ".join(parameter_name(p) for p in params)
        result = match["result"]
        body = "" if result == "void" else "return "
        # A view's finders need no caches, and its entry-class property is a pointer.
        store_args = (f"*this, *this, {names['entryClassProperty']}()"
                      if table.kind == "cached" else f"*this, *{names['entryClassProperty']}()")
        out.append(Accessor(result, operation, params,
                            f"{body}{finders}({store_args}).{operation}({arguments});"))
    return out
