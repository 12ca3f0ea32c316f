"""The triggers that every table gets from its declarations."""

from statements import derived_name, generate

# Hand-written triggers of position 1 and above see the key and the defaults; stamps and log see their work.
FIRST, LAST = 0, 32000


def table_triggers(table, tables):
    yield from _defaults(table)
    yield from _drawn_key(table)
    yield from _stamps(table)
    yield from _change_log(table)
    yield from _clearing(table, tables)


def stamp_trigger_names(table):
    return [] if table.stamps == "NONE" else [derived_name("", table.name, suffix) for suffix in ("_BICL", "_BUCL")]


def _defaults(table):
    steps = [f"if (new.{column.name} is null) then new.{column.name} = {default};"
             for column in table.data_columns() if (default := table.default_of(column))]
    if table.generator:
        key = "new." + table.key_column
        steps.append(f"if (inserting and coalesce({key}, 0) < 1) then {key} = next value for {table.generator};")
    if steps:
        yield generate(f"create trigger {derived_name('', table.name, '_DEFAULTS')} for {table.name}"
                       f" before insert or update position {FIRST} as begin {' '.join(steps)} end", table.place)


# A table whose rows the program writes under keys it drew ahead (`@catch_up`, `@drawn_key`), and its engagement's
# copy, take on a server only a key that their generator has handed out, from all but its administrator. A key ahead of
# the generator would be met by a colleague's next row, whose save would be refused: a client that the next new client
# of the firm meets, or a methodology's row, which is copied with its key into every engagement made from it, whose own
# new sections and papers draw from the same generator, and the next of them would be refused, or take the place of the
# copied paper with whatever it held; a row stored so in an engagement would do the same there. A file of one's own
# keeps the keys that it brings (an offline copy's installation), and so does a copy of a whole engagement, which keeps
# its source's keys.
_GIVEN_KEY_DRAWN = ("if ((inserting or {key} is distinct from {old}) and {key} > gen_id({generator}, 0)"
                    " and rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is not null"
                    " and current_user <> 'SYSDBA' and current_role is distinct from 'RDB$ADMIN'{copied}) then"
                    " exception ERRINCORRECTOPERATION;")
_WHOLE_ENGAGEMENT_PASSES = " and not exists (select 1 from GTT_WHOLE_AUDITS W where W.AUDIT_ID = new.AUDIT_ID)"


def _drawn_key(table):
    """After the table's own checks, so that whoever they refuse is refused alike whatever key he gives."""
    if not (table.catch_up or table.twin_of_catch_up or table.drawn_key):
        return
    key = "new." + table.key_column
    generator = table.generator or table.drawn_key
    check = _GIVEN_KEY_DRAWN.format(key=key, old="old." + table.key_column, generator=generator,
                                    copied=_WHOLE_ENGAGEMENT_PASSES if table.twin_of_catch_up else "")
    yield generate(f"create trigger {derived_name('', table.name, '_DRAWN_KEY')} for {table.name}"
                   f" before insert or update position {LAST - 1} as begin {check} end", table.place)


# A change keeps who made the row and when, whatever it sends, on a server for all but its administrator: a file of
# one's own, an offline copy among them, has no colleague to mislead, and a copy's return writes through the server.
# A procedure that restores a row as it was made names its table in GTT_RESTORED_STAMPS, which no login writes.
_KEEP_CREATED = ("if ((new.CREATEDBY is distinct from old.CREATEDBY or new.CREATEDON is distinct from old.CREATEDON)"
                 " and rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is not null"
                 " and current_user <> 'SYSDBA' and current_role is distinct from 'RDB$ADMIN'"
                 " and not exists (select 1 from GTT_RESTORED_STAMPS where TABLE_NAME = '{table}')) then"
                 " begin new.CREATEDBY = old.CREATEDBY; new.CREATEDON = old.CREATEDON; end")


def _stamps(table):
    for name, event, stamp in zip(stamp_trigger_names(table), ("insert", "update"), ("CREATED", "MODIFIED")):
        kept = " " + _KEEP_CREATED.format(table=table.name) if event == "update" else ""
        yield generate(f"create trigger {name} for {table.name} before {event} position {LAST} as begin"
                       f" new.{stamp}BY = current_user; new.{stamp}ON = current_timestamp;{kept} end", table.place)


def _change_log(table):
    """Inactive until LOG_TABLES_ACTIVE switches them on. The contents of blobs are not logged; a change of one is,
    by the blob's name with an empty new value, so that the log tells which columns of a row a change wrote; an update
    of a table with blobs says so with the name IBE$BLOBS, for an older copy's log names none."""
    if not table.logged:
        return
    fields = [column.name for column in table.data_columns() if not table.is_blob(column)]
    blobs = [column.name for column in table.data_columns() if table.is_blob(column)]
    for event, row in (("insert", "new"), ("update", "old"), ("delete", "old")):
        operation = event[0].upper()
        steps = [f"execute procedure LOG_CHANGE('{table.name}', '{operation}') returning_values ID;"]
        steps += [f"execute procedure LOG_KEY(ID, '{name}', {row}.{name});" for name in table.primary_key]
        for name in fields:
            old = "null" if event == "insert" else "old." + name
            new = "null" if event == "delete" else "new." + name
            steps.append(f"execute procedure LOG_FIELD(ID, '{name}', {old}, {new});")
        if event == "update" and blobs:
            steps += [f"if (old.{name} is distinct from new.{name}) then"
                      f" execute procedure LOG_FIELD(ID, '{name}', null, '');" for name in blobs]
            # The mark that this update names the blobs it changed, which an older copy's log does not.
            steps.append("execute procedure LOG_FIELD(ID, 'IBE$BLOBS', null, '');")
        yield generate(f"create trigger {derived_name('IBE$', table.name, '_A' + operation)} for {table.name} inactive"
                       f" after {event} position {LAST} as declare ID bigint; begin {' '.join(steps)} end", table.place)


def _clearing(table, tables):
    """The server's `on delete set null` would clear all columns of a reference, also those that must stay."""
    for number, reference in enumerate(table.references, 1):
        if kept := table.kept_on_clearing(reference):
            cleared = ", ".join(f"{name} = null" for name in reference.columns if name not in kept)
            pairs = zip(reference.columns, reference.target_columns or tables[reference.target].primary_key)
            rows = " and ".join(f"{name} = old.{target}" for name, target in pairs)
            yield generate(f"create trigger {derived_name('', table.name, f'_CLEAR{number}')} for {reference.target}"
                           f" before delete position {LAST} as begin"
                           f" update {table.name} set {cleared} where {rows}; end", reference.place)
