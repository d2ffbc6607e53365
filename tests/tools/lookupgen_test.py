#!/usr/bin/env python3
"""Golden and error tests of tools/lookupgen.py.

  golden     a scratch table with two lookup sections beside a rules section
             (the fixture schema's domains and generators beside it) generates
             the lookup files and the desktop's lookup units equal to those
             under tests/tools/expected/lookups, the rules section keeps its
             entries, and --list and --list-ui name the files
  errors     each broken lookup section is refused with exit 1 and a
             "file:line:" message

Usage: lookupgen_test.py [--update]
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
LOOKUPGEN = ROOT / "tools" / "lookupgen.py"
RULEGEN = ROOT / "tools" / "rulegen.py"
FIXTURE = HERE / "schema"
EXPECTED = HERE / "expected" / "lookups"

failures: list[str] = []

HEAD = """\
table       CEMTEST_LOOKUP
key         CODE
finders     full
lookup TestCodes
  item   Name
  key    code
  where  "CODE > 0 and NAME <> 'x'"
  order  NAME_UPPER
  combo  QVComboTestCodes TQVComboConfigureTestCodes ComboTestCodes filter width=150 bracket
rules TTestLookupRule
  Code Name
lookup TestNames
  item   NAME
  order  "NAME_UPPER, CODE"
  event  test_names_changed
  combo  QVComboTestNames TQVComboConfigureTestNames ComboTestNames
"""
COLUMNS = """\
columns
CODE        Code       integer       0      ValidateIntegerValue
NAME        Name       QV_ALL_NAMES  empty  ValidateQvAllNamesDomain
NAME_UPPER  NameUpper  QV_ALL_NAMES  empty  ValidateQvAllNamesDomain
"""

# Broken sections, each with the text its message must hold.
BROKEN = [
    ("lookup Bad\n  key Code\n  order NAME\n", "names no item"),
    ("lookup Bad\n  item Name\n", "names no order"),
    ("lookup Bad\n  item Missing\n  order NAME\n", "Missing is not a column"),
    ("lookup Bad\n  item Code\n  order NAME\n", "is not a text column"),
    ("lookup Bad\n  item Name\n  item Name\n  order NAME\n", "given twice"),
    ("lookup Bad\n  item Name\n  order NAME\n  colour red\n", "not 'colour'"),
    ("lookup Bad\n  item Name\n  order\n", "takes one value"),
    ("lookup Bad\n  item Name\n  order NAME\n  combo QVComboBad TBad\n", "expected: combo"),
    ("lookup Bad\n  item Name\n  order NAME\n  combo QVComboBad TBad ComboBad wide\n",
     "unknown combo option 'wide'"),
    ("lookup Bad\n  item Name\n  order NAME\n  combo QVComboBad TBad ComboBad\n"
     "lookup Other\n  item Name\n  order NAME\n  combo QVComboOther TOther ComboBad\n",
     "shares a name"),
]


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


def scratch_schema(work: Path, name: str, table: str) -> Path:
    schema = work / name
    (schema / "tables").mkdir(parents=True)
    for file in ("domains.def", "generators.def"):
        shutil.copy(FIXTURE / file, schema / file)
    (schema / "tables" / "cemtest_lookup.table").write_text(table, encoding="utf-8")
    return schema


def run(*args: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, *args], capture_output=True, text=True)


def test_golden(work: Path, update: bool) -> None:
    schema = scratch_schema(work, "golden", HEAD + COLUMNS)
    out = work / "golden-out"
    generated = run(str(LOOKUPGEN), "--schema", str(schema), "--out", str(out), "--ui", str(out))
    check(generated.returncode == 0, f"golden: lookupgen failed:\n{generated.stderr}")
    if generated.returncode != 0:
        return
    names = ["CEMLookupLists.h", "CEMLookupLists.cpp"]
    ui_names = ["QVComboTestCodes.h", "QVComboTestCodes.cpp", "QVComboTestNames.h",
                "QVComboTestNames.cpp"]
    for name in names + ui_names:
        actual = (out / name).read_text(encoding="utf-8")
        expected_path = EXPECTED / name
        if update:
            expected_path.parent.mkdir(parents=True, exist_ok=True)
            expected_path.write_text(actual, encoding="utf-8")
            continue
        expected = expected_path.read_text(encoding="utf-8")
        if actual != expected:
            diff = "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                                f"expected/lookups/{name}", f"generated/{name}"))
            failures.append(f"golden: {name} differs from the expected file:\n{diff}")
    listed = run(str(LOOKUPGEN), "--schema", str(schema), "--list")
    check(listed.stdout.split() == names, f"golden: --list gives {listed.stdout.split()}")
    listed = run(str(LOOKUPGEN), "--schema", str(schema), "--list-ui")
    check(listed.stdout.split() == ui_names, f"golden: --list-ui gives {listed.stdout.split()}")
    # The rules section between the lookups keeps its own entries.
    rules = run(str(RULEGEN), "--schema", str(schema), "--out", str(work / "rules-out"))
    check(rules.returncode == 0, f"golden: rulegen failed beside the lookups:\n{rules.stderr}")
    if rules.returncode == 0:
        source = (work / "rules-out" / "TestLookupRuleColumns.cpp").read_text(encoding="utf-8")
        check('Columns(columns, {"Code", "Name"})' in source,
              f"golden: the rules section lost its entries:\n{source}")


def test_errors(work: Path) -> None:
    for number, (section, message) in enumerate(BROKEN):
        schema = scratch_schema(work, f"broken{number}",
                                "table CEMTEST_LOOKUP\nkey CODE\nfinders full\n" + section + COLUMNS)
        result = run(str(LOOKUPGEN), "--schema", str(schema), "--list")
        check(result.returncode == 1, f"errors: '{section!r}' was not refused")
        check("cemtest_lookup.table:" in result.stderr and message in result.stderr,
              f"errors: '{section!r}' gave '{result.stderr.strip()}', not '{message}'")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        test_golden(work, args.update)
        test_errors(work)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{2 - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
