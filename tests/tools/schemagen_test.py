#!/usr/bin/env python3
"""Golden and error tests of tools/schemagen.py.

  golden     the DDL and the parsed model of the fixture schema under
             tests/tools/schema, and the C++ classes of its table
             CEMTEST_PLOTS, and the store's per-table headers and operations
             equal the files under tests/tools/expected; every C++ file names
             its source, and --list-cpp and --list-store name what --cpp and
             --store write
  runs       the fixture's DDL runs on a new embedded database (needs isql-fb),
             and its defaults and triggers act
  errors     each broken schema is refused with exit 1 and a "file:line:" message
  metadata   the metadata database's folder (schema/metadata) goes through the
             same generator into its own namespace and folder, with the plain
             statement style and a plain DDL script

Usage: schemagen_test.py [--update] [--isql PATH]
  --update   rewrites the expected files from the generator's current output
"""

from __future__ import annotations

import argparse
import difflib
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
GENERATOR = ROOT / "tools" / "schemagen.py"
FIXTURE = HERE / "schema"
EXPECTED = HERE / "expected"

failures: list[str] = []


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


# The generated C++ files compared with expected/cpp: one table's pair, the
# domains and the validators.
GOLDEN_CPP = ["CemtestPlotsModels.h", "CemtestPlotsModels.cpp", "CemstatModels.cpp", "CEMDomains.h",
              "CEMValidators.h", "CEMValidators.cpp"]
# The generated web files compared with expected/web, and the table whose
# web property list is compared with expected/cpp.
GOLDEN_WEB = ["WebModels.h", "WebModels.cpp", "WebExportPasses.cpp"]
# The store files compared with expected/store: a table's store header (with a
# generator, a cascade and finders), a view's, a view not defined yet, and the
# definitions of the first table's operations.
GOLDEN_STORE = ["CemstatStore.h", "QvListTestStore.h", "QvListLaterStore.h", "CemStoreAccessors0.cpp"]


def generate(schema: Path, out: Path, *extra: str) -> subprocess.CompletedProcess:
    return subprocess.run(
        [sys.executable, str(GENERATOR), "--schema", str(schema),
         "--ddl", str(out / "cemetery.sql"), "--json", str(out / "cemetery.json"), *extra],
        capture_output=True, text=True)


def compare(actual: str, expected_path: Path, name: str, update: bool) -> None:
    if update:
        expected_path.parent.mkdir(parents=True, exist_ok=True)
        expected_path.write_text(actual, encoding="utf-8")
        return
    expected = expected_path.read_text(encoding="utf-8")
    if actual != expected:
        diff = "".join(difflib.unified_diff(
            expected.splitlines(True), actual.splitlines(True),
            f"expected/{name}", f"generated/{name}"))
        failures.append(f"golden: {name} differs from the expected file:\n{diff}")


def test_golden(work: Path, update: bool) -> None:
    out = work / "golden"
    run = generate(FIXTURE, out, "--cpp", str(out / "cpp"), "--web", str(out / "web"),
                   "--store", str(out / "store"))
    check(run.returncode == 0, f"golden: the generator failed:\n{run.stderr}")
    if run.returncode != 0:
        return
    for name in ("cemetery.sql", "cemetery.json"):
        compare((out / name).read_text(encoding="utf-8"), EXPECTED / name, name, update)
    for name in GOLDEN_CPP:
        compare((out / "cpp" / name).read_text(encoding="utf-8"), EXPECTED / "cpp" / name,
                f"cpp/{name}", update)
    for name in GOLDEN_WEB:
        compare((out / "web" / name).read_text(encoding="utf-8"), EXPECTED / "web" / name,
                f"web/{name}", update)
    for name in GOLDEN_STORE:
        compare((out / "store" / name).read_text(encoding="utf-8"), EXPECTED / "store" / name,
                f"store/{name}", update)
    stored = sorted(p.name for p in (out / "store").iterdir())
    listed = subprocess.run([sys.executable, str(GENERATOR), "--schema", str(FIXTURE), "--list-store"],
                            capture_output=True, text=True)
    check(sorted(listed.stdout.split()) == stored,
          f"golden: --list-store gives {listed.stdout.split()}, --store wrote {stored}")
    written = sorted(p.name for p in (out / "cpp").iterdir())
    listed = subprocess.run([sys.executable, str(GENERATOR), "--schema", str(FIXTURE), "--list-cpp"],
                            capture_output=True, text=True)
    check(sorted(listed.stdout.split()) == written,
          f"golden: --list-cpp gives {listed.stdout.split()}, --cpp wrote {written}")
    sources = {"CemstatModels": "cemstat.table", "CemtestPlotsModels": "cemtest.table",
               "QvListTestModels": "qv_list_test.table"}
    for name in written:
        first = (out / "cpp" / name).read_text(encoding="utf-8").splitlines()[0]
        table_file = sources.get(name.rsplit(".", 1)[0])
        source = (f"schema/tables/{table_file}" if table_file
                  else "schema/domains.def and schema/tables")
        check(first == f"// Generated from {source} by tools/schemagen.py; do not edit.",
              f"golden: cpp/{name} begins with {first!r}")
    first_line = (out / "cemetery.sql").read_text(encoding="utf-8").splitlines()[0]
    check(first_line == "-- Generated from schema/ by tools/schemagen.py; do not edit.",
          f"golden: the DDL begins with {first_line!r}")


