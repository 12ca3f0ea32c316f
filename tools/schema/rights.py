"""Permission codes, the `@rights` of objects, and the grants that objects need on each other."""

import re
from collections import defaultdict
from typing import NamedTuple

from tokens import SchemaError, generated, name_list, text_of, words_of

_RELATION_TYPES = {"table": "T", "view": "V", "procedure": "P"}
_GRANTEES_PER_STATEMENT = 200
_RIGHTS = re.compile(
    r"none | all(?:\ (?P<all>read|write))? | (?P<code>\w+)(?P<read>\ read)?(?P<public>,\ all\ read)?", re.VERBOSE)


class Permission(NamedTuple):
    code: str
    levels: list  # of "N", "R", "W"
    available_in: int  # 1 in this program, 3 also in the web client


class Relation(NamedTuple):
    """A row of ACL_REL."""

    name: str
    type: str
    code: str
    default: str
    writes: bool


def permissions(schema):
    """From `create permission Code (N, R, W) [desktop]`."""
    result = []
    for statement in schema.of_kind("permission"):
        levels, end = name_list(statement.tokens, statement.name_index + 1)
        tail = words_of(statement.tokens[end:])
        if not set(levels) <= set("NRW") or tail not in ([], ["DESKTOP"]):
            raise SchemaError(statement.place, "the form is: create permission Code (N, R, W) [desktop]")
        result.append(Permission(statement.tokens[statement.name_index].text, levels, 1 if tail else 3))
    return result


def relations(schema):
    codes = {permission.code: permission for permission in permissions(schema)}
    writers = _writing_routines(schema)
    result = []
    for statement in schema.of_kind(*_RELATION_TYPES):
        rights = _declared_rights(statement)
        code = rights["code"] or ""
        if code and code not in codes:
            raise SchemaError(statement.place, f"there is no permission code '{code}'")
        if code:
            default = "R" if rights["public"] else min(codes[code].levels, key="NRW".index)
            writes = not rights["read"] and (statement.kind != "procedure" or statement.name in writers)
        else:
            writes = rights["all"] == "write"
            default = "N" if rights[0] == "none" else "W" if writes else "R"
        result.append(Relation(statement.name, _RELATION_TYPES[statement.kind], code, default, writes))
    return result


def grants(schema):
    """Lets code reach what it names whoever runs it, and everybody use generators and exceptions."""
    users = defaultdict(list)
    for statement in schema.of_kind("view", "procedure", "function", "trigger"):
        for name in schema.objects_named_in(statement):
            users[name].append(f"{statement.kind} {statement.name}")
    for function in schema.of_kind("function"):
        if _declared_rights(function)[0] not in ("all", "none"):
            raise SchemaError(function.place, "a function's rights are 'all' or 'none'")
        if _declared_rights(function)[0] == "all":
            users[function.name].append("public")
    for name, grantees in users.items():
        target = schema.objects[name]
        privilege = "all on" if target.kind in ("table", "view") else f"execute on {target.kind}"
        for start in range(0, len(grantees), _GRANTEES_PER_STATEMENT):
            batch = ", ".join(grantees[start:start + _GRANTEES_PER_STATEMENT])
            yield generated(f"grant {privilege} {name} to {batch}", target.place)
    for statement in schema.of_kind("exception"):
        yield generated(f"grant usage on exception {statement.name} to public", statement.place)
    yield from _generator_grants(schema)


def catch_up_permission(table):
    """The permission whose holders at write may catch the table's generator up past its stored keys (`@catch_up`):
    the one that lets them write the table. Empty for a table without the declaration."""
    if not table.catch_up:
        return ""
    rights = _declared_rights(table.statement)
    if not rights["code"] or rights["read"]:
        raise SchemaError(table.place, f"{table.name} is caught up for who may write it, and its @rights name no code"
                                       " that writes it")
    return rights["code"]


def _generator_grants(schema):
    """A generator is used by the code that names it, and by the procedures that draw from generators named at run
    time (`@generators any`), such as the function through which the program draws a new row's key. No login holds it: with
    it, any login could set a generator back or forward by a step of its choosing, so that every colleague's next rows
    met stored keys, or the generator its end."""
    generators = schema.of_kind("generator")
    known = {generator.name for generator in generators}
    users = defaultdict(list)
    anywhere = []
    for statement in schema.of_kind("view", "procedure", "function", "trigger"):
        grantee = f"{statement.kind} {statement.name}"
        arguments = statement.declared("GENERATORS") if statement.kind in ("procedure", "function") else None
        if arguments is not None:
            if words_of(arguments) != ["ANY"]:
                raise SchemaError(statement.place, "the form is: @generators any")
            anywhere.append(grantee)
            continue
        for word in dict.fromkeys(token.word for token in statement.after_name):
            if word in known:
                users[word].append(grantee)
    for generator in generators:
        grantees = users[generator.name] + anywhere
        for start in range(0, len(grantees), _GRANTEES_PER_STATEMENT):
            batch = ", ".join(grantees[start:start + _GRANTEES_PER_STATEMENT])
            yield generated(f"grant usage on generator {generator.name} to {batch}", generator.place)


def _declared_rights(statement):
    arguments = statement.declared("RIGHTS")
    if arguments is None:
        raise SchemaError(statement.place, f"{statement.name} has no @rights")
    rights = _RIGHTS.fullmatch(" ".join(text_of(arguments).split()))
    if not rights:
        raise SchemaError(statement.place, "the form is: @rights none | all [read|write] | Code [read][, all read]")
    return rights


def _writing_routines(schema):
    """The procedures and functions that change stored data, themselves or through others."""
    routines = schema.of_kind("procedure", "function")
    stored = {view.name for view in schema.of_kind("view")}
    stored |= {table.name for table in schema.tables.values() if not table.temporary}

    def writes_itself(routine):
        words = ["", ""] + words_of(routine.tokens)
        return any((first, second) == ("EXECUTE", "STATEMENT")
                   or third in stored and (second in ("INTO", "UPDATE") or (first, second) == ("DELETE", "FROM"))
                   for first, second, third in zip(words, words[1:], words[2:]))

    calls = {routine.name: set(schema.objects_named_in(routine)) for routine in routines}
    writers = {routine.name for routine in routines if writes_itself(routine)}
    while callers := {name for name, called in calls.items() if name not in writers and called & writers}:
        writers |= callers
    return writers
