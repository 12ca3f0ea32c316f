"""Firebird's own tools, run on the embedded engine so that no server and no password is needed."""

import bisect
import os
import re
import shutil
import subprocess

from tokens import lines_of

PAGE_SIZE = 16384
_REPORTED_ERRORS = 8
_FAILURE = re.compile(r"Statement failed[^\n]*\n(.*?)\n(After|At) line (\d+) in file", re.DOTALL)
_POSITION = re.compile(r"(?:\n-At| -|,? at) line (\d+), column \d+\.?")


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

    def create(self, database, script):
        """Runs the token lists of `script` in a new database, which is left with forced writes off."""
        run(self._isql, "-quiet", "-bail", env=self._environment, cwd=database.parent,
            input=f"create database '{database.name}' page_size {PAGE_SIZE} default character set UTF8;")
        self.set_forced_writes(database, False)
        lines, starts = [("set term ^^;", None)], []
        for statement in script:
            starts.append(len(lines))
            lines += lines_of(statement) + [("^^", statement[-1].place)]
        path = self._folder / "schema.sql"
        path.write_text("".join(line + "\n" for line, _ in lines) + "commit^^\n", encoding="utf-8")
        result = subprocess.run([self._isql, "-quiet", "-charset", "UTF8", "-input", path, database],
                                env=self._environment, capture_output=True, text=True, errors="replace")
        if result.returncode != 0:
            errors = [_located(failure, lines, starts) for failure in _FAILURE.findall(result.stderr)]
            raise ToolError("\n".join(errors[:_REPORTED_ERRORS]) or result.stderr)

    def set_forced_writes(self, database, forced):
        run("gfix", "-write", "sync" if forced else "async", database, env=self._environment)

    def back_up(self, database, backup):
        run("gbak", "-backup", "-garbage_collect", database, backup, env=self._environment)


def _located(failure, lines, starts):
    """Turns a position in the script into one in the sources."""
    message, relation, line = failure
    index = int(line) - (relation == "At")
    start = starts[max(bisect.bisect_right(starts, index) - 1, 0)]
    position = _POSITION.search(message)
    place = lines[min(start + int(position[1]) - 1, len(lines) - 1) if position else start][1]
    details = [part.lstrip("-") for part in _POSITION.sub("", message).splitlines()]
    noise = ("unsuccessful metadata update", "Dynamic SQL Error", "SQL error code")
    return f"{place}: error: " + ": ".join(part for part in details if not part.startswith(noise))