def test_runs(work: Path, isql: str | None) -> None:
    if not isql:
        print("runs: skipped, isql-fb not found")
        return
    database = work / "fixture.fdb"
    ddl = work / "golden" / "cemetery.sql"
    if not ddl.is_file():
        return
    driver = work / "make.sql"
    driver.write_text(
        "SET BAIL ON;\n"
        f"create database '{database}' page_size 8192 default character set ISO8859_1;\n"
        f"input '{ddl}';\n"
        "insert into CEMTEST_PLOTS (LEVEL1, LEVEL2, OCCIDNBR, DATEOFSTATUSEST)"
        " values ('A', '0000000000000', 1, 'N');\n"
        "insert into CEMSTAT (STATUSCODE) values (gen_id(cemstat_ids, 1));\n"
        "commit;\n"
        "select GIS_EXPORT_COLOR, SELECTED_FOR_EXPORT_YN, LASTEDITUSER from CEMSTAT;\n"
        "insert into CEMSTAT (STATUSCODE, STATUSNAME, STATUSDESC, OWNER_DN, ORPHAN_UPPER)"
        " values (-5, 'Sold', 'long memo text', 'Ann', 'kept');\n"
        "commit;\n"
        "select STATUSNAME_UPPER, STATUSDESC_UPPER, OWNER_UPPER_DN, ORPHAN_UPPER from CEMSTAT"
        " where STATUSCODE = -5;\n"
        "delete from CEMSTAT;\n"
        "commit;\n"
        "select count(*), max(STATUSCODE) from CemStat_Del;\n",
        encoding="utf-8")
    run = subprocess.run([isql, "-q", "-b", "-user", "SYSDBA", "-i", str(driver)],
                         capture_output=True, text=True)
    output = run.stdout + run.stderr
    check(run.returncode == 0 and "Statement failed" not in output,
          f"runs: the fixture DDL failed on Firebird:\n{output}")
    rows = [line.split() for line in output.splitlines() if line.strip()]
    check(["FF0000", "y", "SYSDBA"] in rows,
          f"runs: the database defaults or the last-edit stamp were not applied:\n{output}")
    check(["SOLD", "LONG", "MEM", "ANN", "kept"] in rows,
          f"runs: the upper-case copies were not kept:\n{output}")
    check(["2", "1"] in rows, f"runs: the shadow table did not record the deleted rows:\n{output}")


