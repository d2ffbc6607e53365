#!/usr/bin/env python3
"""Tests of tools/reportgen.py on scratch copies of the fixture schema.

  lists      a report section's entries become one select list in their order
             and spelling, an alias written "NAME as ALIAS", "*" alone kept
  errors     a column the table lacks, an alias without its name and a report
             given twice are refused with exit 1 and a "file:line:" message

Usage: reportgen_test.py
"""

from __future__ import annotations

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
GENERATOR = ROOT / "tools" / "reportgen.py"
FIXTURE = HERE / "schema"

failures: list[str] = []

SECTIONS = """
report TQVRptStatusExec
  StatusCode StatusName_Upper
  STATUSDESC as StatusDescription LastEditDate
report TQVRptEveryStatusExec
  *
"""


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


def scratch(work: Path, name: str, sections: str) -> Path:
    schema = work / name.replace(" ", "-")
    shutil.copytree(FIXTURE, schema)
    table = schema / "tables" / "cemstat.table"
    text = table.read_text(encoding="utf-8")
    table.write_text(text.replace("\ncolumns\n", sections + "\ncolumns\n", 1), encoding="utf-8")
    return schema


def generate(schema: Path, out: Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(GENERATOR), "--schema", str(schema), "--out", str(out)],
                          capture_output=True, text=True)


def test_lists(work: Path) -> None:
    out = work / "lists-out"
    run = generate(scratch(work, "lists", SECTIONS), out)
    check(run.returncode == 0, f"lists: the generator failed:\n{run.stderr}")
    if run.returncode != 0:
        return
    header = (out / "cem" / "reports" / "CodeListColumns.h").read_text(encoding="utf-8")
    check(header.startswith("// Generated from schema/tables by tools/reportgen.py; do not edit."),
          f"lists: the header does not name its source:\n{header}")
    for expected in (
            'inline constexpr std::string_view TQVRptStatusExec =\n'
            '    "StatusCode, StatusName_Upper, STATUSDESC as StatusDescription, LastEditDate";',
            'inline constexpr std::string_view TQVRptEveryStatusExec =\n    "*";'):
        check(expected in header, f"lists: expected\n{expected}\nin:\n{header}")


ERRORS = [
    ("unknown column", "\nreport TQVRptStatusExec\n  StatusCode StatusNme\n",
     "cemstat.table:", "StatusNme is not a column of CEMSTAT"),
    ("alias without name", "\nreport TQVRptStatusExec\n  StatusCode as\n",
     "cemstat.table:", "'as' after StatusCode needs the name it is written as"),
    ("given twice", SECTIONS + "report TQVRptStatusExec\n  StatusCode\n",
     "cemstat.table:", "the report TQVRptStatusExec is also given at"),
    ("no column", "\nreport TQVRptStatusExec\n", "cemstat.table:", "the report lists no column"),
]


def test_errors(work: Path) -> None:
    for name, sections, where, message in ERRORS:
        out = work / (name.replace(" ", "-") + "-out")
        run = generate(scratch(work, name, sections), out)
        check(run.returncode == 1, f"errors: {name}: exit {run.returncode}, expected 1")
        check(where in run.stderr and message in run.stderr,
              f"errors: {name}: expected {where!r} and {message!r} in:\n{run.stderr}")
        check(not out.exists(), f"errors: {name}: a header was written despite the error")


def main() -> int:
    with tempfile.TemporaryDirectory(prefix="reportgen-test-") as temporary:
        work = Path(temporary)
        test_lists(work)
        test_errors(work)
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("reportgen: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
