#!/usr/bin/env python3
"""Reads the declarative schema of the cemetery database and writes its DDL.

The schema folder holds (the cemetery database's is schema/, the metadata
database's schema/metadata/):
  database.def       optional: the namespace, folders and styles of the
                     generated code and DDL (see dbprofile.py)
  domains.def        one column domain per line (see the file's head)
  generators.def     one generator name per line
  store-order.def    the data store's tables, views and unit-of-work order
                     (read with --store and --list-store; see storegen.py)
  tables/*.table     one table per file (format below)
  sql/*.sql          hand-written SQL (views, procedures, triggers), appended
                     verbatim in file-name order; optional

Table file format (line oriented; '#' starts a comment; tokens split like a
shell line, so "quoted text" is one token):

  table      NAME                      database table name (required, first)
  statements checked | plain           the statement style of the table's reads
                                       and writes (default: database.def's,
                                       else checked; see dbprofile.py)
  stem       QvOccupantLinks           mixed-case stem of the list, enumerator
                                       and mutator classes (default: from NAME)
  model      QvOccupantLink            stem of TCustom<model>/TDefault<model>
                                       (default: the stem)
  state      TQvOccupantLinkState      entry-state class (default
                                       T<model>EntryState)
  entryclass QvOccupantLinkClass       the store's item-class property (default
                                       <model>EntryClass)
  kind       cached | view             cached table (default) or read-only
                                       view; a view's DDL is an sql/ file, the
                                       definition here only describes its columns
  base       TABLE                     a view's base table: a column line that is
                                       only a column name takes that table's
                                       column line as it stands
  key        COL [COL ...] | -         key columns in key order; '-' for none
  generator  name own | name cascade CHILD.COL ...
                                       the key is generated: the generator and
                                       the key pass (own, or cascade with the
                                       child columns it rewrites, in order)
  web        yes | no  [CLASS [installs CLASS HEADER]]
                                       exported to the web copy; CLASS is the
                                       web model class (cem/web/WebModels.h)
                                       the exporter installs as the table's
                                       entry class, or, with installs, the
                                       class of HEADER it installs instead
  webcolumn  NAME [COLUMN [TYPE]]      one column of the web copy's table, in
                                       the web copy's order: the web class
                                       publishes NAME over COLUMN (default: the
                                       column whose property is NAME in any
                                       letter case), read and write when NAME
                                       is that property in any letter case,
                                       else read only; TYPE is the published
                                       type name (default the column's own)
  shadow     Name_Del COL [COL ...]    the _Del shadow table and the columns it
                                       records after a delete
  webinsert  N TEXT FULL INCREMENTAL   the web export's insert pass number N:
                                       TEXT names the table in the insert
                                       lines; FULL and INCREMENTAL say where
                                       the rows of a full and of an incremental
                                       export come from: all, named:FILTER,
                                       filter:WHERE, sql:FROM-AND-WHERE ('%s'
                                       stands for the since date) or
                                       mappage:WHERE (the map page)
  webdelete  N SELECT DELETE LOCAL [gone=TABLE] [also=DELETE] COL:WEB[:LOCALNAME] ...
                                       the web export's deletion pass number
                                       N over the shadow table (as SELECT names
                                       it): DELETE begins the web copy's delete
                                       line, LOCAL names the shadow table in the
                                       local deletion; a row is forwarded when
                                       it is gone from TABLE (default this
                                       one); each shadow column COL is written
                                       WEB in the web line and LOCALNAME
                                       (default WEB) in the local one; also=
                                       begins a second web delete line with
                                       the same keys, for the web rows the
                                       export derives from the gone row
  webtruncate N TEXT [N TEXT ...]      truncate lines of a full export, each
                                       with its position
  finders    full | kind ...           finder kinds: all pk filter sql firstpage
                                       priorpage nextpage lastpage firstpagesql
                                       priorpagesql nextpagesql lastpagesql
  unpaired   kind ...                  list finders whose result items keep
                                       their own sync key (not paired with the
                                       working rows); today only firstpagesql
  fk         COL [COL ...]             one foreign-key finder over the columns
  filter     Name "template" Arg:type ...
                                       a named filter (template with %1, %2 ...;
                                       types text integer bigint smallint
                                       currency double date timestamp)
  lookup     NAME                      starts the lookup list NAME over this
                                       table; the lines up to the next section
                                       or columns line are its entries
                                       (tools/lookupgen.py reads them; this tool
                                       keeps them as given)
  rules      CLASS                     starts the published properties of the
                                       rule class CLASS over this table; the
                                       lines up to the next section or columns
                                       line are its entries (tools/rulegen.py
                                       reads them; this tool keeps them as given)
  webcopy    [NAME]                    starts the web copy's table NAME (default:
                                       the table's name in lower case); the
                                       lines up to the next section or columns
                                       line are its entries (tools/webddlgen.py
                                       reads them; this tool keeps them as given)
  report     CLASS                     starts the select list of the code-table
                                       report CLASS over this table; the lines
                                       up to the next section or columns line
                                       are its entries (tools/reportgen.py
                                       reads them; this tool keeps them as given)
  columns                              starts the column lines, one per column:

  COLUMN  Property  type  default  Validator  [flag ...]
  COLUMN                               (a view with a base line) the base
                                       table's column of that name

    type      a domain of domains.def, or varchar(N), char(N), memo, smallint,
              integer, bigint, currency, double, date (whole days), timestamp
    default   what the model's Create sets: '-' (not set), empty, a number,
              "text", blank (the blank date), null (the NULL sentinel),
              user (the connection's user), now (the current date and time)
    flags     nullable     a database NULL is held as the NULL sentinel
              notnull      the database refuses NULL (key columns always do)
              wholeday     a timestamp column whose model keeps whole days
              dbdefault=X  the database default of the column: a text for a
                           text column, a number for a number column, a date
                           text, current_date or current_timestamp for a date

Usage: schemagen.py --schema DIR [--ddl FILE] [--json FILE] [--cpp DIR] [--list-cpp]
                    [--store DIR] [--web DIR]
  --ddl   writes the ordered DDL script (domains, generators, tables, shadow
          tables and their triggers, the triggers that stamp LASTEDITDATE and
          LASTEDITUSER of every cached table that has them, the upper-case
          copy triggers, the event triggers, the sql/ files)

Triggers written for every cached table (no per-table SQL):
  <TABLE>_AD, _AU  fill the _Del shadow table (tables with a shadow line)
  <TABLE>_BI, _BU  keep LASTEDITDATE and LASTEDITUSER current (tables that
                   have them)
  <TABLE>_UP       keeps the upper-case copies: a text column X_UPPER whose
                   table has a text column X, and X_UPPER_DN whose table has
                   X_DN, is set to upper(X) on every insert and update while X
                   is not NULL (the given value stays when X is NULL); other
                   *_UPPER columns are left alone
  <TABLE>_EV       posts the event '<table name in lower case>' after every
                   insert, update and delete, which callers that listen for
                   the table's changes receive at commit
  --json  writes the parsed model, for review and for the golden test
  --cpp   writes each table's C++ model classes into DIR (see cppgen.py)
  --list-cpp
          prints the names of the files --cpp writes, one per line (the build
          reads them when it is configured)
  --store writes the data store's table registry and per-table operations into
          DIR, in the orders of store-order.def (see storegen.py)
  --list-store
          prints the names of the files --store writes, one per line
  --web   writes the web model classes into DIR (see webgen.py)
Exits 1 with "file:line: message" lines on any error in the schema.
"""

