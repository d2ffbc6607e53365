"""Writes the access classes of each read-only view of the cemetery schema.

Imported by cppgen.py, which writes every table's and view's row model, entry
state, default model and list, and calls this module for a table file of
`kind view`. Beyond those a view gets, in its <Stem>Models.h:

  T<Stem>Enumerator  the view's enumerator: one static Create... per finder of
                     its member set (CreateAll, CreateSQL, CreatePK,
                     CreateFirstPage ...), each building the statement
                     (commons/ddl/ViewSql.h) and running it, and the typed
                     LoadInto
  T<Stem>Finders     the view's finders T<Stem>_ByCreateAll, _ByCreateSQL,
                     _ByPK, _ByCreateFirstPage ... with typed arguments and
                     results, over commons/ddl/ViewFinders.h; the data store
                     forwards them under the same names

The member set is the table file's `finders` line: the complete set is
"all sql pk firstpage firstpagesql priorpage priorpagesql nextpage
nextpagesql lastpage lastpagesql", the list set "sql firstpage firstpagesql
priorpage nextpage lastpage", the detail set "firstpage pk", the first-page
set "firstpage". A view without a key gets no finders.
"""

from __future__ import annotations

# Finder kind, finder suffix, enumerator constructor, page kind (None for a
# statement that is no page), SQL-text form; in the order the classes list them.
VIEW_FINDERS = [
    ("all", "ByCreateAll", "CreateAll", None, False),
    ("sql", "ByCreateSQL", "CreateSQL", None, False),
    ("pk", "ByPK", "CreatePK", None, False),
    ("firstpage", "ByCreateFirstPage", "CreateFirstPage", "PageKind::kFirst", False),
    ("firstpagesql", "ByCreateFirstPageSQL", "CreateFirstPageSQL", "PageKind::kFirst", True),
    ("priorpage", "ByCreatePriorPage", "CreatePriorPage", "PageKind::kPrior", False),
    ("priorpagesql", "ByCreatePriorPageSQL", "CreatePriorPageSQL", "PageKind::kPrior", True),
    ("nextpage", "ByCreateNextPage", "CreateNextPage", "PageKind::kNext", False),
    ("nextpagesql", "ByCreateNextPageSQL", "CreateNextPageSQL", "PageKind::kNext", True),
    ("lastpage", "ByCreateLastPage", "CreateLastPage", "PageKind::kLast", False),
    ("lastpagesql", "ByCreateLastPageSQL", "CreateLastPageSQL", "PageKind::kLast", True),
]


def _has_finders(view) -> bool:
    return view.kind == "view" and bool(view.key) and bool(view.finders)


def _offered(view):
    return [entry for entry in VIEW_FINDERS if entry[0] in view.finders]


def view_column_type(view, column) -> str:
    """The type name a view's default model publishes for a text column of a type
    of its own (TCemplotWithMapjoinsXlevel2Domain): named by the column's
    validator Validate<Stem>...Domain, since such a type has no domain in
    domains.def. Empty for every other column."""
    if view.kind != "view" or column.kind != "text" or column.domain is not None:
        return ""
    prefix = f"Validate{view.stem}"
    name = column.validator
    if name.startswith(prefix) and name.endswith("Domain") and len(name) > len(prefix) + len("Domain"):
        return "T" + name[len("Validate"):]
    return ""


def header_includes(view) -> list[str]:
    """The extra includes of a view's header."""
    if view.kind != "view":
        return []
    return ['#include "commons/ddl/ViewFinders.h"']


def finder_operations(view) -> list[str]:
    """The names of the typed finders of T<Stem>Finders, in emitted order (the data
    store forwards these names)."""
    if not _has_finders(view):
        return []
    lst = view.class_names()["list"]
    return [f"{lst}_{suffix}" for _, suffix, _, _, _ in _offered(view)]


