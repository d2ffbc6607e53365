"""Writes the column domains and the field validators of a schema folder.

Imported by cppgen.py. Three files, all from domains.def and the validators
that the table files name (the names and namespace below are the cemetery
database's; another database's come from its database.def, see dbprofile.py):

  CEMDomains.h      the type alias of every text domain (T<Name>Domain, a
                    std::string) and of every text column type a view names
                    through its validator; the allowed values of each
                    enumerated domain (k<Name>DomainValues); the type name of
                    every text domain (<Name>DomainName()) for the domain
                    catalogue's length lookup
  CEMValidators.h   one validator per name the table files use, plus one per
  CEMValidators.cpp domain of domains.def that has a validator; each binds one
                    of the three families of commons/ddl/ValidatorFamilies.h

A validator's family follows from what it validates:
  Validate<Name>Domain of a domains.def domain: allowed values when the domain
      lists values, not blank for another text domain, accept all otherwise;
  Validate<ViewStem><Column>Domain of a view column of a type of its own
      (see viewgen.view_column_type): not blank;
  any other name: not blank for text columns, accept all for the others.
Every column naming one validator must hold the same C++ type.
"""

from __future__ import annotations

import viewgen

# The parameter type of an accept-all validator, by value kind.
VALUE_PARAMETER = {
    "int16": "std::int16_t", "int32": "std::int32_t", "int64": "std::int64_t",
    "currency": "rtl::Currency", "double": "double",
    "date": "rtl::TDateTime", "timestamp": "rtl::TDateTime",
}

def file_names(profile) -> list[str]:
    prefix = profile.domains_prefix
    return [f"{prefix}Domains.h", f"{prefix}Validators.h", f"{prefix}Validators.cpp"]


class ValidatorError(Exception):
    """Two columns name one validator for values of different types."""


def output_names(schema) -> list[str]:
    return file_names(schema.profile)


class Validator:
    def __init__(self, name: str, family: str, parameter: str, domain=None):
        self.name = name
        self.family = family          # not-blank, allowed-values, accept-all
        self.parameter = parameter    # the C++ type of the value parameter
        self.domain = domain          # the domains.def domain, if any

    def declaration(self, names: bool = True) -> str:
        if names:
            return (f"bool {self.name}({self.parameter} value, std::string_view prop_name, "
                    f"rtl::TStringList* results, zin::TCustomModel* model")
        # An accept-all validator looks at nothing but the list it clears.
        return (f"bool {self.name}({self.parameter}, std::string_view, "
                f"rtl::TStringList* results, zin::TCustomModel*")


def domain_parameter(domain) -> str:
    if domain.type.kind != "text":
        return VALUE_PARAMETER[domain.type.kind]
    return "std::string_view" if domain.cpp_plain else f"const {domain.type_name}&"


def code_only_types(schema) -> list[str]:
    """The text column types that views name through their validators, in table order."""
    names = []
    for table in schema.tables:
        for column in table.columns:
            type_name = viewgen.view_column_type(table, column)
            if type_name and type_name not in names:
                names.append(type_name)
    return names


def validators(schema) -> list[Validator]:
    """Every validator: the domains' in domains.def order, then the others in the
    order the table files first name them."""
    result: dict[str, Validator] = {}
    for domain in schema.domains:
        if not domain.validator:
            continue
        family = domain.validator_family
        result[f"Validate{domain.type_name[1:]}"] = Validator(
            f"Validate{domain.type_name[1:]}", family, domain_parameter(domain), domain)
    by_validator = {f"Validate{d.type_name[1:]}": d for d in schema.domains}
    users: dict[str, str] = {}
    for table in schema.tables:
        for column in table.columns:
            name = column.validator
            domain = by_validator.get(name)
            if domain is not None:
                if not domain.validator:
                    raise ValidatorError(f"{column.where}: domain {domain.name} has no validator "
                                         f"(validator=none in domains.def)")
                if domain.type.kind != column.kind:
                    raise ValidatorError(f"{column.where}: {name} validates {domain.name}, "
                                         f"not a {column.kind} column")
                continue
            view_type = viewgen.view_column_type(table, column)
            if view_type:
                wanted = Validator(name, "not-blank", f"const {view_type}&")
            elif column.kind == "text":
                wanted = Validator(name, "not-blank", "std::string_view")
            else:
                wanted = Validator(name, "accept-all", VALUE_PARAMETER[column.kind])
            known = result.get(name)
            if known is None:
                result[name] = wanted
                users[name] = column.where
            elif known.parameter != wanted.parameter or known.family != wanted.family:
                raise ValidatorError(f"{column.where}: {name} is also named for another type "
                                     f"at {users[name]}")
    return list(result.values())


def header_line(schema, generated_by: str) -> str:
    source = schema.profile.source
    return f"// Generated from {source}/domains.def and {source}/tables by {generated_by}; do not edit."


