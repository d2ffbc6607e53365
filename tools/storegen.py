"""Writes the table registry of a data store.

The names below are the cemetery store's; another database's store (the
metadata store of schema/metadata) takes its folder, namespace, store header
and file prefix ("Meta" for "Cem") from its database.def (see dbprofile.py).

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
  <Stem>Store.h         one per table and per view, beside its <Stem>Models.h:
                        the store's typed operations on it, declared as
                        functions of namespace cem taking the store first. For
                        a table: <X>Cache, <X>OldCache, Cache<X>, SetCache<X>,
                        the entry-class property and its setter, Gen_<X>_ID,
                        NextValueFor_<generator>, Cascade_<X>_ID and the
                        table's finders, each forwarding to the table's
                        generated T<Stem>Finders class; for a view its
                        entry-class property and its finders. Included only by
                        the units that use the table, so that TStorage
                        (cem/ddl/CEMDao.h) names no table
  CemStoreAccessors<N>.cpp
                        their definitions, in a few sources compiled into
                        cem_ddl
"""

from __future__ import annotations

import re
import shlex
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cppgen  # noqa: E402  (beside this file)

ORDER_FILE = "store-order.def"


class StoreOrderError(Exception):
    """An error in the order file or between it and the tables; names file and line."""


def read_order(root: Path, source: str = "schema") -> tuple[list[tuple[str, str, str]], list[tuple[str, str, str]], list[tuple[str, str]]]:
    """(tables, views, apply): (name, property, where) / (name, where)."""
    path = root / ORDER_FILE
    display = f"{source}/{ORDER_FILE}"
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


def header_line(p) -> str:
    return f"// Generated from {p.source}/{ORDER_FILE} by tools/schemagen.py; do not edit."


def emit_store(schema, generated_by: str) -> dict[str, str]:
    del generated_by  # the first line names the generator itself
    p = schema.profile
    tables, views, apply = read_order(schema.root, p.source)
    defined = {t.name: t for t in schema.tables}
    table_where = {name: where for name, _, where in tables}
    view_where = {name: where for name, _, where in views}
    for table in schema.tables:
        if table.kind == "cached" and table.name not in table_where:
            raise StoreOrderError(f"{table.file}: table {table.name} is not listed in {p.source}/{ORDER_FILE}")
        if table.kind == "view" and table.name not in view_where:
            raise StoreOrderError(f"{table.file}: view {table.name} is not listed in {p.source}/{ORDER_FILE}")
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
    entries = store_entries(registered, view_list)
    files = {
        f"{p.store_prefix}StoreTables.h": emit_header(p, registered, view_list),
        f"{p.store_prefix}StoreTables.inc": emit_registry(p, registered, view_list, apply_tables),
    }
    for stem, name, table, accessors, is_view in entries:
        files[store_header_name(stem)] = emit_store_header(p, stem, name, table, accessors, is_view)
    files.update(emit_accessor_sources(p, entries))
    return files


def emit_header(p, tables, views) -> str:
    out = [
        header_line(p),
        "//",
        f"// The model classes of every table and view of the {p.storename}.",
        "#pragma once",
        "",
    ]
    includes = [f'#include "{p.include}/{t.stem}Models.h"' for t in tables]
    includes += [f'#include "{p.include}/{v.stem}Models.h"' for _, _, v in views if v is not None]
    out += sorted(includes) + [""]
    return "\n".join(out)


def emit_registry(p, tables, views, apply_tables) -> str:
    includer = "cem/ddl/CEMDaoTables.cpp" if p.namespace == "cem" else p.store.replace(".h", ".cpp")
    out = [
        header_line(p),
        "//",
        f"// The registry of the {p.storename}: its cached tables in table order,",
        "// its read-only views and the unit-of-work order. Included once, by",
        f"// {includer}, inside namespace {p.namespace}.",
        "",
        f"constinit const std::array<StoreTableDef, {len(tables)}> k{p.store_prefix}StoreTables{{{{",
    ]
    for t in tables:
        names = t.class_names()
        out += [
            f"    {{&k{t.stem}Table, \"{names['entryClassProperty']}\", "
            f"&{names['defaultModel']}::StaticClassInfo,",
            f"     &NewStoreList<{names['list']}>}},",
        ]
    out += ["}};", "", f"constinit const std::array<StoreViewDef, {len(views)}> k{p.store_prefix}StoreViews{{{{"]
    for name, prop, view in views:
        default = f"&{view.class_names()['defaultModel']}::StaticClassInfo" if view else "nullptr"
        out.append(f"    {{\"{name}\", \"{prop}\", {default}}},")
    out += ["}};", "",
            f"constinit const std::array<const TableDescriptor*, {len(apply_tables)}> k{p.store_prefix}StoreApplyOrder{{{{"]
    out += [f"    &k{t.stem}Table," for t in apply_tables]
    out += ["}};", ""]
    return "\n".join(out)


