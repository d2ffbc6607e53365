#!/usr/bin/env python3
"""Writes the desktop's lookup lists from the lookup sections of schema/tables.

A lookup section names one pick list over the table and says which rows it
shows, in which order, with which text and key. A section comes after the
table's other lines and before its columns line (beside any rules sections):

  lookup CemFaith
    item   Name
    key    Faithestcode
    where  "FAITHESTCODE > 0"
    order  NAME_UPPER

Lines of a section:

  item  COLUMN     the text a row shows (a column or property name, any letter
                   case; required)
  key   COLUMN     the key a row carries (default: the item's column); an
                   integer key is written as decimal text
  where TEXT       the where text the table's first-page finder is given
                   (default: none, every row)
  order TEXT       the order text the finder is given (required)
  event NAME       the database event that tells the list's readers of a
                   change (default: the table name in lower case, the event
                   every cached table posts)
  combo UNIT CLASS INSTANCE [filter] [width=N] [bracket]
                   the desktop's lookup unit of a list that needs nothing of
                   its own, generated whole: UNIT.h and UNIT.cpp with the
                   configuration class CLASS (src/cem/ui/lookup/
                   CodeTableComboConfigure.h) that sets up an incremental combo
                   and, with filter, the check-list filter frame; its global
                   instance INSTANCE(), registered for the table events under
                   the name INSTANCE; width= the drop-down width (default 300),
                   bracket one begin/end update around the set-up

The texts are the finder's own: they go into its statement as they stand, so
they are fixed text of the schema, never anything typed.

With --out it writes CEMLookupLists.h and CEMLookupLists.cpp: the enumeration
TLookupList with one value k<NAME> per list, each list's facts
(LookupListFacts) and ReadLookupRows, which reads a list's rows through the
table's first-page finder (all rows, the list's where and order texts), so
that the store's working rows and pending deletes count as in every other
read of the table. With --ui it writes the units of the combo lines.

Usage: lookupgen.py --schema DIR [--out DIR] [--list] [--ui DIR] [--list-ui]
  --out      writes the lists' files into DIR
  --list     prints the names of the files --out writes, one per line
  --ui       writes the desktop's generated lookup units into DIR
  --list-ui  prints the names of the files --ui writes, one per line
Exits 1 with "file:line: message" lines on any error in the schema.
"""

from __future__ import annotations

import argparse
import sys
from dataclasses import dataclass
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cppgen  # noqa: E402  (beside this file)
import schemagen  # noqa: E402  (beside this file)

GENERATED_BY = "tools/lookupgen.py"
FILE_STEM = "CEMLookupLists"
INTEGER_KINDS = ("int16", "int32", "int64")


class LookupError_(Exception):
    """An error in a lookup section; the message names file and line."""


def fail(where: str, message: str):
    raise LookupError_(f"{where}: {message}")


@dataclass
class LookupList:
    name: str
    table: object          # schemagen.Table
    where_line: str
    item: object = None    # schemagen.Column
    key: object = None     # schemagen.Column
    where: str = ""
    order: str = ""
    event: str = ""
    combo: "Combo | None" = None


@dataclass
class Combo:
    unit: str
    class_name: str
    instance: str
    filter: bool = False
    width: int = 300
    bracket: bool = False


def find_column(table, name: str):
    """The column of that column or property name, in any letter case."""
    for column in table.columns:
        if name.upper() in (column.name.upper(), column.property.upper()):
            return column
    return None


