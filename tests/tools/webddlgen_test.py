#!/usr/bin/env python3
"""Golden and error tests of tools/webddlgen.py.

  golden     the fixture schema under tests/tools/schema gives the web copy's
             files equal to those under tests/tools/expected/webddl (a
             hand-written file copied as it stands, a head, notes, a remark,
             an index, the insert-or-replace trigger, a table of its own
             columns with a compound key), and --list names what --out writes
  base type  a view's web column takes the type its base table stores
  errors     each broken webcopy section or files.def is refused with exit 1
             and a "file:line:" message

Usage: webddlgen_test.py [--update]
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
GENERATOR = ROOT / "tools" / "webddlgen.py"
FIXTURE = HERE / "schema"
EXPECTED = HERE / "expected" / "webddl"

failures: list[str] = []


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


def generate(schema: Path, out: Path, *extra: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(GENERATOR), "--schema", str(schema),
                           "--out", str(out), *extra], capture_output=True, text=True)


def diff(expected: str, actual: str, name: str) -> str:
    return "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                        f"expected/{name}", f"generated/{name}"))


def test_golden(work: Path, update: bool) -> None:
    out = work / "golden"
    run = generate(FIXTURE, out, "--list")
    check(run.returncode == 0, f"golden: the generator failed:\n{run.stderr}")
    if run.returncode != 0:
        return
    written = sorted(p.name for p in out.iterdir())
    check(run.stdout.split() == written, f"golden: --list gives {run.stdout.split()}, --out wrote {written}")
    if update:
        shutil.rmtree(EXPECTED, ignore_errors=True)
        shutil.copytree(out, EXPECTED)
        return
    expected_names = sorted(p.name for p in EXPECTED.iterdir())
    check(written == expected_names, f"golden: wrote {written}, expected {expected_names}")
    for name in written:
        if name in expected_names:
            actual = (out / name).read_text(encoding="utf-8")
            expected = (EXPECTED / name).read_text(encoding="utf-8")
            check(actual == expected, f"golden: {name} differs:\n{diff(expected, actual, name)}")


def scratch(work: Path, name: str) -> Path:
    schema = work / name.replace(" ", "-")
    shutil.copytree(FIXTURE, schema)
    return schema


def edit(path: Path, old: str, new: str) -> None:
    """Replaces old by new in the file; a file not there is made empty first."""
    text = path.read_text(encoding="utf-8") if path.exists() else ""
    assert old in text, f"{path.name} lacks {old!r}"
    path.write_text(text.replace(old, new, 1), encoding="utf-8")


def test_base_type(work: Path) -> None:
    # The view reads the stamp as a date; the web copy stores it as the base
    # table does.
    schema = scratch(work, "base type")
    view = schema / "tables" / "qv_list_test.table"
    edit(view, "finders     firstpage\n",
         "finders     firstpage\nweb         yes TZivIzuListTest\nwebcolumn   Statuscode\n"
         "webcolumn   Lasteditdate\nwebcopy qv_web_list\n")
    edit(view, "STATUSNAME\n", "STATUSNAME\nLASTEDITDATE Lasteditdate date blank ValidateDateValue\n")
    edit(schema / "web" / "files.def", "tables  cemstat_owners", "tables  cemstat_owners qv_web_list")
    run = generate(schema, work / "base-type-out")
    check(run.returncode == 0, f"base type: the generator failed:\n{run.stderr}")
    if run.returncode == 0:
        text = (work / "base-type-out" / "30_owners.sql").read_text(encoding="utf-8")
        check("  statuscode integer,\n  lasteditdate timestamp(0)\n);" in text,
              f"base type: the view's stamp is not the base's timestamp:\n{text}")


# (name, file to edit, old text, new text, the message expected)
ERRORS = [
    ("table in no file", "web/files.def", "tables  cemstat_owners\n", "",
     "the web table cemstat_owners is in no file of schema/web/files.def"),
    ("unknown table", "web/files.def", "tables  cemstat\n", "tables  cemstat cemgone\n",
     "schema/web/files.def:4: cemgone is not a web table of any webcopy section"),
    ("table placed twice", "web/files.def", "tables  cemstat_owners", "tables  cemstat_owners cemstat",
     "the web table cemstat is also placed at schema/web/files.def:4"),
    ("index of no column", "tables/cemstat.table", "index   cemstat_names status_name",
     "index   cemstat_names statusname", "the index cemstat_names names statusname, not a column"),
    ("remark of no column", "tables/cemstat.table", 'remark  LastEditDate', 'remark  LastEdit',
     "lastedit is not a column of the web table cemstat"),
    ("own key of no column", "tables/cemstat.table", "key     statuscode owner", "key     statuscode ownr",
     "the key column ownr is not a column of the web table cemstat_owners"),
    ("unknown type", "tables/cemstat.table", "column  notes memo", "column  notes blob",
     "'blob' is neither a type nor a domain of domains.def"),
    ("key beside web columns", "tables/cemstat.table", '  index   cemstat_names status_name\n',
     '  index   cemstat_names status_name\n  key     statuscode\n',
     "a key line goes with column lines"),
    ("no columns at all", "tables/cemtest.table", "\ncolumns\n", "\nwebcopy\ncolumns\n",
     "the web table cemtest_plots has neither column lines nor webcolumn lines"),
    ("unknown entry", "tables/cemstat.table", "  note    \"Statuses of the web copy.\"",
     "  comment \"Statuses of the web copy.\"", "expected note, remark, index, column or key"),
    ("generated file written by hand", "web/20_statuses.sql", "", "",
     "20_statuses.sql is generated and also written by hand in the folder"),
    ("made twice", "tables/cemstat.table", "webcopy cemstat_owners", "webcopy cemstat",
     "the web table cemstat is also made at schema/tables/cemstat.table"),
]


def test_errors(work: Path) -> None:
    for name, file, old, new, message in ERRORS:
        schema = scratch(work, name)
        edit(schema / file, old, new)
        out = work / (name.replace(" ", "-") + "-out")
        run = generate(schema, out)
        check(run.returncode == 1, f"errors: {name}: exit {run.returncode}, expected 1")
        check(message in run.stderr, f"errors: {name}: expected {message!r} in:\n{run.stderr}")
        check(not out.exists(), f"errors: {name}: files were written despite the error")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="webddlgen-test-") as temporary:
        work = Path(temporary)
        test_golden(work, args.update)
        if not args.update:
            test_base_type(work)
            test_errors(work)
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("webddlgen: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
