#!/usr/bin/env python3
"""Writes the metadata database's DDL and the metadata store's table classes.

Reads schema/metadata/tables.def (its format is described at its head) and
writes, on request:

  --ddl FILE   the DDL script (domains, tables with primary keys, grants),
               runnable by isql after "create database";
  --cpp DIR    KMDTables.h / KMDTables.cpp (table descriptors, row models,
               default models, lists, readers) and KMDStoreAccessors.inc (the
               store's typed caches, flags, entry classes and finders).

The C++ classes carry data and typed accessors only; the behaviour is the
metadata engine's (src/commons/metadata/KMDModels.h, KMDEnumerator.h,
KMDMutator.h, KMDDao.h).
"""
import argparse
import os
import re
import sys


class Domain:
    def __init__(self, name, sql_type, values):
        self.name = name
        self.sql_type = sql_type
        self.values = values

    @property
    def type_name(self):
        return "T" + "".join(p[:1].upper() + p[1:].lower() for p in self.name.split("_")) + "Domain"


class Column:
    def __init__(self, name, prop, domain, key, nullable, default):
        self.name = name
        self.prop = prop
        self.domain = domain  # None for TIMESTAMP
        self.key = key
        self.nullable = nullable
        self.default = default  # None, "now" or a text

    @property
    def is_stamp(self):
        return self.domain is None

    @property
    def cpp_type(self):
        return "rtl::TDateTime" if self.is_stamp else "std::string"

    @property
    def arg(self):
        return re.sub(r"(?<!^)([A-Z])", r"_\1", self.prop).lower()


class Table:
    def __init__(self, name, list_stem, model_stem):
        self.name = name
        self.list_stem = list_stem
        self.model_stem = model_stem
        self.columns = []

    @property
    def key(self):
        return sorted((c for c in self.columns if c.key), key=lambda c: c.key)

    @property
    def ident(self):
        return "k" + self.list_stem + "Table"


def fail(path, line_no, message):
    sys.exit(f"{path}:{line_no}: {message}")


def parse(path):
    domains, tables, store_order, apply_order = {}, [], [], []
    current = None
    with open(path, encoding="utf-8") as f:
        for line_no, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            verb = words[0]
            if verb == "domain":
                if len(words) not in (3, 5):
                    fail(path, line_no, "domain <NAME> <type> [values a,b]")
                values = words[4].split(",") if len(words) == 5 else []
                domains[words[1]] = Domain(words[1], words[2], values)
            elif verb == "table":
                if len(words) != 4:
                    fail(path, line_no, "table <NAME> <list stem> <model stem>")
                current = Table(*words[1:])
                tables.append(current)
            elif verb == "column":
                if current is None:
                    fail(path, line_no, "column before any table")
                m = re.match(r"column\s+(\w+)\s+(\w+)\s+(\w+)(.*)$", line)
                if not m:
                    fail(path, line_no, "column <NAME> <Property> <domain> [options]")
                name, prop, dom, rest = m.groups()
                key, nullable, default = 0, False, None
                opts = re.findall(r"key \d+|null|default now|default '[^']*'", rest)
                if "".join(rest.split()) != "".join("".join(o.split()) for o in opts):
                    fail(path, line_no, f"unknown column option in {rest.strip()!r}")
                for o in opts:
                    if o.startswith("key"):
                        key = int(o.split()[1])
                    elif o == "null":
                        nullable = True
                    elif o == "default now":
                        default = "now"
                    else:
                        default = o[len("default '"):-1]
                if dom == "TIMESTAMP":
                    domain = None
                elif dom in domains:
                    domain = domains[dom]
                else:
                    fail(path, line_no, f"unknown domain {dom}")
                current.columns.append(Column(name, prop, domain, key, nullable, default))
            elif verb == "store-order":
                store_order = words[1:]
            elif verb == "apply-order":
                apply_order = words[1:]
            else:
                fail(path, line_no, f"unknown verb {verb}")
    names = sorted(t.name for t in tables)
    if sorted(store_order) != names or sorted(apply_order) != names:
        sys.exit(f"{path}: store-order and apply-order must each name every table once")
    by_name = {t.name: t for t in tables}
    return domains, [by_name[n] for n in store_order], [by_name[n] for n in apply_order]


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def ddl(domains, tables):
    out = ["/* Generated from schema/metadata/tables.def by tools/metagen.py; do not edit. */", ""]
    for d in domains.values():
        check = ""
        if d.values:
            check = " check (value is null or value in (" + ", ".join(f"'{v}'" for v in d.values) + "))"
        out.append(f"create domain {d.name} as {d.sql_type}{check};")
    out.append("")
    for t in tables:
        cols = []
        for c in t.columns:
            sql_type = "timestamp" if c.is_stamp else c.domain.name
            not_null = "" if c.nullable and not c.key else " not null"
            cols.append(f"  {c.name} {sql_type}{not_null}")
        key = t.key
        if key:
            cols.append(f"  constraint PK_{t.name} primary key ({', '.join(c.name for c in key)})")
        out.append(f"create table {t.name} (\n" + ",\n".join(cols) + "\n);")
        out.append(f"grant select, insert, update, delete on {t.name} to public;")
        out.append("")
    out.append("commit;")
    return "\n".join(out) + "\n"


