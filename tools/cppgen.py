"""Writes the C++ model classes of each table of a schema folder.

Imported by schemagen.py, which parses schema/ and calls `emit_cpp` with the
parsed model. For each table it writes two files, named after the table's
class stem:

  <Stem>Models.h     the entry state, the row model TCustom<Model>, the
                     default model TDefault<Model> and the list T<Stem>,
                     with one typed getter and setter per column
  <Stem>Models.cpp   the table's descriptor (columns in column order with
                     name, property, kind, published type, default,
                     validator, nullability, whole-day storage and key
                     position; the key; the generated key), and the class
                     descriptors with the default model's published
                     properties

The classes hold data and typed accessors only; their behaviour is the table
engine's (src/commons/ddl/Table*.h), driven by the descriptor. The namespace,
the include folder, the domain files and the store hooks are the database's
(database.def, see dbprofile.py): cem and cem/ddl for the cemetery database.
"""

from __future__ import annotations

import re
import sys

import domaingen
import viewgen
import webgen

# The C++ value type and the engine's column kind of each value kind.
CPP_VALUE = {
    "text": "std::string",
    "int16": "std::int16_t",
    "int32": "std::int32_t",
    "int64": "std::int64_t",
    "currency": "rtl::Currency",
    "double": "double",
    "date": "rtl::TDateTime",
    "timestamp": "rtl::TDateTime",
}
# The alternative of zin::ColumnValue that holds each kind.
VARIANT_TYPE = dict(CPP_VALUE, date="double", timestamp="double")
COLUMN_KIND = {
    "text": "kText", "int16": "kInt16", "int32": "kInt32", "int64": "kInt64",
    "currency": "kCurrency", "double": "kDouble", "date": "kDate", "timestamp": "kTimestamp",
}
DEFAULT_KIND = {
    "unset": "kUnset", "empty": "kEmpty", "number": "kNumber", "text": "kText",
    "blank": "kBlank", "null": "kNull", "user": "kUser", "now": "kNow",
}
# The type name that the default model publishes for a column without a domain type.
PUBLISHED_TYPE = {
    "text": "string", "int16": "Smallint", "int32": "Integer", "int64": "Int64",
    "currency": "Currency", "double": "Double", "timestamp": "TDateTime",
}


def file_stem(table) -> str:
    return f"{table.stem}Models"


def output_names(schema) -> list[str]:
    """The files emit_cpp writes, relative to its folder, in table order."""
    names = []
    for table in schema.tables:
        names += [f"{file_stem(table)}.h", f"{file_stem(table)}.cpp"]
    return names + domaingen.output_names(schema)


def cpp_string(text: str) -> str:
    out = []
    for ch in text:
        if ch in "\\\"":
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 32:
            out.append(f"\\x{ord(ch):02x}\"\"")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def snake_case(name: str) -> str:
    """LinkId -> link_id, Occcemcode -> occcemcode, Udd1est -> udd1est."""
    text = re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name)
    return text.lower()


def whole_day(table, column) -> bool:
    # The read-only views store every date as it comes.
    return table.kind == "cached" and column.whole_day


def value_type(column) -> str:
    """The type the accessors use: the domain alias of a text column, else the plain type."""
    if column.kind == "text" and column.domain and not column.domain.cpp_plain:
        return column.domain.type_name
    return CPP_VALUE[column.kind]


def published_type(table, column) -> str:
    view_type = viewgen.view_column_type(table, column)
    if view_type:
        return view_type
    if column.kind == "text" and column.domain and not column.domain.cpp_plain:
        return column.domain.type_name
    if column.kind == "date" or (column.kind == "timestamp" and whole_day(table, column)):
        return "TDate"
    return PUBLISHED_TYPE[column.kind]


def parameter(column) -> str:
    """The parameter type of a setter or key argument."""
    cpp = value_type(column)
    return f"const {cpp}&" if column.kind == "text" else cpp


def header_line(table, generated_by: str) -> str:
    return f"// Generated from {table.file} by {generated_by}; do not edit."


