#!/usr/bin/env python3
"""Golden, growth and error tests of tools/rulegen.py.

  golden     a scratch table with a rules section (the fixture schema's domains
             and generators beside it) generates the rule class's files equal
             to those under tests/tools/expected/rules, and --list names them
  growth     adding one column line, its web column and its rules entry to the
             table file is the whole change: the DDL, the row model (its
             accessors and the table descriptor the store reads), the web
             copy's properties and the rule class's accessors and property
             table all gain it
  errors     each broken rules section is refused with exit 1 and a
             "file:line:" message

Usage: rulegen_test.py [--update]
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
RULEGEN = ROOT / "tools" / "rulegen.py"
SCHEMAGEN = ROOT / "tools" / "schemagen.py"
FIXTURE = HERE / "schema"
EXPECTED = HERE / "expected" / "rules"

failures: list[str] = []


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


# The scratch table: a plain column, a computed property's place and one entry
# of each kind of decoration that reads a text, a flag, a date and a number.
HEAD = """\
table       CEMTEST_RULES
key         CODE
web         yes TWebTestRule
webcolumn   Code
webcolumn   Notes
rules TTestRule
  Code Notes
  logic Computed
  NotesStr=Notes:na-empty,typed
  ActiveBool=ACTIVE_YN:yn-bool,lower
  FlagBool=Flag:yn-bool,any
  StartStr=Start:date-str
  NbrInt=Nbr:null-zero
  NotesNOCR=Notes:nocr
  ZipStr=Zip:na-zip
  CodeText=Code:str,readonly
"""
COLUMNS = """\
columns
CODE       Code      VX4_ALPHA10      empty  ValidateVx4Alpha10Domain
NOTES      Notes     QV_ALL_NAMES     empty  ValidateQvAllNamesDomain
ACTIVE_YN  ActiveYn  SY_ALL_YN_DEF_Y  "y"    ValidateSyAllYnDefYDomain
FLAG       Flag      VX4_LOGICAL      "N"    ValidateVx4LogicalDomain
START      Start     date             blank  ValidateDateValue
NBR        Nbr       integer          null   ValidateIntegerValue       nullable
ZIP        Zip       VX4_ALPHA10      empty  ValidateVx4Alpha10Domain
"""
# What adding a column takes: its line, its web column and its rules entry.
ADDED_COLUMN = "PHONE      Phone     VX4_ALPHA10      empty  ValidateVx4Alpha10Domain\n"
ADDED_ENTRY = "  PhoneStr=Phone:na-empty\n"
ADDED_WEB = "webcolumn   Phone\n"


def scratch_schema(work: Path, name: str, table: str) -> Path:
    schema = work / name
    (schema / "tables").mkdir(parents=True)
    for file in ("domains.def", "generators.def"):
        shutil.copy(FIXTURE / file, schema / file)
    (schema / "tables" / "cemtest_rules.table").write_text(table, encoding="utf-8")
    return schema


def run(*args: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, *args], capture_output=True, text=True)


def generate_all(schema: Path, out: Path) -> bool:
    """Runs the schema's generators and the rules generator into `out`."""
    schemagen = run(str(SCHEMAGEN), "--schema", str(schema), "--ddl", str(out / "cemetery.sql"),
                    "--cpp", str(out / "cpp"), "--web", str(out / "web"))
    check(schemagen.returncode == 0, f"schemagen failed on {schema.name}:\n{schemagen.stderr}")
    rulegen = run(str(RULEGEN), "--schema", str(schema), "--out", str(out / "rules"))
    check(rulegen.returncode == 0, f"rulegen failed on {schema.name}:\n{rulegen.stderr}")
    return schemagen.returncode == 0 and rulegen.returncode == 0


def compare(actual: str, name: str, update: bool) -> None:
    expected_path = EXPECTED / name
    if update:
        expected_path.parent.mkdir(parents=True, exist_ok=True)
        expected_path.write_text(actual, encoding="utf-8")
        return
    expected = expected_path.read_text(encoding="utf-8")
    if actual != expected:
        diff = "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                            f"expected/rules/{name}", f"generated/{name}"))
        failures.append(f"golden: {name} differs from the expected file:\n{diff}")


