#!/usr/bin/env python3
"""Writes the column properties of the cemetery rule classes from schema/tables.

A table file names, in its rules sections, the rule classes that publish its
columns (src/cem/rules) and what each publishes, in the published order. A
section comes after the table's other lines and before its columns line:

  rules TCEMded
    Deedcemcode DeedNbr Dateofdeed
    logic SalesAgentName SalesAgentNotes
    DeedDateEst=Dateofdeedest:yn-bool
    NotesStr=Notes:str

Each line of a section holds entries, one or more:

  NAME                 the column whose property is NAME (any letter case),
                       published as the row model publishes it, under NAME
  NAME=COLUMN:DECO[,MODIFIER ...]
                       the column COLUMN (a column or property name, any
                       letter case; default NAME) through the decoration DECO,
                       published as NAME with the accessors Get<NAME> and
                       Set<NAME>
  logic NAME ...       (a line of its own) the places of properties that the
                       class's own code computes, in the order it gives them

Decorations (column kinds they fit; what the property reads and writes):

  plain          any but smallint
                            the column's value through the row model's own
                            accessors (NAME is its property in any letter
                            case), for a type name of its own (type=NAME)
  str            text       the column's text as it stands
  na-empty       text       "n/a" reads as empty; empty writes "n/a"
  zip            text       read trimmed with one trailing "-" dropped; written as given
  na-zip         text       as na-empty, read as zip
  yn-bool        text       a Y/N flag as a Boolean, read and written by the rules'
                            one Y/N reader (YNFlag, YNText): "Y" reads true and
                            true writes "Y", false "N"; with the modifier lower
                            the letters are "y" and "n"; with any, "Y", "y" and
                            "yes" in any letter case read true
  date-str       date       the date as text, empty for the blank date; an empty
                            text writes the blank date
  null-empty     text       the NULL text reads empty; empty writes the NULL text
  null-zero      integer    the NULL integer reads 0; 0 writes the NULL integer
  nocr           text       read only: the text without line breaks
  deed-nbr       text       a deed number without its zero padding; written padded
  cert-nbr       text       a certificate number without its padding; written padded
  check-nbr      integer    decimal text, empty for 0; a text that is no integer
                            writes 0

Modifiers: readonly (no setter), typed (publish the column's own type name,
such as its domain's, in place of the decoration's), type=NAME (publish NAME);
for yn-bool, lower and any.

For each rule class CLASS (T dropped from its name: TCEMded -> CEMded) it
writes CEMdedColumns.h and CEMdedColumns.cpp: the class CEMdedColumns over
the table's row model, from which the rule class derives, with the decorated
columns' accessors and `RuleProps(logic)`, the ordered property table with
the class's computed properties put at their logic places.

Usage: rulegen.py --schema DIR [--out DIR] [--list]
  --out   writes the files into DIR
  --list  prints the names of the files --out writes, one per line
Exits 1 with "file:line: message" lines on any error in the schema.
"""

from __future__ import annotations

import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cppgen  # noqa: E402  (beside this file)
import schemagen  # noqa: E402  (beside this file)

GENERATED_BY = "tools/rulegen.py"


@dataclass(frozen=True)
class Decoration:
    kinds: tuple[str, ...]     # column kinds it fits
    value: str                 # C++ type of the accessors
    published: str             # published type name
    read: str                  # reads the property; {get} is the column's getter call
    write: str | None          # the column's new value from `value`; None: read only