def _signature_parts(view, cppgen, page_kind, sql_form, word):
    """(parameters, statement expression, key array line or None) of one finder."""
    descriptor = f"k{view.stem}Table"
    key_columns = view.key_columns
    key_params = ", ".join(f"{cppgen.parameter(c)} {cppgen.snake_case(c.property)}" for c in key_columns)
    key_values = ", ".join(
        f"ColumnValue(std::in_place_type<{cppgen.VARIANT_TYPE[c.kind]}>, {cppgen.snake_case(c.property)})"
        for c in key_columns)
    key_line = f"    const ColumnValue key[] = {{{key_values}}};"
    if word == "all":
        return "", f"ViewSql::All({descriptor})", None
    if word == "sql":
        return "const std::string& sql_text", f"ViewSql::Sql({descriptor}, sql_text)", None
    if word == "pk":
        return key_params, f"ViewSql::PK({descriptor}, key)", key_line
    edge = page_kind in ("PageKind::kPrior", "PageKind::kNext")
    params = [key_params] if edge else []
    if sql_form:
        params += ["const std::string& sql_text", "std::int32_t page_size"]
    else:
        params += ["std::int32_t page_size", "const std::string& where_clause"]
    params.append("const std::string& order_clause")
    text = "sql_text" if sql_form else "where_clause"
    request = (f"ViewPageRequest({page_kind}, {str(sql_form).lower()}, page_size, {text}, order_clause"
               + (", key" if edge else "") + ")")
    return ", ".join(params), f"ViewSql::Page({descriptor}, {request})", key_line if edge else None


def emit_view_classes(view, cppgen) -> list[str]:
    """The enumerator and finders classes of a view, as header lines."""
    if not _has_finders(view):
        return []
    names = view.class_names()
    lst, custom = names["list"], names["customModel"]
    enum = names["enumerator"]
    finders = f"{lst}Finders"
    descriptor = f"k{view.stem}Table"
    storage = "zin::TZinIbxModelsStorage& storage"
    out = [
        f"// The enumerator of view {view.name}: each Create... builds its statement and",
        "// runs it; LoadInto copies the rows into a list (commons/ddl/ViewEnumerator.h).",
        "// Owned by its caller.",
        f"class {enum} : public ViewEnumerator {{",
        " public:",
        f"  {enum}({storage}, const std::vector<std::string>& sql_lines)",
        f"      : ViewEnumerator(storage, {descriptor}, sql_lines) {{}}",
        "",
    ]
    for word, _, constructor, page_kind, sql_form in _offered(view):
        params, statement, key_line = _signature_parts(view, cppgen, page_kind, sql_form, word)
        all_params = storage + (f", {params}" if params else "")
        out += [
            f"  static std::unique_ptr<{enum}> {constructor}({all_params}) {{",
            *([key_line] if key_line else []),
            f"    return std::make_unique<{enum}>(storage, {statement});",
            "  }",
        ]
    out += [
        f"  void LoadInto({lst}* collection, bool reverse_rows) {{",
        "    ViewEnumerator::LoadInto(collection, reverse_rows);",
        "  }",
        "};",
        "",
        f"// The finders of view {view.name} over a store's connection and result scope,",
        "// with typed arguments and results (see commons/ddl/ViewFinders.h). Every result",
        "// list is new and belongs to the store's result scope.",
        f"class {finders} : public ViewFinders {{",
        " public:",
        f"  {finders}({storage}, const rtl::ClassInfo& item_class)",
        f"      : ViewFinders(storage, {descriptor}, item_class) {{}}",
        "",
    ]
    for word, suffix, _, page_kind, sql_form in _offered(view):
        params, _, key_line = _signature_parts(view, cppgen, page_kind, sql_form, word)
        pre = [key_line] if key_line else []
        if word == "all":
            body = [f"    return static_cast<{lst}*>(All());"]
        elif word == "sql":
            body = [f"    return static_cast<{lst}*>(SQL(sql_text));"]
        elif word == "pk":
            body = [f"    return ItemAs<{custom}>(PK(key));"]
        else:
            text = "sql_text" if sql_form else "where_clause"
            edge = page_kind in ("PageKind::kPrior", "PageKind::kNext")
            call = (f"{page_kind}, {str(sql_form).lower()}, page_size, {text}, order_clause"
                    + (", key" if edge else ""))
            body = [f"    return static_cast<{lst}*>(PageOf({call}));"]
        result = f"{custom}*" if word == "pk" else f"{lst}*"
        out += [f"  {result} {lst}_{suffix}({params}) const {{", *pre, *body, "  }"]
    out += ["};", ""]
    return out
