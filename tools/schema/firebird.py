"""Firebird's own tools, run on the embedded engine so that no server and no password is needed."""

import bisect
import os
import re
import shutil
import subprocess
from typing import NamedTuple

from tokens import lines_of

PAGE_SIZE = 16384
_REPORTED_ERRORS = 8
_FAILURE = re.compile(r"Statement failed[^\n]*\n(.*?)\n(After|At) line (\d+) in file", re.DOTALL)
_POSITION = re.compile(r"(?:\n-At| -|,? at) line (\d+), column \d+\.?")
_NOISE = ("unsuccessful metadata update", "Dynamic SQL Error", "SQL error code")


class ToolError(Exception):
    pass


def run(*command, **options):
    result = subprocess.run([str(part) for part in command], capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise ToolError(f"{command[0]} failed:\n{result.stdout}{result.stderr}")


class Firebird:
    def __init__(self, folder):
        """The folder takes the scripts and the lock files, which an ordinary user cannot put in the system's."""
        self._folder = folder
        self._environment = os.environ | {"FIREBIRD_LOCK": str(folder), "ISC_USER": "SYSDBA"}
        self._isql = shutil.which("isql-fb") or "isql"

    def create(self, database, batches):
        """Runs the batches of token lists in a new database, which is left with forced writes off."""
        script = _Script(batches)
        failures = self._run(database, script)
        if failures and (index := script.batch_committed_at(failures[0].line)) is not None:
            # Only committing its statements one by one can tell which of them is at fault.
            script = _Script(batches[:index] + [[statement] for statement in batches[index]])
            failures = self._run(database, script) or [failures[0]._replace(line=len(script.lines) - 1)]
        if failures:
            raise ToolError("\n".join(script.describe(failure) for failure in failures[:_REPORTED_ERRORS]))

    def set_forced_writes(self, database, forced):
        run("gfix", "-write", "sync" if forced else "async", database, env=self._environment)

    def back_up(self, database, backup):
        run("gbak", "-backup", "-garbage_collect", database, backup, env=self._environment)

    def _run(self, database, script):
        database.unlink(missing_ok=True)
        run(self._isql, "-quiet", "-bail", env=self._environment, cwd=database.parent,
            input=f"create database '{database.name}' page_size {PAGE_SIZE} default character set UTF8;")
        self.set_forced_writes(database, False)
        path = self._folder / "schema.sql"
        path.write_text("".join(line + "\n" for line, _ in script.lines), encoding="utf-8")
        result = subprocess.run([self._isql, "-quiet", "-noautocommit", "-charset", "UTF8", "-input", path, database],
                                env=self._environment, capture_output=True, text=True, errors="replace")
        failures = [_Failure(message, int(line) - (relation == "At"))
                    for message, relation, line in _FAILURE.findall(result.stderr)]
        if result.returncode != 0 and not failures:
            raise ToolError(result.stderr)
        return failures


class _Failure(NamedTuple):
    message: str
    line: int  # of the script, from 0


class _Script:
    """The text for isql, with the place in the sources of each of its lines."""

    def __init__(self, batches):
        self.lines = [("set term ^^;", None)]
        self._starts = []
        self._commits = {}
        for index, batch in enumerate(batches):
            for statement in batch:
                self._add(lines_of(statement) + [("^^", statement[-1].place)])
            if len(batch) > 1:
                self._commits[len(self.lines)] = index
            if batch:
                self._add([("commit^^", batch[-1][0].place)])
                self._add([("rollback^^", batch[-1][0].place)])  # of what a failed commit has left pending

    def batch_committed_at(self, line):
        """The index of the batch of several statements that this line commits, if it commits one."""
        return self._commits.get(line)

    def describe(self, failure):
        start = self._starts[max(bisect.bisect_right(self._starts, failure.line) - 1, 0)]
        position = _POSITION.search(failure.message)
        place = self.lines[min(start + int(position[1]) - 1, len(self.lines) - 1) if position else start][1]
        details = [part.lstrip("-") for part in _POSITION.sub("", failure.message).splitlines()]
        details = [part for part in details if not part.startswith(_NOISE)]
        return f"{place}: error: " + ": ".join([place.subject] * bool(place.subject) + details)

    def _add(self, lines):
        self._starts.append(len(self.lines))
        self.lines += lines