from __future__ import annotations

import argparse
import json
import os
import re
import shlex
import sys
from dataclasses import dataclass, field, replace
from pathlib import Path
from typing import Callable, NoReturn

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cppgen  # noqa: E402  (beside this file)
import dbprofile  # noqa: E402  (beside this file)
import domaingen  # noqa: E402  (beside this file)
import webgen  # noqa: E402  (beside this file)
import storegen  # noqa: E402  (beside this file)

GENERATED_BY = "tools/schemagen.py"
MAX_IDENTIFIER = 31  # Firebird 3 identifier length in bytes

# Value kinds of the model, with the SQL literal writer each uses.
LITERAL_WRITERS = {
    "text": "SqlQuote",
    "int16": "SqlInt",
    "int32": "SqlInt",
    "int64": "SqlInt64",
    "currency": "SqlFloat",
    "double": "SqlFloat",
    "date": "SqlDate",
    "timestamp": "SqlTimeStamp",
}

FINDER_KINDS = [
    "all", "pk", "filter", "sql",
    "firstpage", "priorpage", "nextpage", "lastpage",
    "firstpagesql", "priorpagesql", "nextpagesql", "lastpagesql",
]

# Argument types of named filters; each is written with its literal writer.
FILTER_ARG_TYPES = ["text", "smallint", "integer", "bigint", "currency", "double", "date", "timestamp"]

DEFAULT_WORDS = {"-", "empty", "blank", "null", "user", "now"}

# Properties whose Get<Property>/Set<Property> would clash with the accessors
# that every row model inherits (GetObjectState, SetIndex, GetColumn, ...).
RESERVED_PROPERTIES = {"ObjectState", "EntryState", "Column", "Index", "Collection", "DisplayName"}


class SchemaError(Exception):
    """An error in the schema files; the message names file and line."""


def fail(where: str, message: str) -> NoReturn:
    raise SchemaError(f"{where}: {message}")


# --------------------------------------------------------------------------
# Model

@dataclass
class SqlType:
    base: str            # varchar, char, memo, smallint, integer, bigint, ...
    length: int = 0      # characters of varchar/char

    @property
    def kind(self) -> str:
        return {
            "varchar": "text", "char": "text", "memo": "text",
            "smallint": "int16", "integer": "int32", "bigint": "int64",
            "currency": "currency", "double": "double",
            "date": "date", "timestamp": "timestamp",
        }[self.base]

    def ddl(self) -> str:
        if self.base in ("varchar", "char"):
            return f"{self.base}({self.length})"
        return {
            "memo": "blob sub_type text",
            "currency": "numeric(18,4)",
            "double": "double precision",
        }.get(self.base, self.base)

    def to_json(self) -> dict:
        result = {"base": self.base, "kind": self.kind, "ddl": self.ddl()}
        if self.length:
            result["length"] = self.length
        return result


TYPE_PATTERN = re.compile(r"^(varchar|char)\((\d+)\)$|^(memo|smallint|integer|bigint|currency|double|date|timestamp)$")


def parse_type(text: str) -> SqlType | None:
    match = TYPE_PATTERN.match(text.lower())
    if not match:
        return None
    if match.group(1):
        length = int(match.group(2))
        if not 1 <= length <= 32765:
            return None
        return SqlType(match.group(1), length)
    return SqlType(match.group(3))


def type_name_of(catalogue_name: str) -> str:
    """The code's type name of a domain: SY_ALL_CITY -> TSyAllCityDomain."""
    text = "".join(p[:1].upper() + p[1:].lower() for p in catalogue_name.split("_")).strip()
    return f"T{text}Domain" if text else ""


@dataclass
class Domain:
    name: str
    type: SqlType
    values: list[str] = field(default_factory=list)
    validator: bool = True
    cpp_plain: bool = False
    check: bool = False      # the DDL checks the values (a NULL passes)
    default: str = ""
    where: str = ""

    @property
    def type_name(self) -> str:
        return type_name_of(self.name)

    @property
    def validator_family(self) -> str:
        if not self.validator:
            return "none"
        if self.values:
            return "allowed-values"
        if self.type.kind == "text":
            return "not-blank"
        return "accept-all"

    def to_json(self) -> dict:
        return {
            "name": self.name,
            "typeName": self.type_name,
            "type": self.type.to_json(),
            "values": self.values,
            "validator": self.validator_family,
            "cppType": "string" if self.cpp_plain or self.type.kind != "text" else self.type_name,
            "default": self.default,
        }


@dataclass
class Default:
    kind: str            # unset, empty, number, text, blank, null, user, now
    value: str = ""

    def to_json(self) -> dict:
        return {"kind": self.kind, "value": self.value} if self.value else {"kind": self.kind}


