#!/usr/bin/env python3
"""Writes the web copy's PostgreSQL DDL from the schema folder.

The web copy (the database that the export script QVUPDATE.WEB brings up to
date) has one table per webcopy section of the table files. A section comes
after the table's other lines and before its rules sections or columns line:

  webcopy cemplot
    note   "Graves with a status above 0, joined with their map position and geo id."
    index  cemplot_code_deed code deednbr

  webcopy [NAME]       the web table NAME (default: the table's name in lower
                       case). Its columns are the table's webcolumn lines, in
                       their order, each named by its web name in lower case
                       (as PostgreSQL folds the script's unquoted names) and
                       typed as the column the table stores: a view's column
                       of its base table takes the base's type. Its key is the
                       table's key. A web table made from webcolumn lines that
                       has a key gets the BEFORE INSERT trigger
                       web_replace_row() over the key (10_functions.sql), so
                       that the script's last insert line of a key wins.

Entry lines of a section:

  note TEXT ...        comment lines written above the create table, one a token
  remark COLUMN TEXT ...
                       comment lines written above the web column COLUMN
  index NAME COL ...   an index over the web columns COL ...
  column NAME TYPE     a column of the web table's own, in order, typed as a
                       column line types it (a type or a domain); a section
                       with column lines takes no webcolumn lines: it is a
                       table the web side fills, which the script only
                       empties or writes with lines of its own, so it gets no
                       insert-or-replace trigger
  key COL ...          the key of a section's own columns

The folder web/ of the schema holds files.def, which names the generated
files and what they hold, and the hand-written .sql files (the functions),
which are copied as they stand:

  file NAME            starts a generated file
  head TEXT            a comment line at the file's head (then a blank line)
  tables NAME ...      the file's web tables, in the order they are created

The type of a web column follows TYPES below, the one place that maps the
schema's types to PostgreSQL's.

Usage: webddlgen.py --schema DIR [--out DIR] [--list]
  --out   writes every file of the web copy's DDL (generated and copied) into DIR
  --list  prints the names of the files --out writes, one a line
Exits 1 with a "file:line: message" line on an error in the schema.
"""

from __future__ import annotations

import sys
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import schemagen  # noqa: E402  (beside this file)

# The schema's column types in the web copy. Texts keep their width up to
# WIDEST_TEXT; wider texts and memos are unbounded text (the web side puts no
# limit on long descriptions, file names and addresses); timestamps keep whole
# seconds, as the script writes them.
WIDEST_TEXT = 255
TYPES = {
    "smallint": "smallint",
    "integer": "integer",
    "bigint": "bigint",
    "currency": "numeric(18,4)",
    "double": "double precision",
    "date": "date",
    "timestamp": "timestamp(0)",
    "memo": "text",
}


def web_type(sql_type: schemagen.SqlType) -> str:
    if sql_type.base in ("varchar", "char"):
        if sql_type.length > WIDEST_TEXT:
            return "text"
        return f"{sql_type.base}({sql_type.length})"
    return TYPES[sql_type.base]


class WebDdlError(Exception):
    """An error in a webcopy section or in web/files.def; names file and line."""


def fail(where: str, message: str):
    raise WebDdlError(f"{where}: {message}")


@dataclass
class WebTableColumn:
    name: str
    type: str
    remarks: list[str] = field(default_factory=list)


@dataclass
class WebTable:
    name: str
    where: str
    columns: list[WebTableColumn] = field(default_factory=list)
    key: list[str] = field(default_factory=list)
    notes: list[str] = field(default_factory=list)
    indexes: list[tuple[str, list[str]]] = field(default_factory=list)
    replace_trigger: bool = False

    def column(self, name: str) -> WebTableColumn | None:
        return next((c for c in self.columns if c.name == name), None)


def stored_column(schema, table, column):
    """The column as the table stores it: a view's column of its base table
    is the base's, whose type the view may only read differently."""
    if table.kind == "view" and table.base:
        base = schema.table(table.base).column(column.name)
        if base is not None:
            return base
    return column


def own_column_type(schema, where: str, text: str) -> str:
    sql_type = schemagen.parse_type(text)
    if sql_type is None:
        domain = schema.domain(text)
        if domain is None:
            fail(where, f"'{text}' is neither a type nor a domain of domains.def")
        sql_type = domain.type
    return web_type(sql_type)