# Each case: files to write over a copy of the fixture, and the message the
# generator must print.
ERROR_CASES = [
    ("unknown domain of a column",
     {"tables/cemtest.table": "table T\ncolumns\nA A NO_SUCH_DOMAIN empty ValidateX\n"},
     "schema/tables/cemtest.table:3: 'NO_SUCH_DOMAIN' is neither a type nor a domain"),
    ("key column missing",
     {"tables/cemtest.table": "table T\nkey B\ncolumns\nA A integer 0 ValidateX\n"},
     "key column B is not a column of T"),
    ("generator not declared",
     {"tables/cemtest.table": "table T\nkey A\ngenerator t_ids own\ncolumns\nA A integer 0 ValidateX\n"},
     "schema/tables/cemtest.table:3: generator t_ids is not declared"),
    ("generated key of text",
     {"tables/cemtest.table": "table T\nkey A\ngenerator cemstat_ids own\ncolumns\nA A varchar(5) empty ValidateX\n"},
     "a generated key is one integer column"),
    ("default of the wrong type",
     {"tables/cemtest.table": "table T\ncolumns\nA A integer \"abc\" ValidateX\n"},
     "schema/tables/cemtest.table:3: default 'abc' does not fit a int32 column"),
    ("null default without the nullable flag",
     {"tables/cemtest.table": "table T\ncolumns\nA A integer null ValidateX\n"},
     "default null needs the flag nullable"),
    ("nullable key column",
     {"tables/cemtest.table": "table T\nkey A\ncolumns\nA A integer null ValidateX nullable\n"},
     "a key column cannot be nullable"),
    ("unpaired finder the table does not have",
     {"tables/cemtest.table": "table T\nfinders pk\nunpaired firstpagesql\ncolumns\nA A integer 0 ValidateX\n"},
     "the unpaired finder firstpagesql is not among the table's finders"),
    ("unpaired finder of a kind that always pairs",
     {"tables/cemtest.table": "table T\nfinders full\nunpaired pk\ncolumns\nA A integer 0 ValidateX\n"},
     "schema/tables/cemtest.table:3: finder kind 'pk' cannot be unpaired"),
    ("column declared twice",
     {"tables/cemtest.table": "table T\ncolumns\nA A integer 0 ValidateX\nA B integer 0 ValidateX\n"},
     "schema/tables/cemtest.table:4: column A is declared twice"),
    ("two tables of one name",
     {"tables/cemtest.table": "table CEMSTAT\ncolumns\nA A integer 0 ValidateX\n"},
     "table CEMSTAT is also defined in schema/tables/cemstat.table"),
    ("name too long for the database",
     {"tables/cemtest.table": "table T\ncolumns\nA_VERY_LONG_COLUMN_NAME_OF_40_CHARS_XXXX A integer 0 ValidateX\n"},
     "longer than 31 characters"),
    ("property clashing with the model's accessors",
     {"tables/cemtest.table": "table T\ncolumns\nA ObjectState integer 0 ValidateX\n"},
     "schema/tables/cemtest.table:3: property ObjectState would clash"),
    ("unknown column flag",
     {"tables/cemtest.table": "table T\ncolumns\nA A integer 0 ValidateX sometimes\n"},
     "unknown column flag 'sometimes'"),
    ("validator not named Validate...",
     {"tables/cemtest.table": "table T\ncolumns\nA A integer 0 CheckIt\n"},
     "validator 'CheckIt' must be named Validate"),
    ("unknown type of a domain",
     {"domains.def": "VX4_ALPHA10 varchar2(10)\n"},
     "schema/domains.def:1: unknown type 'varchar2(10)'"),
    ("allowed values on a number domain",
     {"domains.def": "SOME_FLAG integer values=1,2\n"},
     "schema/domains.def:1: values= needs a text domain"),
    ("generator declared twice",
     {"generators.def": "a_ids\nA_IDS\n"},
     "schema/generators.def:2: generator A_IDS is declared twice"),
    ("filter argument of no known type",
     {"tables/cemtest.table": "table T\nfilter F \"x = %1\" Code:string\ncolumns\nA A integer 0 ValidateX\n"},
     "schema/tables/cemtest.table:2: filter argument 'Code:string' must be Name:type"),
    ("view column from a base table without a base line",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nkind view\ncolumns\nSTATUSNAME\n"},
     "schema/tables/qv_list_test.table:4: a column line of one name needs the lines 'kind view' and 'base TABLE'"),
    ("view column the base table does not have",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nkind view\nbase CEMSTAT\ncolumns\nNO_SUCH\n"},
     "schema/tables/qv_list_test.table:5: NO_SUCH is not a column of the base table CEMSTAT"),
    ("base that is no table",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nkind view\nbase NO_SUCH\ncolumns\nA A integer 0 ValidateX\n"},
     "schema/tables/qv_list_test.table:3: base NO_SUCH is not a cached table"),
    ("one validator named for two types",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nkind view\ncolumns\nA A integer 0 ValidateDateValue\n"},
     "schema/tables/qv_list_test.table:4: ValidateDateValue is also named for another type"),
    ("domain validator on a domain without one",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nkind view\ncolumns\nA A SY_ATH_YN - ValidateSyAthYnDomain\n"},
     "schema/tables/qv_list_test.table:4: domain SY_ATH_YN has no validator"),
    ("web column over a property the table does not have",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nkind view\nweb yes TWebTest\nwebcolumn Nothing\ncolumns\nA A integer 0 ValidateX\n"},
     "schema/tables/qv_list_test.table:4: no column of QV_LIST_TEST has the property Nothing"),
    ("deletion pass over a column the shadow line does not record",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nshadow T_Del A\nwebdelete 9 T_Del \"delete from t where \" t_del B:b\ncolumns\nA A integer 0 ValidateX\nB B integer 0 ValidateX\n"},
     "schema/tables/qv_list_test.table:3: the deletion key B is not a column of the shadow line"),
    ("two insert passes of one number",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nweb yes TWebTest\nwebinsert 1 T all all\nwebcolumn A\ncolumns\nA A integer 0 ValidateX\n"},
     "insert pass 1 is also given at schema/tables/cemstat.table"),
    ("row source of no known kind",
     {"tables/qv_list_test.table": "table QV_LIST_TEST\nweb yes TWebTest\nwebinsert 3 T all table:x\nwebcolumn A\ncolumns\nA A integer 0 ValidateX\n"},
     "schema/tables/qv_list_test.table:3: a row source is all or one of"),
    ("malformed line of database.def",
     {"database.def": "namespace\n"},
     "schema/database.def:1: unknown or malformed line"),
    ("shadow table in a plain script",
     {"database.def": "script plain\n"},
     "a shadow table needs triggers, which a plain script has not"),
    ("unclosed quote",
     {"tables/cemtest.table": "table T\ncolumns\nA A varchar(5) \"abc ValidateX\n"},
     "schema/tables/cemtest.table:3: cannot split the line"),
]