@dataclass
class Column:
    name: str
    property: str
    type: SqlType
    domain: Domain | None
    default: Default
    validator: str
    nullable: bool = False
    notnull: bool = False
    wholeday: bool = False
    dbdefault: str = ""
    where: str = ""

    @property
    def kind(self) -> str:
        return self.type.kind

    @property
    def cpp_type(self) -> str:
        """The type the default model declares for the column."""
        if self.domain and self.kind == "text" and not self.domain.cpp_plain:
            return self.domain.type_name
        return {"text": "string", "int16": "int16", "int32": "int32", "int64": "int64",
                "currency": "Currency", "double": "double", "date": "TDateTime",
                "timestamp": "TDateTime"}[self.kind]

    @property
    def whole_day(self) -> bool:
        return self.kind == "date" or self.wholeday

    def to_json(self) -> dict:
        return {
            "name": self.name,
            "property": self.property,
            "type": self.type.to_json(),
            "domain": self.domain.name if self.domain else None,
            "cppType": self.cpp_type,
            "wholeDay": self.whole_day,
            "default": self.default.to_json(),
            "validator": self.validator,
            "nullable": self.nullable,
            "notNull": self.notnull,
            "literal": LITERAL_WRITERS[self.kind],
            "dbDefault": self.dbdefault,
        }


@dataclass
class Filter:
    name: str
    template: str
    args: list[tuple[str, str]]

    def to_json(self) -> dict:
        return {"name": self.name, "template": self.template,
                "args": [{"name": n, "type": t} for n, t in self.args]}


@dataclass
class WebColumn:
    name: str
    column: str          # the table's column; resolved by check_table
    type: str = ""       # the published type name when not the column's own
    where: str = ""

    def to_json(self) -> dict:
        return {"name": self.name, "column": self.column, "type": self.type}


@dataclass
class WebInsert:
    order: int
    text: str
    full: tuple[str, str]            # (kind, text): all, named, filter, sql, mappage
    incremental: tuple[str, str]
    where: str = ""


@dataclass
class WebDelete:
    order: int
    select: str
    delete: str
    local: str
    gone: str
    keys: list[tuple[str, str, str]]  # (shadow column, web name, local name)
    where: str = ""
    also: str = ""                   # a second web delete line's start, or empty


@dataclass
class Table:
    name: str
    file: str
    stem: str = ""
    model: str = ""
    state: str = ""
    entryclass: str = ""
    kind: str = "cached"
    base: str = ""
    key: list[str] = field(default_factory=list)
    generator: str = ""
    key_pass: str = "none"          # none, own, cascade
    cascade: list[str] = field(default_factory=list)
    web: bool = False
    web_class: str = ""
    web_install: tuple[str, str] | None = None   # (class, header) installed instead
    web_columns: list[WebColumn] = field(default_factory=list)
    web_insert: WebInsert | None = None
    web_delete: WebDelete | None = None
    web_truncates: list[tuple[int, str]] = field(default_factory=list)
    shadow: str = ""
    shadow_columns: list[str] = field(default_factory=list)
    finders: list[str] = field(default_factory=list)
    unpaired: list[str] = field(default_factory=list)
    fks: list[list[str]] = field(default_factory=list)
    filters: list[Filter] = field(default_factory=list)
    columns: list[Column] = field(default_factory=list)
    # rules sections: (where, class name, [(where, tokens) of each entry line])
    rules: list[tuple[str, str, list[tuple[str, list[str]]]]] = field(default_factory=list)
    # webcopy sections: (where, web table name, [(where, tokens) of each entry line])
    web_copies: list[tuple[str, str, list[tuple[str, list[str]]]]] = field(default_factory=list)
    # report sections: (where, report class, [(where, tokens) of each entry line])
    reports: list[tuple[str, str, list[tuple[str, list[str]]]]] = field(default_factory=list)
    # lookup sections: (where, list name, [(where, tokens) of each line])
    lookups: list[tuple[str, str, list[tuple[str, list[str]]]]] = field(default_factory=list)
    statements: str = ""            # checked or plain; empty: the database's
    # The database the table belongs to (database.def), set when it is loaded.
    profile: dbprofile.Profile = field(default_factory=dbprofile.Profile, repr=False, compare=False)

    def column(self, name: str) -> Column | None:
        for c in self.columns:
            if c.name.upper() == name.upper():
                return c
        return None

    @property
    def key_columns(self) -> list[Column]:
        return [self.column(k) for k in self.key]

    def class_names(self) -> dict:
        state = self.state or f"T{self.model}EntryState"
        return {
            "list": f"T{self.stem}",
            "customModel": f"TCustom{self.model}",
            "defaultModel": f"TDefault{self.model}",
            "state": state,
            "stateInterface": "I" + state[1:],
            "enumerator": f"T{self.stem}Enumerator",
            "mutator": f"T{self.stem}Mutator",
            "counter": f"Gen_{self.stem}_ID" if self.generator else "",
            "cascade": f"Cascade_{self.stem}_ID" if self.key_pass == "cascade" else "",
            "nextValue": f"NextValueFor_{self.generator}" if self.generator else "",
            "entryClassProperty": self.entryclass or f"{self.model}EntryClass",
        }

    def to_json(self) -> dict:
        return {
            "name": self.name,
            "file": self.file,
            "stem": self.stem,
            "model": self.model,
            "classes": self.class_names(),
            "kind": self.kind,
            "key": self.key,
            "generator": self.generator,
            "keyPass": self.key_pass,
            "cascade": self.cascade,
            "web": self.web,
            "webClass": self.web_class,
            "webColumns": [c.to_json() for c in self.web_columns],
            "shadow": {"name": self.shadow, "columns": self.shadow_columns} if self.shadow else None,
            "finders": self.finders,
            "unpaired": self.unpaired,
            "fks": self.fks,
            "filters": [f.to_json() for f in self.filters],
            "columns": [c.to_json() for c in self.columns],
        }


@dataclass
class Schema:
    root: Path
    domains: list[Domain] = field(default_factory=list)
    generators: list[str] = field(default_factory=list)
    tables: list[Table] = field(default_factory=list)
    sql_files: list[Path] = field(default_factory=list)
    profile: dbprofile.Profile = field(default_factory=dbprofile.Profile)

    def domain(self, name: str) -> Domain | None:
        for d in self.domains:
            if d.name == name.upper():
                return d
        return None

    def table(self, name: str) -> Table | None:
        for t in self.tables:
            if t.name == name.upper():
                return t
        return None

    def has_generator(self, name: str) -> bool:
        return any(g.upper() == name.upper() for g in self.generators)

    def to_json(self) -> dict:
        return {
            "domains": [d.to_json() for d in self.domains],
            "generators": self.generators,
            "tables": [t.to_json() for t in self.tables],
            "sql": [p.name for p in self.sql_files],
        }


# --------------------------------------------------------------------------
# Parsing

IDENTIFIER = re.compile(r"^[A-Za-z][A-Za-z0-9_$]*$")
PROPERTY = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
VALIDATOR = re.compile(r"^Validate[A-Za-z0-9_]+$")


