"""`@twin`: the engagement's counterpart of a methodology object."""

from dataclasses import replace

from statements import Statement
from tables import ENGAGEMENT
from tokens import SchemaError, generated, words_of
from views import plain_view_name

ENGAGEMENTS = "AUDIT_AUDITS"


def split_twins(statements):
    """Resolves `{method: ...}` and `{audit: ...}`. Returns all statements and, by twin name, the original's name."""
    names = {}
    for statement in statements:
        if statement.declared("TWIN") is not None:
            names[statement.name] = _twin_name(statement)
            original, twin = _variant(statement, "{METHOD:", {}), _variant(statement, "{AUDIT:", names)
            if statement.declared("VIEW") is not None:
                names[plain_view_name(original)] = plain_view_name(twin)
    result = []
    for statement in statements:
        result.append(_variant(statement, "{METHOD:", {}))
        if statement.declared("TWIN") is not None:
            result.append(_variant(statement, "{AUDIT:", names))
    return result, {twin: original for original, twin in names.items()}


def scope_to_engagement(table, original, twin_names):
    """Gives a twin table its engagement column and makes that part of its keys and of its references to twins."""
    arguments = words_of(table.statement.declared("TWIN"))
    replaced = arguments[-1] if "REPLACING" in arguments else None
    if replaced and table.columns.pop(replaced, None) is None:
        raise SchemaError(table.place, f"{original.name} has no column {replaced}")

    # The engagement leads every key, so that the rows of one engagement, and the references to them, lie together in
    # each index rather than spread among the same rows of every other engagement.
    def scoped(columns):
        return columns and [ENGAGEMENT] + [name for name in columns if name not in (replaced, ENGAGEMENT)]

    table.primary_key = scoped(table.primary_key)
    table.unique_keys = [scoped(key) for key in table.unique_keys]
    table.indexes = [scoped(index) for index in table.indexes]
    table.references = [
        replace(reference, columns=scoped(reference.columns), target_columns=scoped(reference.target_columns))
        if reference.target in twin_names else reference
        for reference in table.references if reference.columns != [replaced]
    ]
    table.extend(generated(f"{ENGAGEMENT} DOM_ID not null references {ENGAGEMENTS} on delete cascade", table.place))
    if table.generator and not table.statement.declared("KEY"):
        table.generator = original.generator
    # A copy's keys are its methodology's: the generator is caught up past the methodology's own keys alone.
    table.twin_of_catch_up = original.catch_up
    table.catch_up = False


def _twin_name(statement):
    arguments = words_of(statement.declared("TWIN"))
    if arguments and arguments[0] != "REPLACING":
        return arguments[0]
    if statement.name.startswith("VIEW_"):
        return "VIEW_AS_" + statement.name.removeprefix("VIEW_")
    return "AS_" + statement.name


def _variant(statement, side, names):
    declarations = [(name, _choose(arguments, side, names if name == "WRITES" else {}))
                    for name, arguments in statement.declarations]
    return Statement(statement.kind, _choose(statement.tokens, side, names), statement.name_index, declarations)


def _choose(tokens, side, names):
    """Keeps the passages of one side as they stand, drops the other's, and renames the objects outside both."""
    result, passage = [], None
    for token in tokens:
        if token.word.startswith("{"):
            if passage or token.word not in ("{METHOD:", "{AUDIT:"):
                raise SchemaError(token.place, "a passage is '{method: ...}' or '{audit: ...}', and holds no other")
            passage = token
        elif token.word == "}":
            passage = None
        elif passage is None:
            result.append(token.spelled(names[token.word]) if token.word in names else token)
        elif passage.word == side:
            result.append(token)
    if passage:
        raise SchemaError(passage.place, "the passage has no '}'")
    return result