def header(tables):
    o = ["// Generated from schema/metadata/tables.def by tools/metagen.py; do not edit.",
         "//",
         "// The metadata tables' descriptors, row models (TCustom<X>), default models",
         "// (TDefault<X>), lists (T<Xs>) and readers (T<Xs>Enumerator). The classes carry",
         "// typed accessors; their behaviour is the metadata engine's.",
         "#pragma once", "",
         "#include <memory>", "#include <string>", "",
         '#include "commons/metadata/KMDEnumerator.h"',
         '#include "commons/metadata/KMDModels.h"',
         '#include "rtl/ClassInfo.h"', '#include "rtl/DateTime.h"', "",
         "namespace meta {", ""]
    aliases = [f"using {c.domain.type_name} = std::string;"
               for t in tables for c in t.columns if not c.is_stamp]
    o += list(dict.fromkeys(aliases))  # one alias per domain
    o.append("")
    for t in tables:
        o.append(f"extern const MetaTable {t.ident};")
    o += ["", "// The tables in the store's order.",
          "inline constexpr int kMetaTableCount = %d;" % len(tables),
          "const MetaTable& MetaTableAt(int index);",
          "// The tables in the unit of work's order.",
          "const MetaTable& MetaApplyTableAt(int index);", ""]
    for t in tables:
        m, lst = t.model_stem, t.list_stem
        key = t.key
        kparams = ", ".join(f"const {'rtl::TDateTime' if c.is_stamp else 'std::string&'} {c.arg}" for c in key)
        kvalues = "{" + ", ".join(f"MetaValue({c.arg})" for c in key) + "}"
        o.append(f"// One row of {t.name}.")
        o.append(f"class TCustom{m} : public MetaModel {{")
        o.append(f"  RTL_DECLARE_CLASS(TCustom{m})")
        o.append(f"  TCustom{m}() : MetaModel({t.ident}) {{}}")
        for i, c in enumerate(t.columns):
            if c.is_stamp:
                o.append(f"  rtl::TDateTime {c.prop}() const {{ return Stamp({i}); }}")
                o.append(f"  void Set{c.prop}(rtl::TDateTime value) {{ SetValue({i}, MetaValue(value)); }}")
            else:
                o.append(f"  std::string {c.prop}() const {{ return Text({i}); }}")
                o.append(f"  void Set{c.prop}(const std::string& value) {{ SetValue({i}, MetaValue(value)); }}")
        o.append("};")
        o.append("")
        o.append(f"// The default entry class of {t.name}: the columns as published properties.")
        o.append(f"class TDefault{m} : public TCustom{m} {{")
        o.append(f"  RTL_DECLARE_CLASS(TDefault{m})")
        o.append("};")
        o.append("")
        o.append(f"// A list of TCustom{m} (or of a descendant given as item class).")
        o.append(f"class T{lst} : public MetaModels {{")
        o.append(f"  RTL_DECLARE_CLASS(T{lst})")
        o.append(f"  explicit T{lst}(rtl::TPersistent* owner)")
        o.append(f"      : MetaModels({t.ident}, owner, TCustom{m}::StaticClassInfo()) {{}}")
        o.append(f"  T{lst}(rtl::TPersistent* owner, const rtl::ClassInfo& item_class)")
        o.append(f"      : MetaModels({t.ident}, owner, item_class) {{}}")
        o.append(f"  TCustom{m}* Add() {{ return static_cast<TCustom{m}*>(MetaModels::Add()); }}")
        o.append(f"  TCustom{m}* Insert(int index) {{ return static_cast<TCustom{m}*>(MetaModels::Insert(index)); }}")
        o.append(f"  TCustom{m}* GetItem(int index) const {{ return static_cast<TCustom{m}*>(MetaModels::GetItem(index)); }}")
        o.append(f"  TCustom{m}* Items(int index) const {{ return GetItem(index); }}")
        o.append(f"  TCustom{m}* FindItemID(int id) const {{ return static_cast<TCustom{m}*>(MetaModels::FindItemID(id)); }}")
        o.append(f"  TCustom{m}* FindItemPK({kparams}) const {{")
        o.append(f"    return static_cast<TCustom{m}*>(FindKey({kvalues}));")
        o.append("  }")
        o.append(f"  TCustom{m}* FindItemPK(const TCustom{m}* row) const {{")
        o.append(f"    return static_cast<TCustom{m}*>(FindKeyOf(row));")
        o.append("  }")
        o.append(f"  void DeletePK({kparams}) {{ DeleteKey({kvalues}); }}")
        o.append(f"  void DeletePK(const TCustom{m}* row) {{ DeleteKeyOf(row); }}")
        o.append("};")
        o.append("")
        o.append(f"// The reader of {t.name}; its constructors run the SELECT.")
        o.append(f"class T{lst}Enumerator : public MetaEnumerator {{")
        o.append(" public:")
        o.append(f"  T{lst}Enumerator(TStorage& storage, const rtl::TStringList& sql)")
        o.append(f"      : MetaEnumerator(storage, {t.ident}, sql) {{}}")
        o.append(f"  static std::unique_ptr<T{lst}Enumerator> CreateAll(TStorage& storage) {{")
        o.append(f"    return std::make_unique<T{lst}Enumerator>(storage, SelectAllLines({t.ident}));")
        o.append("  }")
        sep = ", " if key else ""
        o.append(f"  static std::unique_ptr<T{lst}Enumerator> CreatePK(TStorage& storage{sep}{kparams}) {{")
        o.append(f"    return std::make_unique<T{lst}Enumerator>(storage, SelectKeyLines({t.ident}, {kvalues}));")
        o.append("  }")
        o.append(f"  static std::unique_ptr<T{lst}Enumerator> CreateFilter(TStorage& storage, const std::string& filter_text) {{")
        o.append(f"    return std::make_unique<T{lst}Enumerator>(storage, SelectFilterLines({t.ident}, filter_text));")
        o.append("  }")
        o.append(f"  static std::unique_ptr<T{lst}Enumerator> CreateSQL(TStorage& storage, const std::string& sql_text) {{")
        o.append(f"    return std::make_unique<T{lst}Enumerator>(storage, SelectSQLLines({t.ident}, sql_text));")
        o.append("  }")
        o.append(f"  TCustom{m}* Current() const {{ return static_cast<TCustom{m}*>(GetCurrent()); }}")
        o.append("};")
        o.append("")
    o.append("}  // namespace meta")
    return "\n".join(o) + "\n"