def emit_domains(schema, generated_by: str) -> str:
    p = schema.profile
    text_domains = [d for d in schema.domains if d.type.kind == "text"]
    what = "the cemetery database" if p.namespace == "cem" else f"the database of {p.source}"
    out = [
        header_line(schema, generated_by),
        "//",
        f"// Column domains of {what}. A text domain is a plain alias of",
        "// std::string named after its database domain (\"T\" + the catalogue name in",
        "// capitalised words + \"Domain\"); its maximum length is never compiled in but",
        "// asked of the domain catalogue (`zin::TZinDaoDomains`) by the domain's type",
        "// name, which the `...DomainName()` accessors spell. Domains that code holds",
        "// as the plain string type (memo texts, long descriptions, URLs) have no alias.",
        "// The NULL sentinels and their readers are the table engine's",
        f"// (commons/ddl/NullableFields.h, named here by {p.engine}).",
        "// Constants only; safe to read from any thread.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <string>",
        "",
        f'#include "{p.engine}"',
        "",
        f"namespace {p.namespace} {{",
        "",
        "// Text domains, in the order of domains.def.",
    ]
    out += [f"using {d.type_name} = std::string;" for d in text_domains if not d.cpp_plain]
    extra = code_only_types(schema)
    if extra:
        out += ["", "// Text column types of the views (names in code only, not database domains)."]
        out += [f"using {name} = std::string;" for name in extra]
    out += ["", "// The allowed values of the enumerated text domains, in list order. The",
            "// comparison against them is exact and case-sensitive."]
    for d in schema.domains:
        if d.values:
            element = "std::string" if d.cpp_plain else d.type_name
            values = ", ".join(cpp_string(v) for v in d.values)
            out.append(f"inline const std::array<{element}, {len(d.values)}> "
                       f"k{d.type_name[1:]}Values{{{values}}};")
    out += ["", "// The type names of the text domains, for the domain catalogue's length",
            "// lookup (`TZinDaoDomains::GetDomainSize`)."]
    out += [f"inline std::string {d.type_name[1:]}Name() {{ return \"{d.type_name}\"; }}"
            for d in text_domains]
    out += ["", f"}}  // namespace {p.namespace}", ""]
    return "\n".join(out)


FAMILY_COMMENT = {
    "not-blank": "not blank",
    "allowed-values": "allowed values",
    "accept-all": "accept all",
}


def emit_validators_header(schema, generated_by: str) -> str:
    p = schema.profile
    out = [
        header_line(schema, generated_by),
        "//",
        "// Field validators of the column domains. Every generated `Validate` of a model",
        "// calls one validator per column, in column order. Each binds one family of",
        "// commons/ddl/ValidatorFamilies.h (its contract holds for all of them): not blank",
        "// (\"<prop> may not be blank. Please enter a <prop>.\"), allowed values (\"'<value>'",
        "// is not in the list of allowed <prop> values.\", the domain's list of",
        f"// {p.domains_prefix}Domains.h) or accept all (numbers and dates). Stateless; safe from any",
        "// thread as long as each thread passes its own list.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        f'#include "{p.include}/{p.domains_prefix}Domains.h"',
        '#include "commons/ddl/ValidatorFamilies.h"',
        '#include "rtl/Currency.h"',
        '#include "rtl/DateTime.h"',
        "",
        f"namespace {p.namespace} {{",
        "",
    ]
    for v in validators(schema):
        out.append(f"// {FAMILY_COMMENT[v.family]}")
        out.append(v.declaration() + " = nullptr);")
    out += ["", f"}}  // namespace {p.namespace}", ""]
    return "\n".join(out)


def emit_validators_source(schema, generated_by: str) -> str:
    p = schema.profile
    out = [
        header_line(schema, generated_by),
        f'#include "{p.include}/{p.domains_prefix}Validators.h"',
        "",
        f"namespace {p.namespace} {{",
        "",
    ]
    for v in validators(schema):
        out.append(v.declaration(v.family != "accept-all") + ") {")
        if v.family == "not-blank":
            out.append("  return ValidateNotBlank(value, prop_name, results, model);")
        elif v.family == "allowed-values":
            out.append(f"  return ValidateAllowedValue(value, k{v.domain.type_name[1:]}Values, "
                       "prop_name, results, model);")
        else:
            out.append("  return ValidateAcceptAll(results);")
        out += ["}", ""]
    out += [f"}}  // namespace {p.namespace}", ""]
    return "\n".join(out)


def emit(schema, generated_by: str) -> dict[str, str]:
    domains, header, source = file_names(schema.profile)
    return {
        domains: emit_domains(schema, generated_by),
        header: emit_validators_header(schema, generated_by),
        source: emit_validators_source(schema, generated_by),
    }


def cpp_string(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