def check_identifier(where: str, name: str, what: str) -> str:
    if not IDENTIFIER.match(name):
        fail(where, f"{what} '{name}' is not a plain identifier")
    if len(name) > MAX_IDENTIFIER:
        fail(where, f"{what} '{name}' is longer than {MAX_IDENTIFIER} characters")
    return name


def logical_lines(path: Path, display: str):
    """Yields (where, tokens) for each non-empty line, comments removed."""
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            where = f"{display}:{number}"
            try:
                lexer = shlex.shlex(line, posix=True)
                lexer.whitespace_split = True
                lexer.commenters = "#"
                tokens = list(lexer)
            except ValueError as error:
                fail(where, f"cannot split the line ({error})")
            if tokens:
                yield where, tokens


def parse_domains(schema: Schema, path: Path, display: str) -> None:
    for where, tokens in logical_lines(path, display):
        if len(tokens) < 2:
            fail(where, "a domain needs a name and a type")
        name = check_identifier(where, tokens[0], "domain name")
        if name != name.upper():
            fail(where, f"domain name '{name}' must be upper case")
        if schema.domain(name):
            fail(where, f"domain {name} is declared twice")
        sql_type = parse_type(tokens[1])
        if sql_type is None:
            fail(where, f"unknown type '{tokens[1]}'")
        domain = Domain(name, sql_type, where=where)
        for option in tokens[2:]:
            key, _, value = option.partition("=")
            if key == "values" and value:
                domain.values = value.split(",")
                if sql_type.kind != "text" or any(not v for v in domain.values):
                    fail(where, "values= needs a text domain and non-empty values")
            elif key == "validator" and value == "none":
                domain.validator = False
            elif key == "cpp" and value == "plain":
                domain.cpp_plain = True
            elif option == "check":
                domain.check = True
            elif key == "default" and value:
                if sql_type.kind != "text":
                    fail(where, "default= is a text default of a text domain")
                domain.default = value
            else:
                fail(where, f"unknown domain option '{option}'")
        schema.domains.append(domain)


def parse_generators(schema: Schema, path: Path, display: str) -> None:
    for where, tokens in logical_lines(path, display):
        if len(tokens) != 1:
            fail(where, "one generator name per line")
        name = check_identifier(where, tokens[0], "generator name")
        if schema.has_generator(name):
            fail(where, f"generator {name} is declared twice")
        schema.generators.append(name)


def mixed_case_stem(table_name: str) -> str:
    """QV_OCCUPANT_LINKS -> QvOccupantLinks, CEMOCC -> Cemocc."""
    return "".join(p[:1].upper() + p[1:].lower() for p in table_name.split("_") if p)


def parse_default(where: str, token: str, column_type: SqlType) -> Default:
    if token == "-":
        return Default("unset")
    if token in DEFAULT_WORDS:
        kind = token
        allowed = {
            "empty": ("text",),
            "blank": ("date", "timestamp"),
            "null": ("text", "int32"),
            "user": ("text",),
            "now": ("date", "timestamp"),
        }[kind]
        if column_type.kind not in allowed:
            fail(where, f"default '{token}' does not fit a {column_type.kind} column")
        return Default(kind)
    if re.match(r"^-?\d+(\.\d+)?$", token) and column_type.kind != "text":
        if "." in token and column_type.kind not in ("currency", "double", "date", "timestamp"):
            fail(where, f"default '{token}' does not fit a {column_type.kind} column")
        return Default("number", token)
    if column_type.kind == "text":
        return Default("text", token)
    fail(where, f"default '{token}' does not fit a {column_type.kind} column")


def database_default(where: str, value: str, column_type: SqlType) -> str:
    """The SQL text of a column's database default: a text column's value is a
    text; a number column's a number; a date column's a date text or the
    current date or time."""
    kind = column_type.kind
    if kind == "text":
        return sql_string(value)
    if kind in ("date", "timestamp"):
        if value.lower() in ("current_date", "current_timestamp"):
            return value.lower()
        return sql_string(value)
    if re.match(r"^-?\d+(\.\d+)?$", value) and ("." not in value or kind in ("currency", "double")):
        return value
    fail(where, f"dbdefault '{value}' does not fit a {kind} column")


def parse_column(schema: Schema, table: Table, where: str, tokens: list[str]) -> Column:
    if len(tokens) < 5:
        fail(where, "a column needs: COLUMN Property type default Validator [flags]")
    name = check_identifier(where, tokens[0], "column name")
    if name != name.upper():
        fail(where, f"column name '{name}' must be upper case")
    if table.column(name):
        fail(where, f"column {name} is declared twice")
    prop = tokens[1]
    if not PROPERTY.match(prop):
        fail(where, f"property '{prop}' is not an identifier")
    if any(c.property == prop for c in table.columns):
        fail(where, f"property {prop} is declared twice")
    if prop in RESERVED_PROPERTIES:
        fail(where, f"property {prop} would clash with the row model's own Get{prop}/Set{prop}")
    domain = None
    sql_type = parse_type(tokens[2])
    if sql_type is None:
        domain = schema.domain(tokens[2])
        if domain is None:
            fail(where, f"'{tokens[2]}' is neither a type nor a domain of domains.def")
        sql_type = domain.type
    default = parse_default(where, tokens[3], sql_type)
    validator = tokens[4]
    if not VALIDATOR.match(validator):
        fail(where, f"validator '{validator}' must be named Validate...")
    column = Column(name, prop, sql_type, domain, default, validator, where=where)
    for flag in tokens[5:]:
        if flag == "nullable":
            column.nullable = True
        elif flag == "notnull":
            column.notnull = True
        elif flag == "wholeday":
            if sql_type.kind != "timestamp":
                fail(where, "wholeday applies to timestamp columns only")
            column.wholeday = True
        elif flag.startswith("dbdefault=") and len(flag) > len("dbdefault="):
            column.dbdefault = database_default(where, flag[len("dbdefault="):], sql_type)
        else:
            fail(where, f"unknown column flag '{flag}'")
    if default.kind == "null" and not column.nullable:
        fail(where, "default null needs the flag nullable")
    if column.nullable and sql_type.kind not in ("text", "int32", "date", "timestamp"):
        fail(where, f"a {sql_type.kind} column has no NULL sentinel")
    return column


ROW_SOURCES = ("all", "named", "filter", "sql", "mappage")