def source(tables, apply_tables):
    o = ["// Generated from schema/metadata/tables.def by tools/metagen.py; do not edit.",
         '#include "commons/metadata/KMDTables.h"', "",
         "#include <string_view>", "", "namespace meta {", "", "namespace {", ""]
    value_lists = []
    for t in tables:
        for c in t.columns:
            if c.domain is not None and c.domain.values:
                vals = ", ".join(f'"{v}"' for v in c.domain.values)
                value_lists.append(f"constexpr std::string_view k{c.domain.type_name}Values[] = {{{vals}}};")
    o += list(dict.fromkeys(value_lists))
    o.append("")
    for t in tables:
        o.append(f"constexpr MetaColumn k{t.list_stem}Columns[] = {{")
        for c in t.columns:
            kind = "MetaKind::kTimestamp" if c.is_stamp else "MetaKind::kText"
            if c.is_stamp:
                check, allowed, tname = "MetaCheck::kNone", "{}", "TDateTime"
            elif c.domain.values:
                check, allowed, tname = "MetaCheck::kList", f"k{c.domain.type_name}Values", c.domain.type_name
            else:
                check, allowed, tname = "MetaCheck::kNotBlank", "{}", c.domain.type_name
            now = "true" if c.default == "now" else "false"
            text = c.default if c.default not in (None, "now") else ""
            o.append(f'    {{"{c.name}", "{c.prop}", {kind}, "{tname}", {c.key}, {check}, {allowed}, "{text}", {now}}},')
        o.append("};")
        keyidx = ", ".join(str(t.columns.index(c)) for c in t.key)
        if t.key:
            o.append(f"constexpr int k{t.list_stem}Key[] = {{{keyidx}}};")
        o.append("")
    o.append("}  // namespace")
    o.append("")
    for i, t in enumerate(tables):
        m, lst = t.model_stem, t.list_stem
        key = f"k{lst}Key" if t.key else "{}"
        o.append(f"const MetaTable {t.ident} = {{")
        o.append(f'    "{t.name}", "{lst}", "{m}", {i}, k{lst}Columns, {key},')
        o.append(f"    &TCustom{m}::StaticClassInfo, &TDefault{m}::StaticClassInfo,")
        o.append(f"    [](rtl::TPersistent* owner, const rtl::ClassInfo& item_class) -> std::unique_ptr<MetaModels> {{")
        o.append(f"      return std::make_unique<T{lst}>(owner, item_class);")
        o.append("    }};")
        o.append("")
    o.append("const MetaTable& MetaTableAt(int index) {")
    o.append("  static const MetaTable* const kTables[] = {" + ", ".join("&" + t.ident for t in tables) + "};")
    o.append("  return *kTables[index];")
    o.append("}")
    o.append("")
    o.append("const MetaTable& MetaApplyTableAt(int index) {")
    o.append("  static const MetaTable* const kTables[] = {" + ", ".join("&" + t.ident for t in apply_tables) + "};")
    o.append("  return *kTables[index];")
    o.append("}")
    o.append("")
    for t in tables:
        m, lst = t.model_stem, t.list_stem
        o.append(f"RTL_IMPLEMENT_CLASS(TCustom{m}, MetaModel)")
        props = []
        for c in t.columns:
            props.append(f'    rtl::Prop("{c.prop}", &TCustom{m}::{c.prop}, &TCustom{m}::Set{c.prop}, '
                         f'"{"TDateTime" if c.is_stamp else c.domain.type_name}")')
        o.append(f"RTL_IMPLEMENT_CLASS(TDefault{m}, TCustom{m},\n" + ",\n".join(props) + ")")
        o.append(f"RTL_IMPLEMENT_CLASS(T{lst}, MetaModels)")
        o.append("")
    o.append("}  // namespace meta")
    return "\n".join(o) + "\n"