def emit_header(table, generated_by: str) -> str:
    p = table.profile
    names = table.class_names()
    state, custom, default, lst = (names["state"], names["customModel"],
                                   names["defaultModel"], names["list"])
    interface = names["stateInterface"]
    descriptor = f"k{table.stem}Table"
    out = [
        header_line(table, generated_by),
        "//",
        f"// The models of {'view' if table.kind == 'view' else 'table'} {table.name}: the entry "
        f"state {state}, the row model",
        f"// {custom}, the default model {default} and the list {lst}. They",
        "// carry the columns and typed accessors; their behaviour is the table engine's",
        f"// (commons/ddl/TableModel.h, commons/ddl/TableModels.h), driven by {descriptor}.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <memory>",
        "#include <string>",
        *(["#include <vector>"] if table.web_class else []),
        "",
        f'#include "{p.include}/{p.domains_prefix}Domains.h"',
        *([f'#include "{p.hooks_header}"'] if p.hooks_header else []),
        '#include "commons/ddl/TableDescriptor.h"',
        '#include "commons/ddl/TableEntryState.h"',
        '#include "commons/ddl/TableModel.h"',
        '#include "commons/ddl/TableModels.h"',
        '#include "commons/ddl/TableFinders.h"',
        *viewgen.header_includes(table),
        '#include "rtl/ClassInfo.h"',
        '#include "rtl/Currency.h"',
        '#include "rtl/DateTime.h"',
        "",
        f"namespace {p.namespace} {{",
        "",
        f"// The columns, key and classes of {table.name}.",
        f"extern const TableDescriptor {descriptor};",
        "",
        f"// One row's values, {table.columns[0].name} .. {table.columns[-1].name} in column order.",
        f"class {state} : public TableEntryState {{",
        " public:",
        f"  {state}() : TableEntryState({descriptor}) {{}}",
        "",
    ]
    for index, column in enumerate(table.columns):
        variant = VARIANT_TYPE[column.kind]
        out += [
            f"  {value_type(column)} Get{column.property}() const {{ return Get<{variant}>({index}); }}",
            f"  void Set{column.property}({parameter(column)} value) {{ Set<{variant}>({index}, value); }}",
        ]
    out += [
        "};",
        "// The state interface is the state class itself: no other class implements it.",
        f"using {interface} = {state};",
        "",
        f"// One row of {table.name}.",
        f"class {custom} : public TableModel {{",
        f"  RTL_DECLARE_CLASS({custom})",
        "",
        f"  const TableDescriptor& Table() const final {{ return {descriptor}; }}",
        "",
    ]
    if p.hooks_type:
        out += [
            "  // The row's store hooks (TableModel::Hooks) as the cemetery store's.",
            f"  {p.hooks_type}& Hooks() const {{ return {p.hooks_cast}(TableModel::Hooks()); }}",
            "",
        ]
    for index, column in enumerate(table.columns):
        variant = VARIANT_TYPE[column.kind]
        out += [
            f"  virtual {value_type(column)} Get{column.property}() const {{",
            f"    return StoredValue<{variant}>({index});",
            "  }",
            f"  virtual void Set{column.property}({parameter(column)} value) {{",
            f"    StoreValue<{variant}>({index}, value);",
            "  }",
        ]
    out += [
        "",
        f"  std::shared_ptr<{interface}> GetObjectState() const {{",
        f"    return std::static_pointer_cast<{interface}>(EntryState());",
        "  }",
        f"  void SetObjectState(std::shared_ptr<{interface}> value) {{ SetEntryState(std::move(value)); }}",
        "};",
        "",
        f"// The item class the store installs for {table.name}: the columns as published",
        "// properties, in column order.",
        f"class {default} : public {custom} {{",
        f"  RTL_DECLARE_CLASS({default})",
        "};",
        "",
        f"// A list of {custom} (or of a descendant given as item class).",
        f"class {lst} : public TableModels {{",
        f"  RTL_DECLARE_CLASS({lst})",
        "",
        f"  // Item class {custom}.",
        f"  explicit {lst}(rtl::TPersistent* owner)",
        f"      : TableModels({descriptor}, owner, {custom}::StaticClassInfo()) {{}}",
        f"  {lst}(rtl::TPersistent* owner, const rtl::ClassInfo& item_class)",
        f"      : TableModels({descriptor}, owner, item_class) {{}}",
        "",
        f"  {custom}* Add() {{ return ItemAs<{custom}>(TableModels::Add()); }}",
        f"  {custom}* Insert(int index) {{ return ItemAs<{custom}>(TableModels::Insert(index)); }}",
        f"  {custom}* GetItem(int index) const {{ return ItemAs<{custom}>(TableModels::GetItem(index)); }}",
        f"  {custom}* Items(int index) const {{ return GetItem(index); }}",
        f"  {custom}* FindItemID(int id) const {{ return ItemAs<{custom}>(TableModels::FindItemID(id)); }}",
    ]
    if table.kind == "cached" or table.key:
        # A table without key finds (and deletes) its first row; a model
        # argument is not looked at.
        params = ", ".join(f"{parameter(c)} {snake_case(c.property)}" for c in table.key_columns)
        values = ", ".join(
            f"ColumnValue(std::in_place_type<{VARIANT_TYPE[c.kind]}>, {snake_case(c.property)})"
            for c in table.key_columns)
        key_array = (f"    const ColumnValue key[] = {{{values}}};" if table.key
                     else "    const std::span<const ColumnValue> key;")
        model_param = f"const {custom}* model"
        out += [
            f"  {custom}* FindItemPK({params}) const {{",
            key_array,
            f"    return ItemAs<{custom}>(TableModels::FindItemPK(key));",
            "  }",
            f"  {custom}* FindItemPK({model_param}) const {{",
            f"    return ItemAs<{custom}>(TableModels::FindItemPK(static_cast<const TableModel*>(model)));",
            "  }",
            f"  void DeletePK({params}) {{",
            key_array,
            "    TableModels::DeletePK(key);",
            "  }",
            f"  void DeletePK({model_param}) {{",
            f"    TableModels::DeletePK(static_cast<const TableModel*>(model));",
            "  }",
        ]
    out += ["};", ""]
    out += emit_finders_class(table)
    out += webgen.table_declaration(table)
    out += [
        f"}}  // namespace {p.namespace}",
        "",
    ]
    return "\n".join(out)