def pass_number(where: str, text: str) -> int:
    if not text.isdigit() or int(text) < 1:
        fail(where, f"a pass number is a positive number, not '{text}'")
    return int(text)


def row_source(where: str, text: str) -> tuple[str, str]:
    """all, or KIND:TEXT of the web export's row sources."""
    kind, colon, value = text.partition(":")
    if kind not in ROW_SOURCES or (kind == "all") == bool(colon):
        fail(where, f"a row source is all or one of named: filter: sql: mappage:, not '{text}'")
    if kind in ("named", "filter", "sql") and not value:
        fail(where, f"the row source {kind}: needs its text")
    return kind, value


def base_column(schema: Schema, table: Table, where: str, name: str) -> Column:
    """A view's column taken from its base table, as the base declares it."""
    if table.kind != "view" or not table.base:
        fail(where, "a column line of one name needs the lines 'kind view' and 'base TABLE'")
    column = schema.table(table.base).column(name)
    if column is None:
        fail(where, f"{name} is not a column of the base table {table.base}")
    if table.column(name):
        fail(where, f"column {name} is declared twice")
    if any(c.property == column.property for c in table.columns):
        fail(where, f"property {column.property} is declared twice")
    return replace(column, where=where)


def parse_table(schema: Schema, path: Path, display: str) -> Table:
    table: Table | None = None
    in_columns = False
    # The entry lines of the rules, webcopy, report or lookup section being
    # read, if any.
    section: list[tuple[str, list[str]]] | None = None
    seen: set[str] = set()
    for where, tokens in logical_lines(path, display):
        word, args = tokens[0], tokens[1:]
        if table is None:
            if word != "table" or len(args) != 1:
                fail(where, "the file must begin with: table NAME")
            name = check_identifier(where, args[0], "table name")
            if name != name.upper():
                fail(where, f"table name '{name}' must be upper case")
            table = Table(name, display)
            continue
        if in_columns:
            if len(tokens) == 1:
                table.columns.append(base_column(schema, table, where, tokens[0]))
            else:
                table.columns.append(parse_column(schema, table, where, tokens))
            continue
        if word == "rules" and len(args) == 1 and PROPERTY.match(args[0]):
            table.rules.append((where, args[0], []))
            section = table.rules[-1][2]
            continue
        if word == "webcopy" and len(args) <= 1 and all(IDENTIFIER.match(a) for a in args):
            table.web_copies.append((where, args[0].lower() if args else table.name.lower(), []))
            section = table.web_copies[-1][2]
            continue
        if word == "report" and len(args) == 1 and PROPERTY.match(args[0]):
            table.reports.append((where, args[0], []))
            section = table.reports[-1][2]
            continue
        if word == "lookup" and len(args) == 1 and PROPERTY.match(args[0]):
            table.lookups.append((where, args[0], []))
            section = table.lookups[-1][2]
            continue
        if section is not None and word != "columns":
            section.append((where, tokens))
            continue
        if word in seen and word not in ("fk", "filter", "webcolumn", "webtruncate"):
            fail(where, f"'{word}' is given twice")
        seen.add(word)
        if word == "columns" and not args:
            in_columns = True
        elif word in ("stem", "model", "entryclass") and len(args) == 1 and PROPERTY.match(args[0]):
            setattr(table, word, args[0])
        elif word == "state" and len(args) == 1 and PROPERTY.match(args[0]) and args[0].startswith("T"):
            table.state = args[0]
        elif word == "kind" and len(args) == 1 and args[0] in ("cached", "view"):
            table.kind = args[0]
        elif word == "statements" and len(args) == 1 and args[0] in ("checked", "plain"):
            table.statements = args[0]
        elif word == "base" and len(args) == 1:
            table.base = args[0].upper()
            base = schema.table(table.base)
            if base is None or base.kind != "cached":
                fail(where, f"base {args[0]} is not a cached table of schema/tables")
        elif word == "key" and args:
            table.key = [] if args == ["-"] else [a.upper() for a in args]
        elif word == "generator" and len(args) >= 2 and args[1] in ("own", "cascade"):
            table.generator = args[0]
            table.key_pass = args[1]
            table.cascade = args[2:]
            if args[1] == "own" and table.cascade:
                fail(where, "a generator with key pass own rewrites no child columns")
            if args[1] == "cascade" and not table.cascade:
                fail(where, "a cascade names the child columns it rewrites (TABLE.COLUMN)")
            if any(not re.match(r"^[A-Z][A-Z0-9_$]*\.[A-Z][A-Z0-9_$]*$", c) for c in table.cascade):
                fail(where, "cascade children are written TABLE.COLUMN in upper case")
            if not schema.has_generator(args[0]):
                fail(where, f"generator {args[0]} is not declared in generators.def")
        elif word == "web" and args and args[0] in ("yes", "no"):
            table.web = args[0] == "yes"
            rest = args[1:]
            if rest and (not table.web or not PROPERTY.match(rest[0])):
                fail(where, "a web class follows 'web yes' and is an identifier")
            if rest:
                table.web_class = rest[0]
            if len(rest) == 4 and rest[1] == "installs" and PROPERTY.match(rest[2]):
                table.web_install = (rest[2], rest[3])
            elif len(rest) > 1:
                fail(where, "expected: web yes CLASS [installs CLASS HEADER]")
        elif word == "webinsert" and len(args) == 4:
            table.web_insert = WebInsert(pass_number(where, args[0]), args[1],
                                         row_source(where, args[2]), row_source(where, args[3]), where)
        elif word == "webdelete" and len(args) >= 5:
            rest = args[4:]
            gone = table.name
            also = ""
            if rest[0].startswith("gone="):
                gone = rest.pop(0)[len("gone="):].upper()
            if rest and rest[0].startswith("also="):
                also = rest.pop(0)[len("also="):]
                if not also:
                    fail(where, "also= begins a web delete line and is not empty")
            keys = []
            for key in rest:
                parts = key.split(":")
                if len(parts) not in (2, 3) or not all(parts):
                    fail(where, f"a deletion key is COLUMN:WEBNAME[:LOCALNAME], not '{key}'")
                keys.append((parts[0].upper(), parts[1], parts[-1]))
            if not keys:
                fail(where, "a deletion pass names its key columns")
            table.web_delete = WebDelete(pass_number(where, args[0]), args[1], args[2], args[3],
                                         gone, keys, where, also)
        elif word == "webtruncate" and args and len(args) % 2 == 0:
            for number, text in zip(args[::2], args[1::2]):
                table.web_truncates.append((pass_number(where, number), text))
        elif word == "webcolumn" and 1 <= len(args) <= 3 and PROPERTY.match(args[0]):
            table.web_columns.append(WebColumn(args[0], args[1].upper() if len(args) > 1 else "",
                                               args[2] if len(args) > 2 else "", where))
        elif word == "shadow" and len(args) >= 2:
            table.shadow = check_identifier(where, args[0], "shadow table name")
            table.shadow_columns = [a.upper() for a in args[1:]]
        elif word == "finders" and args:
            kinds = FINDER_KINDS if args == ["full"] else args
            unknown = [k for k in kinds if k not in FINDER_KINDS]
            if unknown:
                fail(where, f"unknown finder kind '{unknown[0]}'")
            table.finders = list(kinds)
        elif word == "unpaired" and args:
            unknown = [k for k in args if k not in ("firstpagesql",)]
            if unknown:
                fail(where, f"finder kind '{unknown[0]}' cannot be unpaired (only firstpagesql)")
            table.unpaired = list(args)
        elif word == "fk" and args:
            table.fks.append([a.upper() for a in args])
        elif word == "filter" and len(args) >= 2:
            filter_args = []
            for arg in args[2:]:
                arg_name, _, arg_type = arg.partition(":")
                if not PROPERTY.match(arg_name) or arg_type.lower() not in FILTER_ARG_TYPES:
                    fail(where, f"filter argument '{arg}' must be Name:type, the type one of "
                                f"{', '.join(FILTER_ARG_TYPES)}")
                filter_args.append((arg_name, arg_type.lower()))
            table.filters.append(Filter(args[0], args[1], filter_args))
        else:
            fail(where, f"unknown or malformed line '{' '.join(tokens)}'")
    if table is None:
        fail(display, "empty table file")
    if not table.columns:
        fail(display, f"table {table.name} has no columns")
    table.stem = table.stem or mixed_case_stem(table.name)
    table.model = table.model or table.stem
    check_table(table)
    return table