def parse_section(table, where: str, name: str, lines) -> LookupList:
    lookup = LookupList(name, table, where, event=table.name.lower())
    seen: set[str] = set()
    for line_where, tokens in lines:
        word, args = tokens[0], tokens[1:]
        if word not in ("item", "key", "where", "order", "event", "combo"):
            fail(line_where, f"a lookup line is item, key, where, order, event or combo, not '{word}'")
        if word in seen:
            fail(line_where, f"'{word}' is given twice in the lookup {name}")
        seen.add(word)
        if word == "combo":
            lookup.combo = parse_combo(line_where, args)
            continue
        if len(args) != 1 or not args[0].strip():
            fail(line_where, f"'{word}' takes one value (quote a text with spaces)")
        value = args[0]
        if word in ("item", "key"):
            column = find_column(table, value)
            if column is None:
                fail(line_where, f"{value} is not a column of {table.name}")
            if word == "item" and column.kind != "text":
                fail(line_where, f"the item {column.name} of the lookup {name} is not a text column")
            if word == "key" and column.kind not in ("text",) + INTEGER_KINDS:
                fail(line_where, f"the key {column.name} of the lookup {name} is neither text nor integer")
            setattr(lookup, word, column)
        else:
            setattr(lookup, word, value)
    if lookup.item is None:
        fail(where, f"the lookup {name} names no item")
    if not lookup.order:
        fail(where, f"the lookup {name} names no order")
    if table.kind != "cached":
        fail(where, f"the lookup {name} reads a view; lookups read cached tables")
    if "firstpage" not in table.finders:
        fail(where, f"{table.name} has no first-page finder for the lookup {name}")
    lookup.key = lookup.key or lookup.item
    return lookup


def parse_combo(where: str, args: list[str]) -> Combo:
    if len(args) < 3 or not all(schemagen.PROPERTY.match(a) for a in args[:3]):
        fail(where, "expected: combo UNIT CLASS INSTANCE [filter] [width=N] [bracket]")
    combo = Combo(*args[:3])
    for option in args[3:]:
        if option == "filter":
            combo.filter = True
        elif option == "bracket":
            combo.bracket = True
        elif option.startswith("width=") and option[6:].isdigit() and int(option[6:]) > 0:
            combo.width = int(option[6:])
        else:
            fail(where, f"unknown combo option '{option}' (filter, width=N, bracket)")
    return combo


def lookup_lists(schema) -> list[LookupList]:
    """Every lookup section of the schema, checked, in table order."""
    lists: list[LookupList] = []
    for table in schema.tables:
        for where, name, lines in table.lookups:
            if any(other.name == name for other in lists):
                fail(where, f"the lookup {name} is defined twice")
            lists.append(parse_section(table, where, name, lines))
    for lookup in lists:
        for other in lists:
            if lookup is not other and lookup.combo and other.combo and (
                    lookup.combo.unit == other.combo.unit
                    or lookup.combo.class_name == other.combo.class_name
                    or lookup.combo.instance == other.combo.instance):
                fail(lookup.where_line, f"the combo of {lookup.name} shares a name with that of {other.name}")
    return lists


def header_line() -> str:
    return f"// Generated from schema/tables by {GENERATED_BY}; do not edit."


def emit_header(lists: list[LookupList]) -> str:
    out = [
        header_line(),
        "//",
        "// The lookup lists that the table files' lookup sections describe: which",
        "// table each reads, the text and the key of its rows, its where and order",
        "// texts and the event that tells of a change. One thread, the store's.",
        "#pragma once",
        "",
        "#include <string>",
        "#include <vector>",
        "",
        "namespace cem {",
        "",
        "class TStorage;",
        "",
        "enum class TLookupList {",
        *[f"  k{lookup.name}," for lookup in lists],
        "};",
        "",
        "struct TLookupListFacts {",
        "  const char* Name;",
        "  // The table, its key and item columns, as the table file names them.",
        "  const char* Table;",
        "  const char* ItemColumn;",
        "  const char* KeyColumn;",
        "  // The first-page finder's where text (empty: every row) and order text.",
        "  const char* Where;",
        "  const char* Order;",
        "  // The table event in lower case.",
        "  const char* Event;",
        "};",
        "",
        "// One row of a lookup list: the text it shows and its key.",
        "struct TLookupRow {",
        "  std::string Item;",
        "  std::string Key;",
        "",
        "  bool operator==(const TLookupRow&) const = default;",
        "};",
        "",
        "const TLookupListFacts& LookupListFacts(TLookupList list);",
        "// Every list, in the order of TLookupList.",
        "const std::vector<TLookupList>& AllLookupLists();",
        "",
        "// The list's rows in its order, read through the table's first-page finder",
        "// with all rows and the list's where and order texts. Database errors",
        "// propagate.",
        "std::vector<TLookupRow> ReadLookupRows(TStorage& store, TLookupList list);",
        "",
        "}  // namespace cem",
        "",
    ]
    return "\n".join(out)