# The C++ parameter type and ColumnValue alternative of each filter argument type.
FILTER_ARG_CPP = {
    "text": ("const std::string&", "std::string"), "smallint": ("std::int16_t", "std::int16_t"),
    "integer": ("std::int32_t", "std::int32_t"), "bigint": ("std::int64_t", "std::int64_t"),
    "currency": ("rtl::Currency", "rtl::Currency"), "double": ("double", "double"),
    "date": ("rtl::TDateTime", "double"), "timestamp": ("rtl::TDateTime", "double"),
}
# The page finders: schema word, operation suffix, enumerator suffix, engine page kind, SQL form.
PAGE_FINDERS = [
    ("firstpage", "ByCreateFirstPage", "PageKind::kFirst", False),
    ("priorpage", "ByCreatePriorPage", "PageKind::kPrior", False),
    ("nextpage", "ByCreateNextPage", "PageKind::kNext", False),
    ("lastpage", "ByCreateLastPage", "PageKind::kLast", False),
    ("firstpagesql", "ByCreateFirstPageSQL", "PageKind::kFirst", True),
    ("priorpagesql", "ByCreatePriorPageSQL", "PageKind::kPrior", True),
    ("nextpagesql", "ByCreateNextPageSQL", "PageKind::kNext", True),
    ("lastpagesql", "ByCreateLastPageSQL", "PageKind::kLast", True),
]


def finder_operations(table) -> list[str]:
    """The names of the typed finder operations of T<Stem>Finders, in emitted order
    (the data store forwards these names)."""
    if table.kind == "view":
        return viewgen.finder_operations(table)
    if table.kind != "cached":
        return []
    names = table.class_names()
    lst, enum, custom = names["list"], names["enumerator"], names["customModel"]
    ops = []
    if "all" in table.finders:
        ops += [f"{lst}_All", f"{enum}_All"]
    if "pk" in table.finders:
        ops += [f"{custom}_ByPK", f"{lst}_ByPK", f"{enum}_ByPK"]
    for fk in table.fks:
        ops += [f"{lst}_By{fk_name(table, fk)}FK", f"{enum}_By{fk_name(table, fk)}FK"]
    if "filter" in table.finders:
        ops += [f"{lst}_ByCreateFilter", f"{enum}_CreateFilter"]
    if "sql" in table.finders:
        ops += [f"{lst}_ByCreateSQL", f"{enum}_CreateSQL"]
    for word, suffix, _, _ in PAGE_FINDERS:
        if word in table.finders:
            ops += [f"{lst}_{suffix}", f"{enum}_{suffix}"]
    for flt in table.filters:
        ops += [f"{lst}_{flt.name}", f"{enum}_{flt.name}"]
    ops += [f"{table.stem}CacheReset", "HasChanged"]
    return ops


