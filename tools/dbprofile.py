"""Reads database.def: what a schema folder's generated code and DDL are for.

One schema language describes every database of the system; the folder of a
database says, in an optional database.def, where its generated code goes and
how its DDL and statements are written. A folder without the file is the
cemetery database (schema/), so its generated files stay as they are.

database.def (line oriented; '#' starts a comment; tokens split like a shell
line, so "quoted text" is one token; every line optional):

  title       "TEXT"        the DDL's second comment line
  namespace   NAME          the C++ namespace of the generated classes
  include     DIR           the folder the generated headers are included
                            from (as "DIR/<Stem>Models.h")
  engine      HEADER        the hand-written header that brings the table
                            engine's names into the namespace
  prefix      DOMAINS STORE the stems of the generated domain and validator
                            files (<DOMAINS>Domains.h, <DOMAINS>Validators.h)
                            and of the store's registry and operations
                            (<STORE>StoreTables.h, <STORE>StoreAccessors<N>.cpp,
                            k<STORE>StoreTables ...)
  store       HEADER        the header of the data store class TStorage
  storename   "TEXT"        what the generated comments call the store
  hooks       TYPE HEADER CAST | -
                            the store-hooks interface the row models and
                            finders use (TYPE, declared in HEADER, reached
                            from the engine's hooks by CAST); '-' for the
                            engine's own zin::IStoreHooks
  listhooks   FUNCTION      the hooks of the database's lists and rows made
                            without a store (a function of the namespace
                            giving zin::IStoreHooks&); default: the installed
                            hooks
  statements  checked | plain
                            the default statement style of the tables (a
                            table's own statements line wins): checked traces
                            reads and writes and lets an update of a keyed
                            table write only while the columns it assigns
                            still hold what was read; plain traces nothing
                            and updates by key alone
  script      isql | plain  isql: the DDL is an isql script (SET lines,
                            generated triggers); plain: one statement after
                            the other, no SET lines and no triggers, for the
                            program's own script runner
"""

from __future__ import annotations

import shlex
from dataclasses import dataclass
from pathlib import Path

FILE = "database.def"


@dataclass
class Profile:
    title: str = "The cemetery database: run by isql on a database just created."
    namespace: str = "cem"
    include: str = "cem/ddl"
    engine: str = "cem/ddl/CemTableEngine.h"
    domains_prefix: str = "CEM"
    store_prefix: str = "Cem"
    store: str = "cem/ddl/CEMDao.h"
    storename: str = "cemetery data store"
    hooks_type: str = "ICemStoreHooks"
    hooks_header: str = "cem/ddl/ICemStoreHooks.h"
    hooks_cast: str = "CemStoreHooks"
    list_hooks: str = ""
    statements: str = "checked"
    script: str = "isql"
    source: str = "schema"   # the folder as the generated files name it

    @property
    def finder_hooks(self) -> str:
        """The hooks type the generated finders take."""
        return self.hooks_type or "zin::IStoreHooks"


class ProfileError(Exception):
    """An error in database.def; the message names file and line."""


def read(root: Path, source: str) -> Profile:
    profile = Profile(source=source)
    path = root / FILE
    if not path.is_file():
        return profile
    display = f"{source}/{FILE}"
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            where = f"{display}:{number}"
            lexer = shlex.shlex(line, posix=True)
            lexer.whitespace_split = True
            lexer.commenters = "#"
            try:
                tokens = list(lexer)
            except ValueError as error:
                raise ProfileError(f"{where}: cannot split the line ({error})") from error
            if not tokens:
                continue
            word, args = tokens[0], tokens[1:]
            if word in ("title", "namespace", "include", "engine", "store", "storename") and len(args) == 1:
                setattr(profile, word, args[0])
            elif word == "prefix" and len(args) == 2:
                profile.domains_prefix, profile.store_prefix = args
            elif word == "hooks" and args == ["-"]:
                profile.hooks_type = profile.hooks_header = profile.hooks_cast = ""
            elif word == "hooks" and len(args) == 3:
                profile.hooks_type, profile.hooks_header, profile.hooks_cast = args
            elif word == "listhooks" and len(args) == 1:
                profile.list_hooks = args[0]
            elif word == "statements" and len(args) == 1 and args[0] in ("checked", "plain"):
                profile.statements = args[0]
            elif word == "script" and len(args) == 1 and args[0] in ("isql", "plain"):
                profile.script = args[0]
            else:
                raise ProfileError(f"{where}: unknown or malformed line '{line.strip()}'")
    return profile