def test_errors(work: Path) -> None:
    for name, files, message in ERROR_CASES:
        schema = work / "errors" / name.replace(" ", "-")
        shutil.copytree(FIXTURE, schema)
        for relative, text in files.items():
            (schema / relative).write_text(text, encoding="utf-8")
        run = generate(schema, work / "errors-out")
        check(run.returncode == 1, f"errors: {name}: exit {run.returncode}, expected 1")
        check(message in run.stderr,
              f"errors: {name}: expected {message!r} in the message, got:\n{run.stderr}")
        check(not (work / "errors-out" / "cemetery.sql").exists(),
              f"errors: {name}: a DDL script was written despite the error")


METADATA = ROOT / "schema" / "metadata"


def test_metadata(work: Path) -> None:
    out = work / "metadata"
    run = subprocess.run(
        [sys.executable, str(GENERATOR), "--schema", str(METADATA), "--ddl", str(out / "metadata.sql"),
         "--cpp", str(out / "cpp"), "--store", str(out / "cpp")], capture_output=True, text=True)
    check(run.returncode == 0, f"metadata: the generator failed:\n{run.stderr}")
    if run.returncode != 0:
        return
    ddl = (out / "metadata.sql").read_text(encoding="utf-8")
    check(ddl.startswith("-- Generated from schema/metadata/ by tools/schemagen.py; do not edit."),
          f"metadata: the DDL begins with {ddl.splitlines()[0]!r}")
    # The program's maker runs it statement by statement: no isql commands, no triggers.
    check("SET " not in ddl and "create trigger" not in ddl, "metadata: the DDL is not a plain script")
    check("create domain OS_EOL_USES_CR as char(1) check (value is null or value in ('n', 'y'));" in ddl,
          "metadata: the enumerated domain is not checked by the database")
    for stem in ("AppOptions", "DbAliases", "DbArchives", "DbFolders", "OsOptions", "UserOptions"):
        header = (out / "cpp" / f"{stem}Models.h").read_text(encoding="utf-8")
        source = (out / "cpp" / f"{stem}Models.cpp").read_text(encoding="utf-8")
        store = (out / "cpp" / f"{stem}Store.h").read_text(encoding="utf-8")
        check("namespace meta {" in header and "cem" not in header.replace("cemetery", ""),
              f"metadata: {stem}Models.h is not the metadata namespace's alone")
        check("zin::IStoreHooks& caches" in header, f"metadata: {stem}Finders take other hooks")
        check(source.rstrip().count("StatementStyle::kPlain,") == 1 and "&MetadataStoreHooks," in source,
              f"metadata: the descriptor of {stem} lacks the plain style or the list hooks")
        check('#include "commons/metadata/KMDDao.h"' in store, f"metadata: {stem}Store.h names another store")
    written = sorted(p.name for p in (out / "cpp").iterdir())
    listed = []
    for option in ("--list-cpp", "--list-store"):
        listed += subprocess.run([sys.executable, str(GENERATOR), "--schema", str(METADATA), option],
                                 capture_output=True, text=True).stdout.split()
    check(sorted(listed) == written, f"metadata: the lists give {sorted(listed)}, the generator wrote {written}")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--isql", default=shutil.which("isql-fb"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="schemagen-test-") as temporary:
        work = Path(temporary)
        test_golden(work, args.update)
        test_runs(work, args.isql)
        test_errors(work)
        test_metadata(work)
    for failure in failures:
        print(f"FAILED {failure}\n", file=sys.stderr)
    if not failures:
        print("schemagen: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
