"""Writes the web model classes of the cemetery schema.

A table file with a line `web yes CLASS` and `webcolumn` lines describes the
columns of the web copy's table (see schemagen.py). From them:

  - cppgen.py writes, into the table's <Stem>Models.h/.cpp, the function
    <Stem>WebProperties(): the published properties of those columns in the
    web copy's order, over the row model TCustom<Model>, so that the web class
    and any business class that publishes the same columns share one list;
  - this module writes, into the folder given with --web, WebModels.h (one
    class per exported table or view, deriving from its row model and
    publishing exactly its web properties) and WebModels.cpp (the class
    descriptors and SetWebEntryClasses, which installs them in a store).
"""

from __future__ import annotations

import cppgen

FILES = ["WebModels.h", "WebModels.cpp", "WebExportPasses.cpp"]


def output_names() -> list[str]:
    return list(FILES)


def web_tables(schema) -> list:
    return [t for t in schema.tables if t.web_class]


def properties_function(table) -> str:
    return f"{table.stem}WebProperties"


def property_lines(table) -> list[str]:
    """The body lines of <Stem>WebProperties(): one property per web column.
    A column published under its own property name (in any letter case) reads
    and writes it; another name reads it only."""
    custom = table.class_names()["customModel"]
    out = []
    for web in table.web_columns:
        column = table.column(web.column)
        type_name = web.type or cppgen.published_type(table, column)
        getter = f"&{custom}::Get{column.property}"
        if web.name.upper() == column.property.upper():
            out.append(f"      rtl::Prop({cppgen.cpp_string(web.name)}, {getter}, "
                       f"&{custom}::Set{column.property}, {cppgen.cpp_string(type_name)}),")
        else:
            out.append(f"      rtl::ReadOnlyProp({cppgen.cpp_string(web.name)}, {getter}, "
                       f"{cppgen.cpp_string(type_name)}),")
    return out


def table_declaration(table) -> list[str]:
    if not table.web_class:
        return []
    return [
        f"// The published properties of the web copy's columns of {table.name}, in the",
        "// web copy's order (the web model class publishes exactly these).",
        f"std::vector<rtl::PropInfo> {properties_function(table)}();",
        "",
    ]


def table_definition(table) -> list[str]:
    if not table.web_class:
        return []
    return [
        f"std::vector<rtl::PropInfo> {properties_function(table)}() {{",
        "  return {",
        *property_lines(table),
        "  };",
        "}",
        "",
    ]


def header_line(generated_by: str) -> str:
    return f"// Generated from schema/tables by {generated_by}; do not edit."


def emit_header(schema, generated_by: str) -> str:
    tables = web_tables(schema)
    out = [
        header_line(generated_by),
        "//",
        "// The web model classes: the row classes the web exporter installs in the",
        "// data store as the entry classes of the exported tables and views. Each",
        "// derives from its table's row model and publishes exactly the columns of",
        "// the web copy's table, with the web copy's names, in its order (the table",
        "// file's webcolumn lines). The classes hold no state of their own; their",
        "// rows belong to the store like any other row. One thread, as the store.",
        "#pragma once",
        "",
    ]
    out += sorted(f'#include "cem/ddl/{cppgen.file_stem(t)}.h"' for t in tables)
    out += ['#include "rtl/ClassInfo.h"', "", "namespace cem {", ""]
    for t in tables:
        out += [
            f"class {t.web_class} : public {t.class_names()['customModel']} {{",
            f"  RTL_DECLARE_CLASS({t.web_class})",
            "};",
            "",
        ]
    out += [
        "class TStorage;",
        "",
        "// Installs the web model classes as the store's entry classes of the",
        "// exported tables and views (a table file may name another class to install",
        "// in place of its web class). The store uses them for the caches it makes at",
        "// its next Open and for every result list from now on.",
        "void SetWebEntryClasses(TStorage& store);",
        "",
        "}  // namespace cem",
        "",
    ]
    return "\n".join(out)


def emit_source(schema, generated_by: str) -> str:
    tables = web_tables(schema)
    installs = sorted({t.web_install[1] for t in tables if t.web_install})
    out = [
        header_line(generated_by),
        '#include "cem/web/WebModels.h"',
        "",
        '#include "cem/ddl/CEMDao.h"',
        *[f'#include "{header}"' for header in installs],
        "",
        "namespace cem {",
        "",
    ]
    for t in tables:
        custom = t.class_names()["customModel"]
        out += [
            f"const rtl::ClassInfo& {t.web_class}::StaticClassInfo() {{",
            f"  static const rtl::ClassInfo info(\"{t.web_class}\", &{custom}::StaticClassInfo(),",
            f"                                   rtl::FactoryOf<{t.web_class}>(), "
            f"{properties_function(t)}());",
            "  return info;",
            "}",
            "",
        ]
    out += ["void SetWebEntryClasses(TStorage& store) {"]
    for t in tables:
        installed = t.web_install[0] if t.web_install else t.web_class
        if t.kind == "cached":
            out += [f"  if (const TableDescriptor* table = store.FindTable(\"{t.name}\")) {{",
                    f"    store.SetEntryClass(*table, {installed}::StaticClassInfo());",
                    "  }"]
        else:
            prop = t.class_names()["entryClassProperty"]
            out.append(f"  store.SetViewEntryClass(\"{prop}\", &{installed}::StaticClassInfo());")
    out += ["}", "", "}  // namespace cem", ""]
    return "\n".join(out)