def web_table(schema, table, where: str, name: str, entries) -> WebTable:
    result = WebTable(name, where)
    own_key: list[str] | None = None
    remarks: list[tuple[str, str, list[str]]] = []
    for line_where, tokens in entries:
        word, args = tokens[0], tokens[1:]
        if word == "note" and args:
            result.notes += args
        elif word == "remark" and len(args) >= 2:
            remarks.append((line_where, args[0].lower(), args[1:]))
        elif word == "index" and len(args) >= 2:
            result.indexes.append((args[0], [a.lower() for a in args[1:]]))
        elif word == "column" and len(args) == 2:
            if result.column(args[0].lower()):
                fail(line_where, f"web column {args[0]} is named twice")
            result.columns.append(WebTableColumn(args[0].lower(),
                                                 own_column_type(schema, line_where, args[1])))
        elif word == "key" and args and own_key is None:
            own_key = [a.lower() for a in args]
        else:
            fail(line_where, f"expected note, remark, index, column or key, not '{' '.join(tokens)}'")
    if result.columns:
        result.key = own_key or []
    else:
        if own_key is not None:
            fail(where, "a key line goes with column lines; this web table takes the table's key")
        if not table.web_columns:
            fail(where, f"the web table {name} has neither column lines nor webcolumn lines")
        by_column = {}
        for web in table.web_columns:
            column = stored_column(schema, table, table.column(web.column))
            result.columns.append(WebTableColumn(web.name.lower(), web_type(column.type)))
            by_column.setdefault(web.column.upper(), web.name.lower())
        for key in table.key:
            if key not in by_column:
                fail(where, f"the key column {key} is not a web column of {table.name}")
            result.key.append(by_column[key])
        result.replace_trigger = bool(result.key)
    for name_ in result.key:
        if result.column(name_) is None:
            fail(where, f"the key column {name_} is not a column of the web table {name}")
    for index_name, columns in result.indexes:
        for column in columns:
            if result.column(column) is None:
                fail(where, f"the index {index_name} names {column}, not a column of {name}")
    for line_where, column, texts in remarks:
        target = result.column(column)
        if target is None:
            fail(line_where, f"{column} is not a column of the web table {name}")
        target.remarks += texts
    return result


def web_tables(schema) -> dict[str, WebTable]:
    tables: dict[str, WebTable] = {}
    for table in schema.tables:
        for where, name, entries in table.web_copies:
            if name in tables:
                fail(where, f"the web table {name} is also made at {tables[name].where}")
            tables[name] = web_table(schema, table, where, name, entries)
    return tables


def table_ddl(table: WebTable) -> list[str]:
    out = [f"-- {note}" for note in table.notes]
    out.append(f"create table {table.name} (")
    items: list[tuple[list[str], str]] = []
    for column in table.columns:
        text = f"{column.name} {column.type}"
        if column.name in table.key:
            text += " not null"
            if len(table.key) == 1:
                text += " primary key"
        items.append((column.remarks, text))
    if len(table.key) > 1:
        items.append(([], f"primary key ({', '.join(table.key)})"))
    for number, (remarks, text) in enumerate(items):
        out += [f"  -- {remark}" for remark in remarks]
        out.append(f"  {text}{',' if number + 1 < len(items) else ''}")
    out.append(");")
    for index_name, columns in table.indexes:
        out.append(f"create index {index_name} on {table.name} ({', '.join(columns)});")
    if table.replace_trigger:
        keys = ", ".join(f"'{k}'" for k in table.key)
        out += [f"create trigger {table.name}_replace before insert on {table.name}",
                f"  for each row execute function web_replace_row({keys});"]
    return out


def web_folder(schema) -> Path:
    return schema.root / "web"


def emit(schema) -> dict[str, str]:
    """The files of the web copy's DDL by name: the generated ones and the
    hand-written .sql files of web/. Empty when the schema has no web/."""
    folder = web_folder(schema)
    definition = folder / "files.def"
    tables = web_tables(schema)
    if not definition.is_file():
        if tables:
            fail(next(iter(tables.values())).where, "a web table needs web/files.def")
        return {}
    display = schemagen.display_name(schema.root, definition)
    files: dict[str, tuple[list[str], list[str]]] = {}
    placed: dict[str, str] = {}
    current = None
    for where, tokens in schemagen.logical_lines(definition, display):
        word, args = tokens[0], tokens[1:]
        if word == "file" and len(args) == 1 and args[0].endswith(".sql"):
            if args[0] in files:
                fail(where, f"the file {args[0]} is named twice")
            current = files.setdefault(args[0], ([], []))
        elif current is None:
            fail(where, "the file must begin with: file NAME.sql")
        elif word == "head" and len(args) == 1:
            current[0].append(args[0])
        elif word == "tables" and args:
            for name in args:
                if name not in tables:
                    fail(where, f"{name} is not a web table of any webcopy section")
                if name in placed:
                    fail(where, f"the web table {name} is also placed at {placed[name]}")
                placed[name] = where
                current[1].append(name)
        else:
            fail(where, f"expected file, head or tables, not '{' '.join(tokens)}'")
    for name, table in tables.items():
        if name not in placed:
            fail(table.where, f"the web table {name} is in no file of {display}")
    out: dict[str, str] = {}
    for path in sorted(folder.glob("*.sql")):
        out[path.name] = path.read_text(encoding="utf-8")
    for file_name, (heads, names) in files.items():
        if file_name in out:
            fail(display, f"{file_name} is generated and also written by hand in the folder")
        lines = [f"-- {head}" for head in heads]
        if heads:
            lines.append("")
        for number, name in enumerate(names):
            if number:
                lines.append("")
            lines += table_ddl(tables[name])
        out[file_name] = "\n".join(lines) + "\n"
    return dict(sorted(out.items()))


def main(argv: list[str]) -> int:
    return schemagen.run_generator(argv, "webddlgen", "Writes the web copy's PostgreSQL DDL.", emit, (WebDdlError,))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