class Accessor:
    """One typed operation of the store on one table: a function of namespace cem
    whose first parameter is the store, declared in the table's <Stem>Store.h and
    defined in a generated source."""

    def __init__(self, result: str, name: str, params: list[str], body: str, const: bool = False,
                 note: str = ""):
        self.result, self.name, self.params, self.body, self.const = result, name, params, body, const
        # A comment that opens a group of operations in the header.
        self.note = note

    def parameters(self) -> list[str]:
        return [f"{'const ' if self.const else ''}TStorage& store"] + self.params

    def declaration(self) -> str:
        return f"{self.result} {self.name}({', '.join(self.parameters())});"

    def definition(self) -> list[str]:
        params = ", ".join(p.split(" = ")[0] for p in self.parameters())
        return [f"{self.result} {self.name}({params}) {{", f"  {self.body}", "}"]


def table_accessors(t) -> list[Accessor]:
    names = t.class_names()
    desc = f"k{t.stem}Table"
    lst = names["list"]
    prop = names["entryClassProperty"]
    out = [
        Accessor(f"{lst}*", f"{t.stem}Cache", [],
                 f"return static_cast<{lst}*>(store.Working({desc}));", const=True,
                 note="The working and the pristine cache; nullptr while the store is closed."),
        Accessor(f"{lst}*", f"{t.stem}OldCache", [],
                 f"return static_cast<{lst}*>(store.Pristine({desc}));", const=True),
        Accessor("bool", f"Cache{t.stem}", [], f"return store.KeepCache({desc});", const=True,
                 note="Whether ClearModels keeps the caches (TStorage::KeepCache)."),
        Accessor("void", f"SetCache{t.stem}", ["bool value"], f"store.SetKeepCache({desc}, value);"),
        Accessor("const rtl::ClassInfo&", prop, [], f"return store.EntryClass({desc});", const=True,
                 note="The row class of the table's lists (TStorage::EntryClass)."),
        Accessor("void", f"Set{prop}", ["const rtl::ClassInfo& value"],
                 f"store.SetEntryClass({desc}, value);"),
    ]
    if t.generator:
        out += [
            Accessor("std::int32_t", names["counter"], [], f"return store.NextTemporaryKey({desc});",
                     note="The next temporary key (-1, -2, ...) and the generator's next value."),
            Accessor("int", names["nextValue"], [], f"return store.GenID(\"{t.generator}\", 1);"),
        ]
    if names["cascade"]:
        out.append(Accessor("void", names["cascade"], ["TableModel* old_item", "TableModel* new_item"],
                            f"store.CascadeKey({desc}, old_item, new_item);",
                            note="Gives a temporary key its generator value (TStorage::CascadeKey)."))
    return out + finder_accessors(t)


def view_accessors(name, prop, view) -> list[Accessor]:
    out = [
        Accessor("const rtl::ClassInfo*", prop, [], f"return store.ViewEntryClass(\"{prop}\");",
                 const=True, note="The row class of the view's lists (TStorage::ViewEntryClass)."),
        Accessor("void", f"Set{prop}", ["const rtl::ClassInfo* value"],
                 f"store.SetViewEntryClass(\"{prop}\", value);"),
    ]
    return out + (finder_accessors(view) if view is not None else [])


def store_stem(name: str, table) -> str:
    """The stem of a table's store header: the table's own, or for a view that
    the order file lists but schema/tables does not define yet, one made from
    its name."""
    return table.stem if table is not None else schema_stem(name)


def schema_stem(name: str) -> str:
    return "".join(part.capitalize() for part in name.split("_"))


