"""The statements that create the database, in an order in which any object may refer to any other."""

import os
import time

import rights
from statements import in_dependency_order
from tokens import find, generated, words_of
from triggers import stamp_trigger_names

_DERIVING_TRIGGER, _STAMP_TRIGGER = 0, 1


def creation_script(schema, parameters=None):
    """Batches of token lists, each batch to be committed as one.

    At each commit the server compiles all triggers of the tables touched, those behind their references included.
    Committing references and triggers one by one would therefore take minutes.
    """
    def singly(statements):
        return [[statement] for statement in statements]

    tables = schema.tables.values()
    return [
        *singly(_without_default(domain.tokens) for domain in schema.of_kind("domain")),
        *singly(statement.tokens for statement in schema.of_kind("exception", "generator")),
        *singly(table.creation() for table in tables),
        [link for table in tables for link in table.links()],
        *singly(index.tokens for index in schema.of_kind("index")),
        *singly(_views_and_routines(schema)),
        [trigger.tokens for trigger in schema.of_kind("trigger")],
        list(rights.grants(schema)),
        list(_catalogue_rows(schema, parameters or {})) + _seed_rows(schema),
    ]


def _without_default(domain):
    """The tables' triggers apply it. A view would put the domain's default in place of the column's own."""
    start = find(domain, "DEFAULT")
    return domain[:start] + domain[start + find(domain[start:], "NOT", "CHECK", "COLLATE"):]


def _views_and_routines(schema):
    """Each after what it uses. Where routines use each other in a circle, one is first created without its body."""
    code = {statement.name: statement for statement in schema.of_kind("view", "procedure", "function")}
    uses = {name: [used for used in schema.objects_named_in(code[name]) if used in code] for name in code}
    created = set()
    for name in in_dependency_order(code, uses.get):
        for used in uses[name]:
            if used not in created and code[used].kind != "view":
                created.add(used)
                yield _header(code[used])
        first, *rest = code[name].tokens
        yield [first.spelled("alter") if name in created else first, *rest]
        created.add(name)


def _header(routine):
    """The routine with an empty body, for its callers to be compiled against."""
    if routine.kind == "function":
        body = "return null;"
    else:
        body = "suspend;" if "SUSPEND" in words_of(routine.tokens) else ""
    header = routine.tokens[:find(routine.tokens, "AS")]
    return header + generated(f" as begin {body} end", header[-1].place)


def _seed_rows(schema):
    """Inserts follow those into the tables they refer to; blocks and procedure calls come last."""
    order = in_dependency_order(schema.tables, lambda name: [link.target for link in schema.tables[name].references])
    rank = {name: position for position, name in enumerate(order)}
    return [rows.tokens for rows in sorted(schema.of_kind("rows"), key=lambda rows: rank.get(rows.name, len(rank)))]


def _catalogue_rows(schema, parameters=None):
    """The rows in which the database describes itself, with the further system parameters given."""
    def insert(table, columns, *values):
        literals = ", ".join(map(_literal, values))
        return generated(f"insert into {table} ({columns}) values ({literals})", schema.tables[table].place)

    yield insert("CORE_PARAMETERS", "PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE",
                 "SYSTEM", "DB_VERSION", "Quenley version", schema.version)
    # A new database is a copy of this one: it came to its version on the day it was made, as the program records
    # the day of every later update.
    yield insert("CORE_PARAMETERS", "PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE",
                 "SYSTEM", "DB_UPDATED", "DB Update date", _made_on())
    for parameter, value in (parameters or {}).items():
        yield insert("CORE_PARAMETERS", "PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE",
                     "SYSTEM", parameter, parameter.replace("_", " ").capitalize(), value)
    for permission in rights.permissions(schema):
        yield insert("ACL", "ACL_SHIF, ACL_N, ACL_R, ACL_W, AVAILABLE_IN",
                     permission.code, *(level in permission.levels for level in "NRW"), permission.available_in)
    for relation in rights.relations(schema):
        yield insert("ACL_REL", "ACL_REL, REL_TYPE, ACL_SHIF, DEFAULT_SHIF, ACL_RW", *relation)
    switched = [(trigger.name, _DERIVING_TRIGGER)
                for trigger in schema.of_kind("trigger") if trigger.option("OFFLINE", "SUSPENDED")]
    for table in schema.tables.values():
        if table.generator and not table.temporary:
            yield insert("CORE_TABLE_GENERATORS", "TABLE_NAME, GENERATOR_NAME, FIELD_NAME, CATCH_UP_PERMISSION",
                         table.name, table.generator, table.key_column, rights.catch_up_permission(table))
        if table.stamps != "ALWAYS":
            switched += [(name, _STAMP_TRIGGER) for name in stamp_trigger_names(table)]
    for name, kind in switched:
        yield insert("CORE_OFFLINE_TRIGGERS", "TRIGGER_NAME, TRIGGER_TYPE", name, kind)


def _made_on():
    """The day, as the program writes it; a fixed build time is honoured so that builds stay the same."""
    stamp = os.environ.get("SOURCE_DATE_EPOCH")
    return time.strftime("%d.%m.%Y", time.gmtime(int(stamp)) if stamp else time.localtime())


def _literal(value):
    if isinstance(value, str):
        return f"'{value}'" if value else "null"
    return str(int(value))