def value_text(column, getter: str) -> str:
    if column.kind in INTEGER_KINDS:
        return f"std::to_string({getter})"
    return getter


def emit_source(lists: list[LookupList]) -> str:
    stems = sorted({lookup.table.stem for lookup in lists})
    out = [
        header_line(),
        f"#include \"cem/rules/{FILE_STEM}.h\"",
        "",
        "#include <string>",
        "",
    ]
    for stem in stems:
        out += [f"#include \"cem/ddl/{stem}Models.h\"", f"#include \"cem/ddl/{stem}Store.h\""]
    out += [
        "#include \"cem/rules/CEMLookupService.h\"",
        "#include \"cem/rules/CEMRuleSupport.h\"",
        "",
        "namespace cem {",
        "",
        "namespace {",
        "",
        "const TLookupListFacts kFacts[] = {",
    ]
    for lookup in lists:
        texts = [lookup.name, lookup.table.name, lookup.item.name, lookup.key.name, lookup.where,
                 lookup.order, lookup.event]
        out.append("    {" + ", ".join(cppgen.cpp_string(t) for t in texts) + "},")
    out += [
        "};",
        "",
        "}  // namespace",
        "",
        "const TLookupListFacts& LookupListFacts(TLookupList list) {",
        "  return kFacts[static_cast<int>(list)];",
        "}",
        "",
        "const std::vector<TLookupList>& AllLookupLists() {",
        "  static const std::vector<TLookupList> kAll = {",
        *[f"      TLookupList::k{lookup.name}," for lookup in lists],
        "  };",
        "  return kAll;",
        "}",
        "",
        "std::vector<TLookupRow> ReadLookupRows(TStorage& store, TLookupList list) {",
        "  const TLookupListFacts& facts = LookupListFacts(list);",
        "  switch (list) {",
    ]
    for lookup in lists:
        names = lookup.table.class_names()
        row = names["customModel"]
        item = value_text(lookup.item, f"row.Get{lookup.item.property}()")
        key = value_text(lookup.key, f"row.Get{lookup.key.property}()")
        out += [
            f"    case TLookupList::k{lookup.name}:",
            f"      return LookupRowsOf(",
            f"          {names['list']}_ByCreateFirstPage(store, kAllRows, facts.Where, facts.Order),",
            f"          [](const {row}& row) {{ return {item}; }},",
            f"          [](const {row}& row) {{ return {key}; }});",
        ]
    out += [
        "  }",
        "  return {};",
        "}",
        "",
        "}  // namespace cem",
        "",
    ]
    return "\n".join(out)