DECORATIONS = {
    "plain": Decoration(("text", "int32", "int64", "currency", "double", "date", "timestamp"),
                        "", "", "{get}", "value"),
    "str": Decoration(("text",), "std::string", "string", "{get}", "value"),
    "na-empty": Decoration(("text",), "std::string", "string", "zin::NAToEmpty({get})",
                           "zin::EmptyToNA(value)"),
    "zip": Decoration(("text",), "std::string", "string", "ZipCodeText({get})", "value"),
    "na-zip": Decoration(("text",), "std::string", "string", "ZipForDisplay({get})",
                         "zin::EmptyToNA(value)"),
    "yn-bool": Decoration(("text",), "bool", "Boolean", "YNFlag({get}, YNLetters::{letters})",
                          "YNText(value, YNLetters::{letters})"),
    "date-str": Decoration(("date", "timestamp"), "std::string", "string",
                           "zin::DateToTextBlank({get})", "zin::StrToDateBlank(value)"),
    "null-empty": Decoration(("text",), "std::string", "string",
                             "{get} == NullString ? std::string() : {get}",
                             "value.empty() ? NullString : value"),
    "null-zero": Decoration(("int32",), "std::int32_t", "Integer",
                            "{get} == NullInteger ? 0 : {get}",
                            "value == 0 ? NullInteger : value"),
    "nocr": Decoration(("text",), "std::string", "string", "zin::StrNoCR({get}, false)", None),
    "deed-nbr": Decoration(("text",), "std::string", "string", "UnpackDeedNbr({get})",
                           "PackDeedNbr(value)"),
    "cert-nbr": Decoration(("text",), "std::string", "string", "UnpackCertificateNbr({get})",
                           "PackCertificateNbr(value)"),
    "check-nbr": Decoration(("int32",), "std::string", "string", "CheckNbrText({get})",
                            "CheckNbrValue(value)"),
}

ENTRY = re.compile(r"^([A-Za-z][A-Za-z0-9_]*)(?:=([A-Za-z][A-Za-z0-9_]*))?(?::([a-z-]+)((?:,[^,]+)*))?$")


class RuleError(Exception):
    """An error in a rules section; the message names file and line."""


def fail(where: str, message: str):
    raise RuleError(f"{where}: {message}")


@dataclass
class Entry:
    name: str
    kind: str                          # column, decorated, logic
    column: object = None              # schemagen.Column
    decoration: str = ""
    readonly: bool = False
    type_name: str = ""
    lower: bool = False                # yn-bool: the column stores "y" and "n"
    any_case: bool = False             # yn-bool: reads either letter case

    @property
    def letters(self) -> str:
        """The YNLetters of a yn-bool entry's reading and writing."""
        if self.any_case:
            return "kEitherWriteLower" if self.lower else "kEither"
        return "kLower" if self.lower else "kUpper"


@dataclass
class RuleClass:
    name: str
    table: object                      # schemagen.Table
    where: str
    entries: list[Entry] = field(default_factory=list)

    @property
    def columns_class(self) -> str:
        return (self.name[1:] if self.name.startswith("T") else self.name) + "Columns"

    @property
    def decorated(self) -> list[Entry]:
        """The entries with accessors of their own."""
        return [e for e in self.entries if e.kind == "decorated" and e.decoration != "plain"]


def find_column(table, name: str):
    """The column of that column or property name, in any letter case."""
    for column in table.columns:
        if name.upper() in (column.name.upper(), column.property.upper()):
            return column
    return None


def parse_entry(table, where: str, token: str) -> Entry:
    match = ENTRY.match(token)
    if not match:
        fail(where, f"an entry is NAME or NAME=COLUMN:DECORATION[,MODIFIER], not '{token}'")
    name, column_name, decoration, modifiers = match.groups()
    column = find_column(table, column_name or name)
    if column is None:
        fail(where, f"{column_name or name} is not a column of {table.name}")
    if not decoration:
        if column_name or column.property.upper() != name.upper():
            fail(where, f"{name} publishes {column.name} under another name; give it a decoration")
        return Entry(name, "column", column)
    if decoration not in DECORATIONS:
        fail(where, f"unknown decoration '{decoration}' (one of {', '.join(DECORATIONS)})")
    if column.kind not in DECORATIONS[decoration].kinds:
        fail(where, f"the decoration {decoration} does not fit the {column.kind} column {column.name}")
    if decoration == "plain":
        if column.property.upper() != name.upper():
            fail(where, f"a plain entry is named as its column's property {column.property}")
    elif any(name == c.property for c in table.columns):
        fail(where, f"{name} would hide the row model's own Get{name}/Set{name}")
    entry = Entry(name, "decorated", column, decoration,
                  readonly=DECORATIONS[decoration].write is None)
    if decoration == "plain":
        entry.type_name = cppgen.published_type(table, column)
    for modifier in filter(None, (modifiers or "").split(",")):
        if modifier == "readonly":
            entry.readonly = True
        elif modifier == "typed":
            entry.type_name = cppgen.published_type(table, column)
        elif modifier in ("lower", "any") and decoration == "yn-bool":
            setattr(entry, "lower" if modifier == "lower" else "any_case", True)
        elif modifier.startswith("type=") and re.match(r"^[A-Za-z][A-Za-z0-9_]*$", modifier[5:]):
            entry.type_name = modifier[5:]
        else:
            fail(where, f"unknown modifier '{modifier}' (readonly, typed, type=NAME; "
                        "lower and any for yn-bool)")
    return entry