def check_table(table: Table) -> None:
    def need_column(name: str, what: str) -> Column:
        column = table.column(name)
        if column is None:
            fail(table.file, f"{what} {name} is not a column of {table.name}")
        return column

    for name in table.key:
        need_column(name, "key column")
    if len(set(table.key)) != len(table.key):
        fail(table.file, "a key column is named twice")
    if table.generator:
        if len(table.key) != 1 or table.key_columns[0].kind not in ("int32", "int64"):
            fail(table.file, "a generated key is one integer column")
    for name in table.shadow_columns:
        need_column(name, "shadow column")
    if table.web_columns and not table.web_class:
        fail(table.web_columns[0].where, "web columns need a web class ('web yes CLASS')")
    if table.web_class and not table.web_columns:
        fail(table.file, f"the web class {table.web_class} has no web columns")
    web_names = set()
    for web in table.web_columns:
        if web.name.upper() in web_names:
            fail(web.where, f"web column {web.name} is named twice")
        web_names.add(web.name.upper())
        if not web.column:
            match = [c for c in table.columns if c.property.upper() == web.name.upper()]
            if not match:
                fail(web.where, f"no column of {table.name} has the property {web.name}; "
                                "name the column")
            web.column = match[0].name
        need_column(web.column, "web column")
    if table.web_insert and not table.web_class:
        fail(table.web_insert.where, "an insert pass needs a web class ('web yes CLASS')")
    if table.web_delete:
        for key, _, _ in table.web_delete.keys:
            if key not in table.shadow_columns:
                fail(table.web_delete.where, f"the deletion key {key} is not a column of the "
                                             f"shadow line")
    for fk in table.fks:
        for name in fk:
            need_column(name, "foreign-key column")
    for kind in table.unpaired:
        if kind not in table.finders:
            fail(table.file, f"the unpaired finder {kind} is not among the table's finders")
    if table.kind == "view" and (table.generator or table.shadow):
        fail(table.file, "a read-only view has no generator and no shadow table")
    for column in table.key_columns:
        if column.nullable:
            fail(column.where, "a key column cannot be nullable")
        if column.type.base == "memo":
            fail(column.where, "a memo column cannot be a key column")
    for name in (f"PK_{table.name}", f"{table.name}_AD", f"{table.name}_AU",
                 f"{table.name}_BI", f"{table.name}_BU", f"{table.name}_UP",
                 f"{table.name}_EV"):
        if len(name) > MAX_IDENTIFIER:
            fail(table.file, f"the derived name {name} is longer than {MAX_IDENTIFIER} characters")


def has_base_line(path: Path) -> bool:
    return any(re.match(r"^\s*base\s", line) for line in path.read_text(encoding="utf-8").splitlines())


def load_schema(root: Path) -> Schema:
    schema = Schema(root)
    try:
        schema.profile = dbprofile.read(root, display_name(root, root))
    except dbprofile.ProfileError as error:
        raise SchemaError(str(error)) from error
    for needed in ("domains.def", "generators.def"):
        if not (root / needed).is_file():
            fail(str(root), f"{needed} is missing")
    parse_domains(schema, root / "domains.def", display_name(root, root / "domains.def"))
    parse_generators(schema, root / "generators.def", display_name(root, root / "generators.def"))
    tables_dir = root / "tables"
    if tables_dir.is_dir():
        # A view that takes columns from a base table is read after the tables.
        paths = sorted(tables_dir.glob("*.table"))
        for path in sorted(paths, key=lambda p: has_base_line(p)):
            table = parse_table(schema, path, display_name(root, path))
            table.profile = schema.profile
            table.statements = table.statements or schema.profile.statements
            if table.statements == "plain" and table.kind != "cached":
                fail(table.file, "only a cached table writes statements")
            if schema.profile.script == "plain" and table.shadow:
                fail(table.file, "a shadow table needs triggers, which a plain script has not")
            for other in schema.tables:
                if other.name == table.name:
                    fail(table.file, f"table {table.name} is also defined in {other.file}")
                if other.stem == table.stem:
                    fail(table.file, f"class stem {table.stem} is also used by {other.file}")
            schema.tables.append(table)
        schema.tables.sort(key=lambda t: t.file)
    sql_dir = root / "sql"
    if sql_dir.is_dir():
        schema.sql_files = sorted(sql_dir.glob("*.sql"))
    return schema