def test_golden(work: Path, update: bool) -> None:
    schema = scratch_schema(work, "golden", HEAD + COLUMNS)
    out = work / "golden-out"
    if not generate_all(schema, out):
        return
    names = ["TestRuleColumns.h", "TestRuleColumns.cpp"]
    for name in names:
        compare((out / "rules" / name).read_text(encoding="utf-8"), name, update)
    listed = run(str(RULEGEN), "--schema", str(schema), "--list")
    check(listed.stdout.split() == names, f"golden: --list gives {listed.stdout.split()}")


def test_growth(work: Path) -> None:
    before, after = work / "before-out", work / "after-out"
    grown = HEAD.replace("webcolumn   Notes\n", "webcolumn   Notes\n" + ADDED_WEB) + ADDED_ENTRY
    if not (generate_all(scratch_schema(work, "before", HEAD + COLUMNS), before)
            and generate_all(scratch_schema(work, "after", grown + COLUMNS + ADDED_COLUMN), after)):
        return

    def text(out: Path, name: str) -> str:
        # The web copy's properties are the tail of the table's model source.
        name, _, tail_from = name.partition("@")
        whole = (out / name).read_text(encoding="utf-8")
        return whole[whole.index(tail_from):] if tail_from else whole

    # Each generated file, and what it holds of the new column once it is added.
    cases = [
        ("cemetery.sql", "PHONE VX4_ALPHA10"),
        ("cpp/CemtestRulesModels.h", "GetPhone()"),
        ("cpp/CemtestRulesModels.cpp", '"PHONE", "Phone"'),
        ("cpp/CemtestRulesModels.cpp@CemtestRulesWebProperties() {", 'rtl::Prop("Phone"'),
        ("rules/TestRuleColumns.h", "std::string GetPhoneStr() const;"),
        ("rules/TestRuleColumns.cpp", "SetPhone(zin::EmptyToNA(value));"),
        ("rules/TestRuleColumns.cpp", 'rtl::Prop("PhoneStr", &C::GetPhoneStr, &C::SetPhoneStr'),
    ]
    for name, fragment in cases:
        check(fragment not in text(before, name), f"growth: {name} holds {fragment!r} before")
        check(fragment in text(after, name), f"growth: {name} lacks {fragment!r} after")


# Each broken rules section (in place of the scratch table's) and the message
# its refusal must carry, with the line it names.
ERROR_CASES = [
    ("unknown column", "  Missing\n", "cemtest_rules.table:7: Missing is not a column"),
    ("unknown decoration", "  X=Notes:shout\n", "cemtest_rules.table:7: unknown decoration 'shout'"),
    ("decoration of another kind", "  X=Start:na-empty\n",
     "cemtest_rules.table:7: the decoration na-empty does not fit the date column START"),
    ("plain column renamed", "  Other=Notes\n",
     "cemtest_rules.table:7: Other publishes NOTES under another name"),
    ("entry hides an accessor", "  Notes=Code:str\n",
     "cemtest_rules.table:7: Notes would hide the row model's own GetNotes/SetNotes"),
    ("unknown modifier", "  X=Notes:na-empty,loud\n", "cemtest_rules.table:7: unknown modifier 'loud'"),
    ("published twice", "  Code\n  Code\n", "cemtest_rules.table:6: TTestRule publishes Code twice"),
    ("empty logic line", "  logic\n", "cemtest_rules.table:7: a logic line names"),
]


def test_errors(work: Path) -> None:
    head = HEAD[:HEAD.index("rules TTestRule\n")] + "rules TTestRule\n"
    for name, entries, message in ERROR_CASES:
        schema = scratch_schema(work, "errors-" + name.replace(" ", "-"), head + entries + COLUMNS)
        result = run(str(RULEGEN), "--schema", str(schema), "--out", str(work / "errors-out"))
        check(result.returncode == 1, f"errors: {name}: exit {result.returncode}, expected 1")
        check(message in result.stderr,
              f"errors: {name}: expected {message!r} in the message, got:\n{result.stderr}")
    check(not (work / "errors-out").exists(), "errors: files were written despite the errors")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="rulegen-test-") as temporary:
        work = Path(temporary)
        test_golden(work, args.update)
        test_growth(work)
        test_errors(work)
    for failure in failures:
        print(f"FAILED {failure}\n", file=sys.stderr)
    if not failures:
        print("rulegen: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