def rule_classes(schema) -> list[RuleClass]:
    """Every rules section of the schema, checked, in table order."""
    classes: list[RuleClass] = []
    for table in schema.tables:
        for where, class_name, lines in table.rules:
            if any(c.name == class_name for c in classes):
                fail(where, f"the rule class {class_name} has another rules section")
            rule = RuleClass(class_name, table, where)
            for line_where, tokens in lines:
                if tokens[0] == "logic":
                    if len(tokens) == 1:
                        fail(line_where, "a logic line names the computed properties")
                    for name in tokens[1:]:
                        if not schemagen.PROPERTY.match(name):
                            fail(line_where, f"'{name}' is not a property name")
                        rule.entries.append(Entry(name, "logic"))
                    continue
                for token in tokens:
                    rule.entries.append(parse_entry(table, line_where, token))
            if not rule.entries:
                fail(where, f"the rules section of {class_name} publishes nothing")
            seen: set[str] = set()
            for entry in rule.entries:
                if entry.name.upper() in seen:
                    fail(where, f"{class_name} publishes {entry.name} twice")
                seen.add(entry.name.upper())
            classes.append(rule)
    return classes


def output_names(schema) -> list[str]:
    names = []
    for rule in rule_classes(schema):
        names += [f"{rule.columns_class}.h", f"{rule.columns_class}.cpp"]
    return names


def header_line(rule: RuleClass) -> str:
    return f"// Generated from {rule.table.file} by {GENERATED_BY}; do not edit."


def parameter(decoration: Decoration) -> str:
    return f"const {decoration.value}&" if decoration.value == "std::string" else decoration.value


def emit_header(rule: RuleClass) -> str:
    names = rule.table.class_names()
    out = [
        header_line(rule),
        "//",
        f"// The column properties that {rule.name} publishes over {rule.table.name}, as",
        "// the table file's rules section names them: the decorated columns'",
        f"// accessors and the ordered property table. {rule.name} derives from this",
        "// class. One thread, the store's.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <string>",
        "#include <vector>",
        "",
        f"#include \"cem/ddl/{cppgen.file_stem(rule.table)}.h\"",
        "#include \"rtl/ClassInfo.h\"",
        "",
        "namespace cem {",
        "",
        f"class {rule.columns_class} : public {names['customModel']} {{",
        " public:",
    ]
    for entry in rule.decorated:
        decoration = DECORATIONS[entry.decoration]
        out.append(f"  {decoration.value} Get{entry.name}() const;")
        if not entry.readonly:
            out.append(f"  void Set{entry.name}({parameter(decoration)} value);")
    if rule.decorated:
        out.append("")
    out += [
        f"  // {rule.name}'s published properties in the rules section's order, with",
        "  // `logic`, the properties the class computes, at its logic places in the",
        "  // order given. Raises EAssertionFailed when their names differ.",
        "  static std::vector<rtl::PropInfo> RuleProps(std::vector<rtl::PropInfo> logic);",
        "};",
        "",
        "}  // namespace cem",
        "",
    ]
    return "\n".join(out)


