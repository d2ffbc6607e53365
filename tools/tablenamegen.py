#!/usr/bin/env python3
"""Writes the names of the schema's tables and views as C++ constants.

For every table file it writes into cem/ddl/CEMTableNames.h the constant
cem::table_names::k<Stem> (the table's stem: CEMOCC is kCemocc,
QV_CONTACTS kQvContacts), a character array holding the database name as the
table line gives it. Code that names a table as an identifier (a store's
table lookup, a unit-of-work step, a rights or user-field table name) uses
these, so that a table the schema renames or drops breaks the build rather
than a lookup at run time. Table names inside SQL statement text stay text.
Beside each, cem::table_names::lower::k<Stem> holds the same name in lower
case, for the code that names a table as an identifier in that spelling (a
view a search reads, the default qualifier of its conditions), so that what it
writes stays as it was.

Beside them, for every cached table, cem::table_events::k<Stem> holds the
name of the database event the table's trigger posts (the table name in lower
case), for the code that registers for or compares table events.

Usage: tablenamegen.py --schema DIR [--out DIR] [--list]
  --out   writes cem/ddl/CEMTableNames.h under DIR
  --list  prints the name of the file --out writes
Exits 1 with a "file:line: message" line on an error in the schema.
"""

from __future__ import annotations

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import schemagen  # noqa: E402  (beside this file)

GENERATED_BY = "tools/tablenamegen.py"
FILE = "cem/ddl/CEMTableNames.h"


def constants(namespace: str, comment: list[str], names: list[tuple[str, str]]) -> list[str]:
    """One namespace of character-array constants, k<stem> = "<text>"."""
    lines = [f"// {line}" for line in comment] + [f"namespace {namespace} {{", ""]
    lines += [f"inline constexpr char k{stem}[] = \"{text}\";" for stem, text in names]
    return lines + ["", f"}}  // namespace {namespace}", ""]


def emit(schema) -> dict[str, str]:
    tables = sorted(schema.tables, key=lambda t: t.stem)
    lines = [
        f"// Generated from schema/tables by {GENERATED_BY}; do not edit.",
        "//",
        "// The database names of the cemetery schema's tables and views, one",
        "// constant per table file, named after the table's stem, the same names",
        "// in lower case, and the events of the cached tables. Constants; any thread.",
        "#pragma once",
        "",
    ]
    lines += constants("cem::table_names", [], [(t.stem, t.name) for t in tables])
    lines += constants(
        "cem::table_names::lower",
        ["The same names in lower case, for code that writes them so."],
        [(t.stem, t.name.lower()) for t in tables],
    )
    lines += constants(
        "cem::table_events",
        [
            "The database events the cached tables' triggers post after every insert,",
            "update and delete: the table name in lower case.",
        ],
        [(t.stem, t.name.lower()) for t in tables if t.kind == "cached"],
    )
    return {FILE: "\n".join(lines)}


def main(argv: list[str]) -> int:
    return schemagen.run_generator(argv, "tablenamegen", "Writes the schema's table names as constants.", emit, ())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