def display_name(root: Path, path: Path) -> str:
    """The path as the messages and generated files name it: schema/tables/x.table,
    or for a database folder inside schema/, schema/metadata/tables/x.table."""
    prefix = f"schema/{root.name}" if root.parent.name == "schema" else "schema"
    relative = path.relative_to(root).as_posix()
    return prefix if relative == "." else f"{prefix}/{relative}"


# --------------------------------------------------------------------------
# DDL

def sql_string(text: str) -> str:
    return "'" + text.replace("'", "''") + "'"


def domain_ddl(domain: Domain) -> str:
    text = f"create domain {domain.name} as {domain.type.ddl()}"
    if domain.default:
        text += f" default {sql_string(domain.default)}"
    if domain.check:
        values = ", ".join(sql_string(v) for v in domain.values)
        text += f" check (value is null or value in ({values}))"
    return text + ";"


def column_ddl(table: Table, column: Column) -> str:
    text = f"{column.name} {column.domain.name if column.domain else column.type.ddl()}"
    if column.dbdefault:
        text += f" default {column.dbdefault}"
    if column.notnull or column.name in table.key:
        text += " not null"
    return text


def table_ddl(table: Table) -> list[str]:
    lines = [f"-- {table.name}, from {table.file}", f"create table {table.name} ("]
    items = [column_ddl(table, c) for c in table.columns]
    if table.key:
        items.append(f"constraint PK_{table.name} primary key ({', '.join(table.key)})")
    lines += [f"  {item}," for item in items[:-1]] + [f"  {items[-1]}", ");"]
    return lines


def shadow_table_ddl(table: Table) -> list[str]:
    columns = [table.column(name) for name in table.shadow_columns]
    lines = [f"-- Shadow of {table.name}: the rows deleted from it, from {table.file}",
             f"create table {table.shadow} ("]
    lines += [f"  {c.name} {c.domain.name if c.domain else c.type.ddl()}," for c in columns]
    lines += ["  DELETEDATE timestamp default current_timestamp not null", ");"]
    return lines


def shadow_triggers_ddl(table: Table) -> list[str]:
    """Triggers that record a row in the shadow table after it is deleted, and
    after an update that changes a recorded column (the row left its old key)."""
    columns = [table.column(name) for name in table.shadow_columns]
    names = ", ".join(c.name for c in columns)
    old_values = ", ".join(f"old.{c.name}" for c in columns)
    changed = "\n      or ".join(f"old.{c.name} is distinct from new.{c.name}" for c in columns)
    insert = [f"insert into {table.shadow} ({names}, DELETEDATE)",
              f"  values ({old_values}, current_timestamp);"]
    return [
        f"create trigger {table.name}_AD for {table.name}",
        "active after delete position 0",
        "as",
        "begin",
        *[f"  {line}" for line in insert],
        "end^",
        "",
        f"create trigger {table.name}_AU for {table.name}",
        "active after update position 0",
        "as",
        "begin",
        f"  if ({changed}) then",
        "  begin",
        *[f"    {line}" for line in insert],
        "  end",
        "end^",
    ]


# A last-edit stamp at or before this moment is the unset value of a client's
# date (30 December 1899) or the blank date, never a real edit time.
UNSET_STAMP = "timestamp '1899-12-30 00:00:00'"


def lastedit_columns(table: Table) -> tuple[Column | None, Column | None]:
    """The stamp and user columns that the database keeps current, if any."""
    if table.kind != "cached":
        return None, None
    date = table.column("LASTEDITDATE")
    user = table.column("LASTEDITUSER")
    return (date if date and date.kind == "timestamp" else None,
            user if user and user.kind == "text" else None)


def lastedit_triggers_ddl(table: Table) -> list[str]:
    """Triggers that keep LASTEDITDATE and LASTEDITUSER current, so that the
    incremental web export sees every change, also one made by plain SQL.

    Insert: a stamp that is not given (NULL, or the unset or blank date) becomes
    the current time, a user not given (NULL or empty) the current user.
    Update: a statement that leaves a column as it was gets the current time or
    user; one that sets the column to another real value keeps that value (an
    import or a test may write a stamp of its own)."""
    date, user = lastedit_columns(table)
    insert, update = [], []
    if date:
        insert += [f"  if (new.{date.name} is null or new.{date.name} <= {UNSET_STAMP}) then",
                   f"    new.{date.name} = current_timestamp;"]
        update += [f"  if (new.{date.name} is null or new.{date.name} <= {UNSET_STAMP}",
                   f"      or new.{date.name} is not distinct from old.{date.name}) then",
                   f"    new.{date.name} = current_timestamp;"]
    if user:
        insert += [f"  if (coalesce(new.{user.name}, '') = '') then",
                   f"    new.{user.name} = current_user;"]
        update += [f"  if (coalesce(new.{user.name}, '') = ''",
                   f"      or new.{user.name} is not distinct from old.{user.name}) then",
                   f"    new.{user.name} = current_user;"]
    return [
        f"create trigger {table.name}_BI for {table.name}",
        "active before insert position 0",
        "as",
        "begin",
        *insert,
        "end^",
        "",
        f"create trigger {table.name}_BU for {table.name}",
        "active before update position 0",
        "as",
        "begin",
        *update,
        "end^",
    ]


def upper_copies(table: Table) -> list[tuple[Column, Column]]:
    """The (base, copy) pairs of a cached table's upper-case copies: X_UPPER of
    X and X_UPPER_DN of X_DN, both text columns, in column order."""
    if table.kind != "cached":
        return []
    pairs = []
    for column in table.columns:
        name = column.name
        if name.endswith("_UPPER_DN"):
            base = table.column(name[:-len("_UPPER_DN")] + "_DN")
        elif name.endswith("_UPPER"):
            base = table.column(name[:-len("_UPPER")])
        else:
            continue
        if base is not None and base.kind == "text" and column.kind == "text":
            pairs.append((base, column))
    return pairs


def upper_expression(base: Column, copy: Column) -> str:
    """upper() of the base as the copy's column takes it: cut to a shorter
    copy's length, so that a long base never fails the statement."""
    expression = f"upper(new.{base.name})"
    copy_length = copy.type.length if copy.type.base in ("varchar", "char") else 0
    base_length = base.type.length if base.type.base in ("varchar", "char") else 0
    if copy_length and (base.type.base == "memo" or base_length > copy_length):
        expression = f"cast(substring({expression} from 1 for {copy_length}) as varchar({copy_length}))"
    return expression