def prop_calls(rule: RuleClass) -> list[str]:
    """The RulePropTable calls that build the table, runs of one kind merged."""
    calls = []
    run_kind, run = "", []

    def flush():
        if run:
            quoted = ", ".join(cppgen.cpp_string(n) for n in run)
            calls.append(f"Columns(columns, {{{quoted}}})" if run_kind == "column"
                         else f"Logic({{{quoted}}})")
            run.clear()

    for entry in rule.entries:
        if entry.kind in ("column", "logic"):
            if entry.kind != run_kind:
                flush()
                run_kind = entry.kind
            run.append(entry.name)
            continue
        flush()
        run_kind = ""
        decoration = DECORATIONS[entry.decoration]
        name = cppgen.cpp_string(entry.name)
        type_name = cppgen.cpp_string(entry.type_name or decoration.published)
        if entry.decoration == "plain":
            custom = rule.table.class_names()["customModel"]
            prop = entry.column.property
            if entry.readonly:
                calls.append(f"Add(rtl::ReadOnlyProp({name}, &{custom}::Get{prop}, {type_name}))")
            else:
                calls.append(f"Add(rtl::Prop({name}, &{custom}::Get{prop}, &{custom}::Set{prop}, "
                             f"{type_name}))")
            continue
        if entry.readonly:
            calls.append(f"Add(rtl::ReadOnlyProp({name}, &C::Get{entry.name}, {type_name}))")
        else:
            calls.append(f"Add(rtl::Prop({name}, &C::Get{entry.name}, &C::Set{entry.name}, "
                         f"{type_name}))")
    flush()
    return calls


def emit_source(rule: RuleClass) -> str:
    names = rule.table.class_names()
    columns_class = rule.columns_class
    out = [
        header_line(rule),
        f"#include \"cem/rules/{columns_class}.h\"",
        "",
        "#include <utility>",
        "",
        "#include \"cem/ddl/CEMDomains.h\"",
        "#include \"cem/rules/CEMRuleSupport.h\"",
        "#include \"cem/rules/QVUtils.h\"",
        "#include \"commons/utils/ZinStrings.h\"",
        "#include \"commons/utils/ZinSysUtils.h\"",
        "",
        "namespace cem {",
        "",
    ]
    for entry in rule.decorated:
        decoration = DECORATIONS[entry.decoration]
        get = f"Get{entry.column.property}()"
        out += [
            f"{decoration.value} {columns_class}::Get{entry.name}() const {{",
            f"  return {decoration.read.format(get=get, letters=entry.letters)};",
            "}",
        ]
        if not entry.readonly:
            out += [
                f"void {columns_class}::Set{entry.name}({parameter(decoration)} value) {{",
                f"  Set{entry.column.property}({decoration.write.format(letters=entry.letters)});",
                "}",
            ]
    calls = prop_calls(rule)
    out += [
        "",
        f"std::vector<rtl::PropInfo> {columns_class}::RuleProps(std::vector<rtl::PropInfo> logic) {{",
        f"  using C = {columns_class};",
        f"  const rtl::ClassInfo& columns = {names['defaultModel']}::StaticClassInfo();",
        "  RulePropTable table(std::move(logic));",
        "  table",
        *[f"      .{call}" for call in calls[:-1]],
        f"      .{calls[-1]};",
        "  return table.Take();",
        "}",
        "",
        "}  // namespace cem",
        "",
    ]
    if not rule.decorated:
        out = [line for line in out if line != "  using C = " + columns_class + ";"]
    if not any(e.kind == "column" for e in rule.entries):
        out = [line for line in out if "const rtl::ClassInfo& columns" not in line]
    return "\n".join(out)


def emit(schema) -> dict[str, str]:
    """The text of every file, by its name relative to the output folder."""
    files = {}
    for rule in rule_classes(schema):
        files[f"{rule.columns_class}.h"] = emit_header(rule)
        files[f"{rule.columns_class}.cpp"] = emit_source(rule)
    return files


def main(argv: list[str]) -> int:
    return schemagen.run_generator(argv, "rulegen", "Writes the rule classes' column properties.", emit, (RuleError,))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