ROW_SOURCE_KIND = {"all": "kAll", "named": "kNamedFilter", "filter": "kFilter", "sql": "kSql",
                   "mappage": "kMapPage"}


def check_passes(schema) -> list[str]:
    """The errors of the passes across tables: numbers used twice, a deletion
    that waits for a table the schema does not have."""
    errors = []
    for what, entries in (
            ("insert", [(t.web_insert.order, t.web_insert.where) for t in schema.tables if t.web_insert]),
            ("deletion", [(t.web_delete.order, t.web_delete.where) for t in schema.tables if t.web_delete]),
            ("truncate", [(n, t.file) for t in schema.tables for n, _ in t.web_truncates])):
        seen = {}
        for number, where in entries:
            if number in seen:
                errors.append(f"{where}: {what} pass {number} is also given at {seen[number]}")
            seen[number] = where
    for t in schema.tables:
        if t.web_delete and schema.table(t.web_delete.gone) is None:
            errors.append(f"{t.web_delete.where}: gone={t.web_delete.gone} is not a table")
    return errors


def emit_passes(schema, generated_by: str) -> str:
    def source(pair) -> str:
        kind, text = pair
        return f"{{S::{ROW_SOURCE_KIND[kind]}, {cppgen.cpp_string(text)}}}"

    inserts = sorted((t for t in schema.tables if t.web_insert), key=lambda t: t.web_insert.order)
    deletes = sorted((t for t in schema.tables if t.web_delete), key=lambda t: t.web_delete.order)
    truncates = sorted((n, text) for t in schema.tables for n, text in t.web_truncates)
    out = [
        header_line(generated_by),
        "// The passes of the web export, from the tables' webinsert, webdelete and",
        "// webtruncate lines, in their numbers' order.",
        '#include "cem/web/WebExportPasses.h"',
        "",
        '#include "cem/web/WebModels.h"',
        '#include "rtl/ClassInfo.h"',
        "",
        "namespace cem {",
        "",
        "namespace {",
        "",
        "template <class T>",
        "const rtl::ClassInfo& ClassOf() {",
        "  return T::StaticClassInfo();",
        "}",
        "",
        "}  // namespace",
        "",
        "const std::vector<InsertPass>& InsertPasses() {",
        "  using S = RowSource;",
        "  static const std::vector<InsertPass> passes = {",
    ]
    for t in inserts:
        w = t.web_insert
        out.append(f"      {{{cppgen.cpp_string(t.name)}, {cppgen.cpp_string(w.text)}, "
                   f"&ClassOf<{t.web_class}>, {source(w.full)}, {source(w.incremental)}}},")
    out += ["  };", "  return passes;", "}", "",
            "const std::vector<DeletePass>& DeletePasses() {",
            "  static const std::vector<DeletePass> passes = {"]
    for t in deletes:
        d = t.web_delete
        keys = ", ".join(f"{{{cppgen.cpp_string(c)}, {cppgen.cpp_string(w)}, {cppgen.cpp_string(l)}}}"
                         for c, w, l in d.keys)
        out.append(f"      {{{cppgen.cpp_string(d.select)}, {cppgen.cpp_string(d.gone)}, "
                   f"{cppgen.cpp_string(d.delete)}, {cppgen.cpp_string(d.local)}, {{{keys}}}"
                   f"{', ' + cppgen.cpp_string(d.also) if d.also else ''}}},")
    out += ["  };", "  return passes;", "}", "",
            "const std::vector<std::string_view>& TruncateLines() {",
            "  static const std::vector<std::string_view> lines = {"]
    out += [f"      {cppgen.cpp_string(text)}," for _, text in truncates]
    out += ["  };", "  return lines;", "}", "", "}  // namespace cem", ""]
    return "\n".join(out)


def emit(schema, generated_by: str) -> dict[str, str]:
    return {"WebModels.h": emit_header(schema, generated_by),
            "WebModels.cpp": emit_source(schema, generated_by),
            "WebExportPasses.cpp": emit_passes(schema, generated_by)}