def upper_trigger_ddl(table: Table) -> list[str]:
    """The trigger that keeps the table's upper-case copies. It recomputes
    every copy on every insert and update, so that a copied row carrying the
    upper text of an old base gets that of its new one; a NULL base leaves the
    copy as given."""
    body = []
    for base, copy in upper_copies(table):
        body += [f"  if (new.{base.name} is not null) then",
                 f"    new.{copy.name} = {upper_expression(base, copy)};"]
    return [
        f"create trigger {table.name}_UP for {table.name}",
        "active before insert or update position 1",
        "as",
        "begin",
        *body,
        "end^",
    ]


def event_trigger_ddl(table: Table) -> list[str]:
    """The trigger that posts the table's event (its name in lower case) after
    every insert, update and delete; listeners receive it at commit."""
    return [
        f"create trigger {table.name}_EV for {table.name}",
        "active after insert or update or delete position 1",
        "as",
        "begin",
        f"  post_event '{table.name.lower()}';",
        "end^",
    ]


def emit_ddl(schema: Schema) -> str:
    profile = schema.profile
    isql = profile.script == "isql"
    out = [
        f"-- Generated from {profile.source}/ by {GENERATED_BY}; do not edit.",
        f"-- {profile.title}",
        *(["SET BAIL ON;", "SET AUTODDL ON;"] if isql else []),
        "",
        f"-- Domains, from {profile.source}/domains.def",
    ]
    out += [domain_ddl(d) for d in schema.domains]
    if schema.generators or isql:
        out += ["", f"-- Generators, from {profile.source}/generators.def"]
        out += [f"create sequence {name};" for name in schema.generators]
    for table in schema.tables:
        if table.kind == "cached":
            out += [""] + table_ddl(table)
    shadowed = [t for t in schema.tables if t.shadow]
    for table in shadowed:
        out += [""] + shadow_table_ddl(table)
    stamped = [t for t in schema.tables if any(lastedit_columns(t))]
    uppered = [t for t in schema.tables if upper_copies(t)]
    cached = [t for t in schema.tables if t.kind == "cached"]
    # A plain script has no SET TERM to write a trigger's body with.
    if cached and isql:
        out += ["", "SET TERM ^ ;"]
        for table in shadowed:
            out += [""] + shadow_triggers_ddl(table)
        for table in stamped:
            out += [""] + lastedit_triggers_ddl(table)
        for table in uppered:
            out += [""] + upper_trigger_ddl(table)
        for table in cached:
            out += [""] + event_trigger_ddl(table)
        out += ["", "SET TERM ; ^"]
    for path in schema.sql_files:
        out += ["", f"-- From {display_name(schema.root, path)}",
                path.read_text(encoding="utf-8").rstrip("\n")]
    out += ["", "commit;", ""]
    return "\n".join(out)


# --------------------------------------------------------------------------

def write_if_changed(path: Path, text: str) -> None:
    """Writes the file only when its text changes. An unchanged file keeps its
    time, so that its readers rebuild nothing; the build re-checks outputs after
    the generator runs (Ninja's restat) and so takes it as up to date."""
    if path.is_file() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    temporary = path.with_name(path.name + ".tmp")
    temporary.write_text(text, encoding="utf-8")
    os.replace(temporary, path)


def run_generator(argv: list[str], tool: str, description: str,
                  emit: Callable[[Schema], dict[str, str]], errors: tuple = ()) -> int:
    """The command line of a generator over the schema: --schema FOLDER, --out
    FOLDER to write what `emit` makes (each file only when its text changes)
    and --list to print the names of those files. A fault of the schema, one of
    `errors` or a file error is reported as `tool: ...` with exit status 1."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--schema", required=True, type=Path, help="the schema folder")
    parser.add_argument("--out", type=Path, help="the folder to write into")
    parser.add_argument("--list", action="store_true", help="print the names of the files --out writes")
    args = parser.parse_args(argv)
    try:
        files = emit(load_schema(args.schema.resolve()))
    except (SchemaError, OSError, *errors) as error:
        print(f"{tool}: {error}", file=sys.stderr)
        return 1
    if args.out:
        for name, text in files.items():
            write_if_changed(args.out / name, text)
    if args.list:
        print("\n".join(files))
    return 0


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description="Writes the cemetery database DDL from schema/.")
    parser.add_argument("--schema", required=True, type=Path, help="the schema folder")
    parser.add_argument("--ddl", type=Path, help="the DDL script to write")
    parser.add_argument("--json", type=Path, help="the parsed model to write as JSON")
    parser.add_argument("--cpp", type=Path, help="the folder of the tables' C++ model classes")
    parser.add_argument("--list-cpp", action="store_true",
                        help="print the names of the files --cpp writes")
    parser.add_argument("--store", type=Path, help="the folder of the store's table registry")
    parser.add_argument("--list-store", action="store_true",
                        help="print the names of the files --store writes")
    parser.add_argument("--web", type=Path, help="the folder of the web model classes")
    args = parser.parse_args(argv)
    try:
        schema = load_schema(args.schema.resolve())
        domaingen.validators(schema)
        errors = webgen.check_passes(schema)
        if errors:
            raise SchemaError(errors[0])
    except (SchemaError, domaingen.ValidatorError, dbprofile.ProfileError) as error:
        print(f"schemagen: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"schemagen: {error}", file=sys.stderr)
        return 1
    store_files = {}
    if args.store or args.list_store:
        try:
            store_files = storegen.emit_store(schema, GENERATED_BY)
        except (storegen.StoreOrderError, OSError) as error:
            print(f"schemagen: {error}", file=sys.stderr)
            return 1
    if args.ddl:
        write_if_changed(args.ddl, emit_ddl(schema))
    if args.json:
        write_if_changed(args.json, json.dumps(schema.to_json(), indent=2) + "\n")
    if args.cpp:
        for name, text in cppgen.emit_cpp(schema, GENERATED_BY).items():
            write_if_changed(args.cpp / name, text)
    if args.store:
        for name, text in store_files.items():
            write_if_changed(args.store / name, text)
    if args.web:
        for name, text in webgen.emit(schema, GENERATED_BY).items():
            write_if_changed(args.web / name, text)
    if args.list_cpp:
        print("\n".join(cppgen.output_names(schema)))
    if args.list_store:
        print("\n".join(store_files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