def emit_finders_class(table) -> list[str]:
    """T<Stem>Finders: the table's finders with typed arguments and results."""
    if table.kind == "view":
        return viewgen.emit_view_classes(table, sys.modules[__name__])
    if table.kind != "cached":
        return []
    names = table.class_names()
    lst, enum, custom = names["list"], names["enumerator"], names["customModel"]
    finders = f"{lst}Finders"
    descriptor = f"k{table.stem}Table"
    enumerator = "std::unique_ptr<TableEnumerator>"

    def values(columns) -> str:
        return ", ".join(
            f"ColumnValue(std::in_place_type<{VARIANT_TYPE[c.kind]}>, {snake_case(c.property)})"
            for c in columns)

    def params(columns) -> str:
        return ", ".join(f"{parameter(c)} {snake_case(c.property)}" for c in columns)

    key_params = params(table.key_columns)
    # A table without key takes no key arguments: its key finders read the
    # first row and its page finders have no edge row.
    key_values = (f"    const ColumnValue key[] = {{{values(table.key_columns)}}};" if table.key
                  else "    const std::span<const ColumnValue> key;")
    out = [
        f"// The finders of {table.name} over a store's connection and result scope and",
        "// the caches of the hooks given, with typed arguments and results (see",
        "// commons/ddl/TableFinders.h). Result lists belong to the store's result scope;",
        "// enumerators to their caller.",
        f"class {finders} : public TableFinders {{",
        " public:",
        f"  {finders}(zin::TZinIbxModelsStorage& storage, {table.profile.finder_hooks}& caches,",
        " " * (len(finders) + 3) + "const rtl::ClassInfo& item_class)",
        f"      : TableFinders(storage, caches, {descriptor}, item_class) {{}}",
        "",
    ]

    def pair(op, args, body_list, body_enum):
        out.extend([
            f"  {lst}* {lst}_{op}({args}) const {{",
            *body_list,
            "  }",
            f"  {enumerator} {enum}_{op.replace('ByCreateFilter', 'CreateFilter').replace('ByCreateSQL', 'CreateSQL')}({args}) const {{",
            *body_enum,
            "  }",
        ])

    if "all" in table.finders:
        pair("All", "", [f"    return static_cast<{lst}*>(All());"], ["    return EnumerateAll();"])
    if "pk" in table.finders:
        out += [
            f"  {custom}* {custom}_ByPK({key_params}) const {{",
            key_values,
            f"    return ItemAs<{custom}>(CachedPK(key));",
            "  }",
        ]
        pair("ByPK", key_params, [key_values, f"    return static_cast<{lst}*>(PK(key));"],
             [key_values, "    return EnumeratePK(key);"])
    for fk in table.fks:
        cols = [table.column(name) for name in fk]
        name = fk_name(table, fk)
        fk_values = f"    const ColumnValue values[] = {{{values(cols)}}};"
        pair(f"By{name}FK", params(cols),
             [fk_values, f"    return static_cast<{lst}*>(FK({cpp_string(name)}, values));"],
             [fk_values, f"    return EnumerateFK({cpp_string(name)}, values);"])
    if "filter" in table.finders:
        pair("ByCreateFilter", "const std::string& filter_text",
             [f"    return static_cast<{lst}*>(Filter(filter_text));"],
             ["    return EnumerateFilter(filter_text);"])
    if "sql" in table.finders:
        pair("ByCreateSQL", "const std::string& sql_text",
             [f"    return static_cast<{lst}*>(SQL(sql_text));"], ["    return EnumerateSQL(sql_text);"])
    for word, suffix, kind, sql_form in PAGE_FINDERS:
        if word not in table.finders:
            continue
        edge = kind in ("PageKind::kPrior", "PageKind::kNext")
        text = "sql_text" if sql_form else "where_clause"
        args = []
        if edge and key_params:
            args.append(key_params)
        if sql_form:
            args += ["const std::string& sql_text", "std::int32_t page_size"]
        else:
            args += ["std::int32_t page_size", "const std::string& where_clause"]
        args.append("const std::string& order_clause")
        call = (f"{kind}, {str(sql_form).lower()}, page_size, {text}, order_clause"
                + (", key" if edge and table.key else ""))
        pre = [key_values] if edge and table.key else []
        pair(suffix, ", ".join(args), [*pre, f"    return static_cast<{lst}*>(PageOf({call}));"],
             [*pre, f"    return EnumeratePageOf({call});"])
    for flt in table.filters:
        args = ", ".join(f"{FILTER_ARG_CPP[t][0]} {snake_case(n)}" for n, t in flt.args)
        vals = ", ".join(f"ColumnValue(std::in_place_type<{FILTER_ARG_CPP[t][1]}>, {snake_case(n)})"
                         for n, t in flt.args)
        arr = ([f"    const ColumnValue arguments[] = {{{vals}}};"] if flt.args
               else ["    const std::span<const ColumnValue> arguments;"])
        pair(flt.name, args,
             [*arr, f"    return static_cast<{lst}*>(NamedFilter({cpp_string(flt.name)}, arguments));"],
             [*arr, f"    return EnumerateNamedFilter({cpp_string(flt.name)}, arguments);"])
    out += [
        f"  void {table.stem}CacheReset(const zin::TCustomModelTestObj& test = {{}}) const {{",
        "    CacheReset(test);",
        "  }",
        f"  bool HasChanged(const {custom}* new_item) const {{",
        "    return TableFinders::HasChanged(new_item);",
        "  }",
        "};",
        "",
    ]
    return out