def combo_header(lookup: LookupList) -> str:
    combo = lookup.combo
    key = f"key {lookup.key.name}" + (" as decimal text" if lookup.key.kind in INTEGER_KINDS else "")
    rows = f"the rows where {lookup.where}" if lookup.where else "every row"
    controls = "an incremental combo and the check-list filter frame" if combo.filter \
        else "an incremental combo only"
    base = "SimpleCodeComboConfigure" if combo.filter else "CodeTableComboConfigure"
    out = [
        f"// Generated from {lookup.table.file} by {GENERATED_BY}; do not edit.",
        "//",
        f"// The lookup list {lookup.name} of {lookup.table.name}: item {lookup.item.name}, {key};",
        f"// {rows}, by {lookup.order}; {controls}.",
        f"// Reloads on the table event \"{lookup.event}\". UI thread only.",
        "#pragma once",
        "",
        "#include \"cem/ui/lookup/CodeTableComboConfigure.h\"",
        "",
        "namespace cem {",
        "",
        f"class {combo.class_name} : public {base} {{",
        " public:",
        f"  {combo.class_name}();",
    ]
    if not combo.filter:
        out.append("")
        out.append("  void Configure(zin::TCustomIncCombo* combo) override { ConfigureIncremental(combo, false); }")
    out += [
        "};",
        "",
        "// The global instance.",
        f"{combo.class_name}& {combo.instance}();",
        "",
        "}  // namespace cem",
        "",
    ]
    return "\n".join(out)


def combo_source(lookup: LookupList) -> str:
    combo = lookup.combo
    base = "SimpleCodeComboConfigure" if combo.filter else "CodeTableComboConfigure"
    bracket = "true" if combo.bracket else "false"
    return "\n".join([
        f"// Generated from {lookup.table.file} by {GENERATED_BY}; do not edit.",
        f"#include \"cem/ui/lookup/{combo.unit}.h\"",
        "",
        "#include \"cem/ui/lookup/QVComboObservers.h\"",
        "",
        "namespace cem {",
        "",
        f"{combo.class_name}::{combo.class_name}()",
        f"    : {base}(TLookupList::k{lookup.name}, {{{combo.width}, {bracket}}}) {{}}",
        "",
        f"{combo.class_name}& {combo.instance}() {{",
        f"  static {combo.class_name} instance;",
        "  return instance;",
        "}",
        "",
        "namespace {",
        "// Created with the program, as the lists registered after a log-in must be.",
        f"[[maybe_unused]] const bool kJoined{combo.instance} =",
        f"    TQVComboObservers::Join({cppgen.cpp_string(combo.instance)}, &{combo.instance}());",
        "}  // namespace",
        "",
        "}  // namespace cem",
        "",
    ])


def emit_ui(schema) -> dict[str, str]:
    """The generated lookup units, by file name."""
    files = {}
    for lookup in lookup_lists(schema):
        if lookup.combo:
            files[f"{lookup.combo.unit}.h"] = combo_header(lookup)
            files[f"{lookup.combo.unit}.cpp"] = combo_source(lookup)
    return files


def output_names() -> list[str]:
    return [f"{FILE_STEM}.h", f"{FILE_STEM}.cpp"]


def emit(schema) -> dict[str, str]:
    """The text of every file, by its name relative to the output folder."""
    lists = lookup_lists(schema)
    return {f"{FILE_STEM}.h": emit_header(lists), f"{FILE_STEM}.cpp": emit_source(lists)}


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description="Writes the desktop's lookup lists.")
    parser.add_argument("--schema", required=True, type=Path, help="the schema folder")
    parser.add_argument("--out", type=Path, help="the folder to write into")
    parser.add_argument("--list", action="store_true", help="print the names of the files --out writes")
    parser.add_argument("--ui", type=Path, help="the folder of the generated lookup units")
    parser.add_argument("--list-ui", action="store_true", help="print the names of the files --ui writes")
    args = parser.parse_args(argv)
    try:
        schema = schemagen.load_schema(args.schema.resolve())
        files = emit(schema)
        ui_files = emit_ui(schema)
    except (schemagen.SchemaError, LookupError_, OSError) as error:
        print(f"lookupgen: {error}", file=sys.stderr)
        return 1
    if args.out:
        for name, text in files.items():
            schemagen.write_if_changed(args.out / name, text)
    if args.ui:
        for name, text in ui_files.items():
            schemagen.write_if_changed(args.ui / name, text)
    if args.list:
        print("\n".join(files))
    if args.list_ui:
        print("\n".join(ui_files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
