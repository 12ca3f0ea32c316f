"""The schema that brings an offline copy's database, made by an earlier program, up to this one.

An offline copy stays on a laptop while the program is updated under it. The program runs this script on the copy
when it opens it, in one transaction (`TOfflineCopySchema` in src/core/updates): what the copy lacks of the stored
objects (domains, exceptions, generators, tables, columns, keys and indexes) is added, and every view, procedure,
function and trigger is made again as this build defines it, with the grants that code needs and the catalogue rows
in which the database describes itself. Nothing is dropped: the copy's rows stay as they are.

Each entry starts with a line `--@ <kind> <names>`; entries of a kind that names an object run only where the copy
lacks that object, `widen` only where the copy's column is a narrower integer, `code` and `rows` always. The line `--@ digest <hex>` comes first: the copy records it, and a copy
that recorded this digest is as this build makes it.
"""

import hashlib

import rights
from script import _catalogue_rows, _views_and_routines, _without_default
from tokens import generated, lines_of, text_of

FILE_NAME = "offline_copy_schema.sql"
PARAMETER = "OFFLINE_SCHEMA_BUILD"

# The tables whose rows describe the database, by the columns that name a row.
_CATALOGUE_KEYS = {"CORE_OFFLINE_TRIGGERS": "TRIGGER_NAME", "CORE_TABLE_GENERATORS": "TABLE_NAME",
                   "ACL": "ACL_SHIF", "ACL_REL": "ACL_REL"}


def copy_schema_entries(schema):
    """(kind, names, statement text), in an order in which each can refer to what comes before it."""
    entries = []
    for domain in schema.of_kind("domain"):
        entries.append(("domain", [domain.name], _without_default(domain.tokens)))
    for statement in schema.of_kind("exception", "generator"):
        entries.append((statement.kind, [statement.name], statement.tokens))
    tables = list(schema.tables.values())
    computed = []
    for table in tables:
        entries.append(("table", [table.name], table.creation()))
        for column in table.columns.values():
            addition = generated(f"alter table {table.name} add {column.name} ", column.place) + column.definition
            # A computed column may name a routine, which comes later.
            (computed if column.computed else entries).append(("column", [table.name, column.name], addition))
    domains = {domain.name: [token.word for token in domain.after_name] for domain in schema.of_kind("domain")}
    for table in tables:
        for column in table.columns.values():
            if not column.computed and _is_bigint(domains, column):
                widening = generated(f"alter table {table.name} alter column {column.name} type ", column.place)
                entries.append(("widen", [table.name, column.name], widening + column.definition[:1]))
    for table in tables:
        for link in table.links():
            words = text_of(link).upper().split()
            if words[0] == "ALTER":  # alter table T add constraint NAME foreign key ...
                entries.append(("constraint", [words[5]], link))
            else:  # create index NAME on T ...
                entries.append(("index", [words[2]], link))
    for index in schema.of_kind("index"):
        entries.append(("index", [index.name], index.tokens))
    for tokens in _views_and_routines(schema):
        entries.append(("code", [], _created_or_altered(tokens)))
    entries += computed
    for trigger in schema.of_kind("trigger"):
        entries.append(("code", [], _created_or_altered(trigger.tokens)))
    for grant in rights.grants(schema):
        entries.append(("code", [], grant))
    for row in _catalogue_rows(schema):
        words = text_of(row).split()
        if words[2].upper() in _CATALOGUE_KEYS:
            entries.append(("rows", [], _update_or_insert(row, _CATALOGUE_KEYS[words[2].upper()])))
    return entries


def _is_bigint(domains, column):
    """Whether the column holds a bigint, itself or through its domain: a copy whose column is a narrower integer, as
    an earlier build declared it, has it widened (`widen`), for a key that the server draws outgrows it."""
    word = column.definition[0].word
    if word in domains:
        words = [w for w in domains[word] if w != "AS"]
        word = words[0] if words else ""
    return word == "BIGINT"


def write_copy_schema(schema, path):
    body = "".join(f"--@ {kind} {' '.join(names)}".rstrip() + "\n" + _text(tokens) + "\n^^\n"
                   for kind, names, tokens in copy_schema_entries(schema))
    digest = hashlib.blake2b(body.encode("utf-8"), digest_size=20).hexdigest()
    path.write_text(f"--@ digest {digest}\n^^\n" + body, encoding="utf-8")
    return digest


def _text(tokens):
    """The statement with its lines, so that a string that spans them stays as it is."""
    return "\n".join(line for line, _ in lines_of(tokens)).strip()


def _created_or_altered(tokens):
    first = tokens[0]
    if first.word == "CREATE":
        return [first.spelled("create or alter"), *tokens[1:]]
    return tokens


def _update_or_insert(row, key):
    first, *rest = row
    return [first.spelled("update or insert"), *rest] + generated(f" matching ({key})", row[-1].place)