def accessors(tables):
    o = ["// Generated from schema/metadata/tables.def by tools/metagen.py; do not edit.",
         "// Included inside meta::TStorage: each table's caches, flag, entry class and finders.", ""]
    for t in tables:
        m, lst, tid = t.model_stem, t.list_stem, t.ident
        key = t.key
        kparams = ", ".join(f"const {'rtl::TDateTime' if c.is_stamp else 'std::string&'} {c.arg}" for c in key)
        kargs = ", ".join(c.arg for c in key)
        kvalues = "{" + ", ".join(f"MetaValue({c.arg})" for c in key) + "}"
        sep = ", " if key else ""
        o += [
            f"// {t.name}",
            f"bool Cache{lst}() const {{ return CacheFlag({tid}); }}",
            f"void SetCache{lst}(bool value) {{ SetCacheFlag({tid}, value); }}",
            f"T{lst}* {lst}Cache() const {{ return static_cast<T{lst}*>(WorkingCache({tid})); }}",
            f"T{lst}* {lst}OldCache() const {{ return static_cast<T{lst}*>(PristineCache({tid})); }}",
            f"const rtl::ClassInfo& {m}Class() const {{ return EntryClass({tid}); }}",
            f"void Set{m}Class(const rtl::ClassInfo& value) {{ SetEntryClass({tid}, value); }}",
            f"T{lst}* T{lst}_All() {{ return static_cast<T{lst}*>(All({tid})); }}",
            f"std::unique_ptr<T{lst}Enumerator> T{lst}Enumerator_All() {{ return T{lst}Enumerator::CreateAll(*this); }}",
            f"TCustom{m}* TCustom{m}_ByPK({kparams}) {{",
            f"  return static_cast<TCustom{m}*>(CachedKey(T{lst}Enumerator::CreatePK(*this{sep}{kargs})));",
            "}",
            f"T{lst}* T{lst}_ByPK({kparams}) {{",
            f"  return static_cast<T{lst}*>(ResultOf({tid}, T{lst}Enumerator::CreatePK(*this{sep}{kargs})));",
            "}",
            f"std::unique_ptr<T{lst}Enumerator> T{lst}Enumerator_ByPK({kparams}) {{",
            f"  return T{lst}Enumerator::CreatePK(*this{sep}{kargs});",
            "}",
            f"bool HasChanged(const TCustom{m}* new_item) const {{ return TableHasChanged({tid}, new_item); }}",
            f"void {lst}CacheReset(const zin::TCustomModelTestObj& test = {{}}) {{ CacheReset({tid}, test); }}",
            f"std::unique_ptr<T{lst}Enumerator> T{lst}Enumerator_CreateFilter(const std::string& filter_text) {{",
            f"  return T{lst}Enumerator::CreateFilter(*this, filter_text);",
            "}",
            f"T{lst}* T{lst}_ByCreateFilter(const std::string& filter_text) {{",
            f"  return static_cast<T{lst}*>(ResultOf({tid}, T{lst}Enumerator::CreateFilter(*this, filter_text)));",
            "}",
            f"std::unique_ptr<T{lst}Enumerator> T{lst}Enumerator_CreateSQL(const std::string& sql_text) {{",
            f"  return T{lst}Enumerator::CreateSQL(*this, sql_text);",
            "}",
            f"T{lst}* T{lst}_ByCreateSQL(const std::string& sql_text) {{",
            f"  return static_cast<T{lst}*>(ResultOf({tid}, T{lst}Enumerator::CreateSQL(*this, sql_text)));",
            "}",
            "",
        ]
        del kvalues
    return "\n".join(o) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--schema", required=True, help="the file schema/metadata/tables.def")
    p.add_argument("--ddl")
    p.add_argument("--cpp")
    a = p.parse_args()
    domains, tables, apply_tables = parse(a.schema)
    if a.ddl:
        write(a.ddl, ddl(domains, tables))
    if a.cpp:
        write(os.path.join(a.cpp, "KMDTables.h"), header(tables))
        write(os.path.join(a.cpp, "KMDTables.cpp"), source(tables, apply_tables))
        write(os.path.join(a.cpp, "KMDStoreAccessors.inc"), accessors(tables))


if __name__ == "__main__":
    main()