def column_entry(table, column, index: int) -> list[str]:
    custom = table.class_names()["customModel"]
    variant = VARIANT_TYPE[column.kind]
    key_order = table.key.index(column.name) + 1 if column.name in table.key else 0
    default_text = column.default.value if column.default.kind in ("number", "text") else ""
    return [
        f"    {{{cpp_string(column.name)}, {cpp_string(column.property)}, ColumnKind::{COLUMN_KIND[column.kind]}, "
        f"{cpp_string(published_type(table, column))},",
        f"     ColumnDefault::{DEFAULT_KIND[column.default.kind]}, {cpp_string(default_text)}, "
        f"{cpp_string(column.validator)},",
        "     [](const ColumnValue& value, std::string_view prop_name, rtl::TStringList* results,",
        "        zin::TCustomModel* model) {",
        f"       return {column.validator}(std::get<{variant}>(value), prop_name, results, model);",
        "     },",
        f"     {str(column.nullable).lower()}, {str(whole_day(table, column)).lower()}, {key_order},",
        "     [](const TableModel& model) {",
        f"       return ColumnValue(std::in_place_type<{variant}>,",
        f"                          static_cast<const {custom}&>(model).Get{column.property}());",
        "     },",
        "     [](TableModel& model, const ColumnValue& value) {",
        f"       static_cast<{custom}&>(model).Set{column.property}(std::get<{variant}>(value));",
        f"     }}}},  // {index}",
    ]


def published_property(table, column) -> list[str]:
    custom = table.class_names()["customModel"]
    name = cpp_string(column.property)
    type_name = cpp_string(published_type(table, column))
    if column.kind == "int16":
        # Published as an integer property; the value travels as the integer kind's.
        return [
            f"    rtl::PropInfo({name}, rtl::PropType{{rtl::PropKind::kInteger, {type_name}}},",
            "                  [](const rtl::TObject& object) {",
            "                    return rtl::PropValue(std::int64_t{"
            f"static_cast<const {custom}&>(object).Get{column.property}()}});",
            "                  },",
            "                  [](rtl::TObject& object, const rtl::PropValue& value) {",
            f"                    static_cast<{custom}&>(object).Set{column.property}(",
            "                        static_cast<std::int16_t>(rtl::prop_detail::ValueTraits<int>::Unwrap(value)));",
            "                  }),",
        ]
    return [f"    rtl::Prop({name}, &{custom}::Get{column.property}, &{custom}::Set{column.property}, {type_name}),"]


