"""`@view` and `@writes`: views that pass their changes on to a table."""

from statements import derived_name, generate
from tables import STAMP_COLUMNS
from tokens import SchemaError, find, generated, name_list, split_at_commas, words_of

# Hand-written checks on the view stand at lower positions, follow-up writes at higher ones.
WRITE_POSITION = 100


def plain_view_name(table_statement):
    arguments = table_statement.declared("VIEW")
    return arguments[0].word if arguments else "VIEW_" + table_statement.name


def plain_view(table):
    """The view that shows the table one to one and has its rights."""
    name = plain_view_name(table.statement)
    view = generate(f"create view {name} as select {', '.join(table.columns)} from {table.name}", table.place)
    view.declarations = [("WRITES", generated(table.name, table.place)), ("RIGHTS", table.statement.declared("RIGHTS"))]
    return view


def write_trigger(view, tables):
    arguments = words_of(view.declared("WRITES"))
    if len(arguments) != 1 or arguments[0] not in tables:
        raise SchemaError(view.place, "@writes takes the name of a table")
    table = tables[arguments[0]]
    shown = _shown_columns(view, table)
    if not table.primary_key or not set(table.primary_key) <= set(shown):
        raise SchemaError(view.place, f"{view.name} must show the primary key of {table.name}")
    stored = [column.name for column in table.data_columns() if column.name in shown]
    # What the table's triggers and computed columns made of the row is what RETURNING on the view reports.
    reported = [name for name in shown if not table.is_blob(table.columns[name]) and name not in STAMP_COLUMNS]
    returning = f"returning {', '.join(reported)} into {', '.join('new.' + shown[name] for name in reported)}"
    row = " and ".join(f"{name} = old.{shown[name]}" for name in table.primary_key)
    return generate(
        f"""create trigger {derived_name("", view.name, "_WRITE")} for {view.name}
            before insert or update or delete position {WRITE_POSITION} as
            begin
                if (inserting) then
                    insert into {table.name} ({", ".join(stored)})
                    values ({", ".join("new." + shown[name] for name in stored)}) {returning};
                else if (updating) then
                    update {table.name} set {", ".join(_assignment(table, name, shown[name]) for name in stored)}
                    where {row} {returning};
                else
                    delete from {table.name} where {row};
            end""", view.place)


def _assignment(table, column, shown):
    """A column that the update left as it read it keeps what is stored when the row is written: another user may have
    committed a change of it in between, which the value read would put back. A blob that the update left alone is the
    one read, which compares at once; one given is compared by its length first, then by its content, which also tells
    a text that differs only by trailing blanks."""
    changed = f"new.{shown} is distinct from old.{shown}"
    if table.is_blob(table.columns[column]):
        changed = f"octet_length(new.{shown}) is distinct from octet_length(old.{shown}) or {changed}"
    return f"{column} = iif({changed}, new.{shown}, {column})"


def _shown_columns(view, table):
    """By column of the table, the view's column for it: the one that selects it, else the one of the same name."""
    tokens = view.after_name
    select = tokens[find(tokens, "SELECT") + 1:]
    items = [words_of(item) for item in split_at_commas(select[:find(select, "FROM")])]
    qualifiers = {table.name, *_aliases(words_of(select), table.name)}
    selected, named = {}, {}
    for item, listed in zip(items, name_list(tokens, 0)[0] if tokens[0].word == "(" else [None] * len(items)):
        name = listed or item[-1]
        own = item[2:] if item[0] in qualifiers and item[1:2] == ["."] else item
        if own == ["*"]:
            selected |= {column: column for column in table.columns}
        elif own[0] in table.columns and own[1:] in ([], [name], ["AS", name]):
            selected.setdefault(own[0], name)
        elif name in table.columns:
            named[name] = name
    return named | selected


def _aliases(words, table_name):
    for index, word in enumerate(words[:-1]):
        if word == table_name:
            yield words[index + 2 if words[index + 1] == "AS" else index + 1]
