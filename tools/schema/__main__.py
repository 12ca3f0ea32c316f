"""Builds the empty database, its backup, the update package and the offline copies' schema from SQL sources; see
docs/database.md."""

import argparse
import shutil
import sys
import tempfile
from pathlib import Path

from firebird import Firebird, ToolError, run
from copy_schema import FILE_NAME, PARAMETER, write_copy_schema
from package import write_package
from schema import Schema
from script import creation_script
from tokens import SchemaError


def build(schema, resources, template):
    with tempfile.TemporaryDirectory(prefix="quenley-schema-") as name:
        work = Path(name)
        database, backup, package = work / "Quenley.fdb", work / "Quenley.fbk", work / "package"
        copy_schema = work / FILE_NAME
        # A new offline copy is made from this database, and so is as this build makes it.
        script = creation_script(schema, {PARAMETER: write_copy_schema(schema, copy_schema)})
        firebird = Firebird(work)
        firebird.create(database, script)
        _publish(database, template)
        firebird.set_forced_writes(database, True)
        firebird.back_up(database, backup)
        write_package(schema, package)
        for resource, files in (("new_database_fdb", [database]), ("new_database_fbk", [backup]),
                                ("vupdate_database", sorted(package.iterdir()))):
            archive = work / f"{resource}.7z"
            run("7zz", "a", "-mx=1", archive, *files)
            _publish(archive, resources / archive.name)
        _publish(copy_schema, resources / FILE_NAME)


def _publish(source, target):
    """Replaces the target in one step, as a running test may be reading it."""
    target.parent.mkdir(parents=True, exist_ok=True)
    pending = target.with_name(target.name + ".new")
    shutil.copyfile(source, pending)
    pending.replace(target)


def main():
    parser = argparse.ArgumentParser(prog="schema", description=__doc__)
    parser.add_argument("sources", type=Path, help="the folder of the SQL sources")
    parser.add_argument("version", help="the version that the database gets")
    parser.add_argument("resources", type=Path, help="the folder that takes the three archives")
    parser.add_argument("template", type=Path, help="the unpacked database for tests to copy, with forced writes off")
    arguments = parser.parse_args()
    try:
        build(Schema(arguments.sources, arguments.version), arguments.resources, arguments.template)
    except (SchemaError, ToolError) as error:
        sys.exit(str(error))


main()