# The engine's finder kinds and filter argument kinds, by their schema words.
FINDER_KIND = {
    "all": "kAll", "pk": "kPK", "filter": "kFilter", "sql": "kSQL",
    "firstpage": "kFirstPage", "priorpage": "kPriorPage", "nextpage": "kNextPage",
    "lastpage": "kLastPage", "firstpagesql": "kFirstPageSQL", "priorpagesql": "kPriorPageSQL",
    "nextpagesql": "kNextPageSQL", "lastpagesql": "kLastPageSQL",
}
FILTER_ARG_KIND = {
    "text": "kText", "smallint": "kInt16", "integer": "kInt32", "bigint": "kInt64",
    "currency": "kCurrency", "double": "kDouble", "date": "kDate", "timestamp": "kTimestamp",
}


def fk_name(table, fk) -> str:
    """The name of a foreign-key finder: its columns' properties joined (By<name>FK)."""
    return "".join(table.column(name).property for name in fk)


def finder_data(table) -> tuple[list[str], list[str]]:
    """The constant arrays of the table's finders, and the descriptor fields naming them."""
    out = []
    fields = []
    if table.finders:
        kinds = ", ".join(f"FinderKind::{FINDER_KIND[k]}" for k in table.finders)
        out += [f"constexpr FinderKind kFinders[] = {{{kinds}}};", ""]
        fields.append("kFinders")
    else:
        fields.append("std::span<const FinderKind>{}")
    if table.fks:
        entries = []
        for number, fk in enumerate(table.fks):
            indexes = ", ".join(str(table.columns.index(table.column(name))) for name in fk)
            out.append(f"constexpr int kForeignKey{number}[] = {{{indexes}}};")
            entries.append(f"    {{{cpp_string(fk_name(table, fk))}, kForeignKey{number}}},")
        out += ["constexpr ForeignKeyFinder kForeignKeys[] = {", *entries, "};", ""]
        fields.append("kForeignKeys")
    else:
        fields.append("std::span<const ForeignKeyFinder>{}")
    if table.filters:
        entries = []
        for number, flt in enumerate(table.filters):
            args = ", ".join(f"{{{cpp_string(name)}, ColumnKind::{FILTER_ARG_KIND[kind]}}}"
                             for name, kind in flt.args)
            if flt.args:
                out.append(f"constexpr FilterArgument kFilterArguments{number}[] = {{{args}}};")
            arguments = f"kFilterArguments{number}" if flt.args else "std::span<const FilterArgument>{}"
            entries.append(f"    {{{cpp_string(flt.name)}, {cpp_string(flt.template)}, {arguments}}},")
        out += ["constexpr NamedFilter kFilters[] = {", *entries, "};", ""]
        fields.append("kFilters")
    else:
        fields.append("std::span<const NamedFilter>{}")
    return out, fields


def key_pass_data(table):
    """The key pass of a table with a generated key: the KeyPass field and, for
    a cascade, the array of child columns it rewrites; then the unpaired list
    finders. Fields left at the descriptor's defaults are not written, unless
    a later field is."""
    out, fields = [], []
    if table.key_pass in ("own", "cascade"):
        out, fields = key_pass_fields(table)
    if table.unpaired:
        if not fields:
            fields.append("    KeyPass::kNone,")
        if len(fields) == 1:
            fields.append("    std::span<const std::string_view>{},")
        kinds = ", ".join(f"FinderKind::{FINDER_KIND[k]}" for k in table.unpaired)
        out += [f"constexpr FinderKind kUnpairedFinders[] = {{{kinds}}};", ""]
        fields.append("    kUnpairedFinders,")
    return out, fields


def default_class_fields(table, key_pass_fields_written) -> list[str]:
    """The descriptor's default class, after the fields before it (written at
    their defaults when the key pass left them out)."""
    defaults = ["    KeyPass::kNone,", "    std::span<const std::string_view>{},",
                "    std::span<const FinderKind>{},"]
    padding = defaults[len(key_pass_fields_written):]
    default = table.class_names()["defaultModel"]
    return padding + [f"    &{default}::StaticClassInfo,"]


def key_pass_fields(table):
    """The KeyPass field of a generated key and a cascade's child columns."""
    fields = [f"    KeyPass::{'kOwn' if table.key_pass == 'own' else 'kCascade'},"]
    out = []
    if table.key_pass == "cascade":
        children = ", ".join(cpp_string(child) for child in table.cascade)
        out += [f"constexpr std::string_view kCascadeChildren[] = {{{children}}};", ""]
        fields.append("    kCascadeChildren,")
    return out, fields


