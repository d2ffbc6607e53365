#!/usr/bin/env python3
"""Golden and consistency tests of tools/tablenamegen.py.

  golden     the fixture schema (a cached table, a keyless cached table and a
             view) generates the header under tests/tools/expected/tablenames,
             and --list names it
  events     over the cemetery schema, the event constants are exactly the
             events the DDL's triggers post: code that registers for a table's
             event by its constant hears the trigger, and a view has none

Usage: tablenamegen_test.py [--update]
  --update   rewrites the expected file from the generator's current output
"""

from __future__ import annotations

import argparse
import difflib
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
TABLENAMEGEN = ROOT / "tools" / "tablenamegen.py"
SCHEMAGEN = ROOT / "tools" / "schemagen.py"
FIXTURE = HERE / "schema"
EXPECTED = HERE / "expected" / "tablenames"
HEADER = "cem/ddl/CEMTableNames.h"

failures: list[str] = []


def check(condition: bool, message: str) -> None:
    if not condition:
        failures.append(message)


def run(*args: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, *args], capture_output=True, text=True)


def constants(header: str, namespace: str) -> dict[str, str]:
    block = re.search(r"namespace " + re.escape(namespace) + r" \{\n(.*?)\n\}", header, re.S)
    if block is None:
        return {}
    return dict(re.findall(r'inline constexpr char (k\w+)\[\] = "([^"]*)";', block.group(1)))


def test_golden(work: Path, update: bool) -> None:
    out = work / "golden"
    generated = run(str(TABLENAMEGEN), "--schema", str(FIXTURE), "--out", str(out))
    check(generated.returncode == 0, f"golden: tablenamegen failed:\n{generated.stderr}")
    if generated.returncode != 0:
        return
    actual = (out / HEADER).read_text(encoding="utf-8")
    expected_path = EXPECTED / "CEMTableNames.h"
    if update:
        expected_path.parent.mkdir(parents=True, exist_ok=True)
        expected_path.write_text(actual, encoding="utf-8")
    else:
        expected = expected_path.read_text(encoding="utf-8")
        if actual != expected:
            diff = "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                                "expected/tablenames/CEMTableNames.h", HEADER))
            failures.append(f"golden: the header differs from the expected file:\n{diff}")
    listed = run(str(TABLENAMEGEN), "--schema", str(FIXTURE), "--list")
    check(listed.stdout.split() == [HEADER], f"golden: --list gives {listed.stdout.split()}")


def test_events(work: Path) -> None:
    schema = ROOT / "schema"
    out = work / "events"
    ddl = work / "cemetery.sql"
    names = run(str(TABLENAMEGEN), "--schema", str(schema), "--out", str(out))
    script = run(str(SCHEMAGEN), "--schema", str(schema), "--ddl", str(ddl))
    check(names.returncode == 0, f"events: tablenamegen failed:\n{names.stderr}")
    check(script.returncode == 0, f"events: schemagen failed:\n{script.stderr}")
    if names.returncode != 0 or script.returncode != 0:
        return
    header = (out / HEADER).read_text(encoding="utf-8")
    tables = constants(header, "cem::table_names")
    events = constants(header, "cem::table_events")
    check(bool(events), "events: the header has no event constants")
    # Each cached table's event trigger: "create trigger <T>_EV for <T>" up to
    # its post_event line; hand-written triggers post events of their own.
    triggers = re.findall(r"create trigger (\w+)_EV for (\w+)\n(?:(?!end\^).)*?post_event '([^']+)';",
                          ddl.read_text(encoding="utf-8"), re.S)
    posted = {event for _, _, event in triggers}
    check(all(trigger == table for trigger, table, _ in triggers), f"events: {triggers}")
    check(set(events.values()) == posted,
          f"events: constants without a trigger {sorted(set(events.values()) - posted)}, "
          f"triggers without a constant {sorted(posted - set(events.values()))}")
    for name, event in events.items():
        check(tables.get(name, "").lower() == event,
              f"events: {name} is '{event}', its table '{tables.get(name)}'")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--update", action="store_true", help="rewrite the expected file")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        test_golden(work, args.update)
        test_events(work)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