def store_header_name(stem: str) -> str:
    return f"{stem}Store.h"


def store_entries(tables, views) -> list[tuple]:
    """(stem, database name, table or None, accessors, is_view) of every table and view."""
    entries = [(t.stem, t.name, t, table_accessors(t), False) for t in tables]
    entries += [(store_stem(name, v), name, v, view_accessors(name, prop, v), True)
                for name, prop, v in views]
    return entries


def emit_store_header(p, stem: str, name: str, table, accessors: list[Accessor], is_view: bool) -> str:
    source = f"{p.source}/{ORDER_FILE}" if table is None else f"{table.file} and {p.source}/{ORDER_FILE}"
    what = "read-only view" if is_view else "table"
    out = [
        f"// Generated from {source} by tools/schemagen.py; do not edit.",
        "//",
        f"// The {p.storename}'s operations on {what} {name}: functions of",
        f"// namespace {p.namespace} whose first argument is the store ({p.store}), each",
        "// forwarding to the store's table API or, for a finder, to the table's",
        "// finders class over the store (results in the store's current result scope,",
        "// rows in its caches). Include this header where the table is used; the",
        f"// generated {p.store_prefix}StoreAccessors<N>.cpp define the functions. One thread uses",
        "// a store.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <memory>",
        "#include <string>",
        "",
        f'#include "{p.store}"',
    ]
    if table is not None:
        out.append(f'#include "{p.include}/{table.stem}Models.h"')
    out += ["", f"namespace {p.namespace} {{", ""]
    for a in accessors:
        if a.note:
            if out[-1] != "":
                out.append("")
            out.append(f"// {a.note}")
        out.append(a.declaration())
    out += ["", f"}}  // namespace {p.namespace}", ""]
    return "\n".join(out)


# The accessors' definitions are spread over this many sources, so that they
# compile in parallel and each includes only the store headers of its tables.
ACCESSOR_SOURCES = 4


def accessor_source_names(p) -> list[str]:
    return [f"{p.store_prefix}StoreAccessors{i}.cpp" for i in range(ACCESSOR_SOURCES)]


def emit_accessor_sources(p, entries) -> dict[str, str]:
    # Fill the sources in order, each about an equal share of the operations.
    total = sum(len(e[3]) for e in entries)
    share = -(-total // ACCESSOR_SOURCES)
    chunks: list[list] = [[] for _ in range(ACCESSOR_SOURCES)]
    index, count = 0, 0
    for entry in entries:
        if count >= share and index < ACCESSOR_SOURCES - 1:
            index, count = index + 1, 0
        chunks[index].append(entry)
        count += len(entry[3])
    files = {}
    for name, chunk in zip(accessor_source_names(p), chunks):
        includes = sorted(f'#include "{p.include}/{store_header_name(stem)}"' for stem, *_ in chunk)
        out = [
            header_line(p),
            "//",
            f"// The typed operations of the {p.storename}, per table and per view",
            "// (one share of them; each table's <Stem>Store.h declares its own).",
            *includes,
            "",
            f"namespace {p.namespace} {{",
            "",
        ]
        for _, title, _, accessors, _ in chunk:
            out.append(f"// {title}")
            for a in accessors:
                out += a.definition()
            out.append("")
        out += [f"}}  // namespace {p.namespace}", ""]
        files[name] = "\n".join(out)
    return files


# A finder operation as cppgen writes it into T<Stem>Finders: one line with the
# result type, the name, the parameters and "const {".
FINDER_SIGNATURE = re.compile(r"^  (?P<result>\S.*?) (?P<name>\w+)\((?P<params>.*)\) const \{$")


def parameter_name(declaration: str) -> str:
    """The name of one C++ parameter declaration ("const std::string& sql_text = {}")."""
    return declaration.split("=")[0].split()[-1].lstrip("&*")


def finder_accessors(table) -> list[Accessor]:
    """The store's finders of one table: each forwards to T<Stem>Finders over the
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
        store_args = (f"store, store, {names['entryClassProperty']}(store)"
                      if table.kind == "cached" else f"store, *{names['entryClassProperty']}(store)")
        out.append(Accessor(result, operation, params,
                            f"{body}{finders}({store_args}).{operation}({arguments});",
                            note="" if out else f"The finders (see {finders})."))
    return out