def qualify(field: str, parts: str) -> str:
    """A descriptor field naming one of the table's own arrays, qualified with
    the namespace that holds them; any other field as it is."""
    return re.sub(r"\b(k[A-Z]\w*)\b", lambda m: f"{parts}::{m.group(1)}", field, count=1) \
        if re.match(r"^\s*k[A-Z]", field) else field


def statement_fields(table) -> list[str]:
    """The descriptor's fields after its default class: the hooks of lists made
    without a store and the statement style, when not the defaults."""
    p = table.profile
    fields = []
    if p.list_hooks or table.statements == "plain":
        fields.append(f"    &{p.list_hooks}," if p.list_hooks else "    nullptr,")
    if table.statements == "plain":
        fields.append("    StatementStyle::kPlain,")
    return fields


def emit_source(table, generated_by: str) -> str:
    p = table.profile
    names = table.class_names()
    parts = f"{table.stem.lower()}_table"
    custom, default, lst, state = (names["customModel"], names["defaultModel"], names["list"],
                                   names["state"])
    descriptor = f"k{table.stem}Table"
    key_indexes = [str(table.columns.index(c)) for c in table.key_columns]
    generated_key = table.columns.index(table.key_columns[0]) if table.generator else -1
    finder_arrays, finder_fields = finder_data(table)
    key_pass_arrays, key_pass_fields = key_pass_data(table)
    out = [
        header_line(table, generated_by),
        f'#include "{p.include}/{file_stem(table)}.h"',
        "",
        "#include <string_view>",
        "#include <variant>",
        "",
        f'#include "{p.include}/{p.domains_prefix}Validators.h"',
        '#include "rtl/StringList.h"',
        "",
        f"namespace {p.namespace} {{",
        "",
        "namespace {",
        # Named after the table, so that the generated sources can be compiled
        # together in one unit without their helpers meeting.
        f"namespace {parts} {{",
        "",
        "constexpr TableColumn kColumns[] = {",
    ]
    for index, column in enumerate(table.columns):
        out += column_entry(table, column, index)
    out += ["};", ""]
    if key_indexes:
        out += [f"constexpr int kKey[] = {{{', '.join(key_indexes)}}};", ""]
    out += [
        f"std::shared_ptr<TableEntryState> NewState() {{ return std::make_shared<{state}>(); }}",
        "",
        "std::unique_ptr<TableModels> NewList(rtl::TPersistent* owner, const rtl::ClassInfo& item_class) {",
        f"  return std::make_unique<{lst}>(owner, item_class);",
        "}",
        "",
        *finder_arrays,
        *key_pass_arrays,
        f"}}  // namespace {parts}",
        "}  // namespace",
        "",
        f"constinit const TableDescriptor {descriptor}{{",
        f"    {cpp_string(table.name)},",
        f"    {cpp_string(table.stem)},",
        f"    {str(table.kind == 'cached').lower()},",
        f"    {parts}::kColumns,",
        f"    {parts + '::kKey' if key_indexes else 'std::span<const int>{}'},",
        f"    {generated_key},",
        f"    {cpp_string(table.generator)},",
        f"    &{custom}::StaticClassInfo,",
        f"    &{parts}::NewState,",
        *[f"    {qualify(field, parts)}," for field in finder_fields],
        f"    &{parts}::NewList,",
        *[qualify(field, parts) for field in key_pass_fields],
        *default_class_fields(table, key_pass_fields),
        *statement_fields(table),
        "};",
        "",
        f"RTL_IMPLEMENT_CLASS({custom}, zin::TCustomModel)",
        "",
        f"RTL_IMPLEMENT_CLASS({default}, {custom},",
    ]
    props = []
    for column in table.columns:
        props += published_property(table, column)
    props[-1] = props[-1].rstrip(",") + ")"
    out += props
    out += [
        "",
        f"RTL_IMPLEMENT_CLASS({lst}, zin::TCustomModels)",
        "",
        *webgen.table_definition(table),
        f"}}  // namespace {p.namespace}",
        "",
    ]
    return "\n".join(out)


def emit_cpp(schema, generated_by: str) -> dict[str, str]:
    """The text of every file, by its name relative to the output folder."""
    files = {}
    for table in schema.tables:
        files[f"{file_stem(table)}.h"] = emit_header(table, generated_by)
        files[f"{file_stem(table)}.cpp"] = emit_source(table, generated_by)
    files.update(domaingen.emit(schema, generated_by))
    return files
