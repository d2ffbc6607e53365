#!/usr/bin/env python3
"""Writes the select lists of the code-table reports from schema/tables.

A table file names, in a report section, a code-table report over the table
(src/cem/reports/QVRptCodeTableExecUnit) and the columns its select lists, in
the report's order and spelling. A section comes after the table's other
lines and before its rules sections or columns line:

  report TQVRptCEMPCareExec
    PerpetualCareCode PerpetualCareName PERPETUALCAREAFEE as PerpetualCareFee
    LastEditDate LastEditUser

Entries, one or more a line:

  NAME            the column NAME (any letter case), written as given
  NAME as ALIAS   the column NAME, written "NAME as ALIAS"
  *               (alone) every column of the table

It writes cem/reports/CodeListColumns.h: for each report CLASS the constant
cem::reports::columns::CLASS, the select list joined with ", ".

Usage: reportgen.py --schema DIR [--out DIR] [--list]
  --out   writes cem/reports/CodeListColumns.h under DIR
  --list  prints the name of the file --out writes
Exits 1 with a "file:line: message" line on an error in a report section.
"""

from __future__ import annotations

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cppgen  # noqa: E402  (beside this file)
import schemagen  # noqa: E402  (beside this file)

GENERATED_BY = "tools/reportgen.py"
FILE = "cem/reports/CodeListColumns.h"


class ReportError(Exception):
    """An error in a report section; the message names file and line."""


def select_list(table, where: str, entries) -> str:
    tokens = [(line_where, token) for line_where, line in entries for token in line]
    if [token for _, token in tokens] == ["*"]:
        return "*"
    if not tokens:
        raise ReportError(f"{where}: the report lists no column")
    items = []
    position = 0
    while position < len(tokens):
        line_where, name = tokens[position]
        if table.column(name) is None:
            raise ReportError(f"{line_where}: {name} is not a column of {table.name}")
        text = name
        if position + 1 < len(tokens) and tokens[position + 1][1].lower() == "as":
            if position + 2 >= len(tokens) or not schemagen.PROPERTY.match(tokens[position + 2][1]):
                raise ReportError(f"{line_where}: 'as' after {name} needs the name it is written as")
            text = f"{name} as {tokens[position + 2][1]}"
            position += 2
        items.append(text)
        position += 1
    return ", ".join(items)


def reports(schema) -> list[tuple[str, object, str]]:
    """(report class, table, select list) of every report section, in table
    file order; a class given twice is an error."""
    out = []
    seen: dict[str, str] = {}
    for table in schema.tables:
        for where, class_name, entries in table.reports:
            if class_name in seen:
                raise ReportError(f"{where}: the report {class_name} is also given at {seen[class_name]}")
            seen[class_name] = where
            out.append((class_name, table, select_list(table, where, entries)))
    return out


def emit(schema) -> dict[str, str]:
    lines = [
        f"// Generated from schema/tables by {GENERATED_BY}; do not edit.",
        "//",
        "// The select lists of the code-table reports (the report sections of the",
        "// table files): each report's columns in its order and spelling, joined",
        "// with \", \"; \"*\" selects every column. Constants; any thread.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        "namespace cem::reports::columns {",
        "",
    ]
    for class_name, table, text in reports(schema):
        lines += [f"// {table.name}, from {table.file}",
                  f"inline constexpr std::string_view {class_name} =",
                  f"    {cppgen.cpp_string(text)};", ""]
    lines += ["}  // namespace cem::reports::columns", ""]
    return {FILE: "\n".join(lines)}


def main(argv: list[str]) -> int:
    return schemagen.run_generator(argv, "reportgen", "Writes the code-table reports' select lists.", emit, (ReportError,))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
