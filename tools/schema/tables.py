"""Tables taken apart into columns and keys, so that the tool can add to them and order their creation."""

from dataclasses import dataclass, replace

from statements import derived_name
from tokens import Place, SchemaError, bracketed, find, generated, name_list, split_at_commas, text_of, words_of

ENGAGEMENT = "AUDIT_ID"
STAMP_COLUMNS = {"CREATEDBY": "DOM_USER", "CREATEDON": "timestamp", "MODIFIEDBY": "DOM_USER", "MODIFIEDON": "timestamp"}


@dataclass
class Column:
    name: str
    definition: list
    place: Place

    @property
    def computed(self):
        return self.definition[0].word == "COMPUTED" or find(self.definition, "COMPUTED") < len(self.definition)

    @property
    def required(self):
        return find(self.definition, "NOT") < len(self.definition)


@dataclass
class Reference:
    columns: list
    target: str
    target_columns: list  # empty for the primary key
    on_delete: str
    on_update: str
    place: Place


class Table:
    def __init__(self, statement, domains):
        self.statement = statement
        self.name = statement.name
        self.place = statement.place
        self.temporary = statement.tokens[1].word == "GLOBAL"
        self.columns = {}
        self.primary_key = []
        self.unique_keys = []
        self.references = []
        self.checks = []
        self.indexes = [name_list(arguments or statement.tokens[:1], 0)[0]
                        for name, arguments in statement.declarations if name == "INDEX"]
        self._domains = domains
        body, end = bracketed(statement.tokens, statement.name_index + 1)
        self._tail = statement.tokens[end:]
        self.extend(body)
        self.stamps = "NONE" if self.temporary else statement.option("STAMPS", "NONE", "ALWAYS")
        self.logged = not self.temporary and not statement.option("LOG", "NONE")
        self.generator = self._generator()
        self.catch_up = self._key_flag("catch_up")
        # True beside `@key`; on a table whose own trigger draws its keys, 0 among them, the generator it names.
        self.drawn_key = self._key_flag("drawn_key", names_generator=True)
        # The engagement's copy of such a table, which draws its new rows' keys from the same generator.
        self.twin_of_catch_up = False
        self.key_column = next(iter(self.columns))
        if self.generator and not self.primary_key:
            self.primary_key = [self.key_column]

    def extend(self, tokens):
        """Adds a comma-separated list of columns and constraints."""
        for item in split_at_commas(tokens):
            self._add(item[1:] if item[0].word == "ADD" else item)

    def add_stamp_columns(self):
        if self.stamps != "NONE":
            self.extend(generated(", ".join(f"{name} {kind}" for name, kind in STAMP_COLUMNS.items()), self.place))

    def data_columns(self):
        """The columns that hold what users entered: neither computed nor stamps."""
        return [column for column in self.columns.values() if not column.computed and column.name not in STAMP_COLUMNS]

    def is_blob(self, column):
        return "BLOB" in words_of(column.definition[:1] + self._domain_of(column)[:2])

    def default_of(self, column):
        """The text of the column's default, or else of its domain's; None when there is none."""
        for definition in (column.definition, self._domain_of(column)):
            if value := definition[find(definition, "DEFAULT") + 1:]:
                return None if value[0].word == "NULL" else text_of(value[:find(value, "NOT", "CHECK", "COLLATE")])
        return None

    def kept_on_clearing(self, reference):
        """The columns of an `on delete set null` reference that cannot become null, such as the engagement."""
        if reference.on_delete != "SET NULL":
            return []
        return [name for name in reference.columns if name in self.primary_key or self.columns[name].required]

    def creation(self):
        """The `create table` statement, without the references."""
        items = [self._column_tokens(column) for column in self.columns.values()] + self.checks
        keys = [("PK_", "", "primary key", self.primary_key)] if self.primary_key else []
        keys += [("UQ_", f"_{number}", "unique", key) for number, key in enumerate(self.unique_keys, 1)]
        for prefix, suffix, kind, key in keys:
            name = derived_name(prefix, self.name, suffix)
            items.append(generated(f"constraint {name} {kind} ({', '.join(key)})", self.place))
        tokens = self.statement.tokens[:self.statement.name_index + 1] + generated(" (", self.place)
        for item in items:
            tokens += item + generated(")" if item is items[-1] else ",", item[-1].place)
        return tokens + self._tail

    def links(self):
        """The statements that add the references and indexes, once all tables exist."""
        for number, reference in enumerate(self.references, 1):
            target_columns = f"({', '.join(reference.target_columns)})" if reference.target_columns else ""
            on_delete = "NO ACTION" if self.kept_on_clearing(reference) else reference.on_delete
            yield generated(
                f"alter table {self.name} add constraint {derived_name('FK_', self.name, f'_{number}')}"
                f" foreign key ({', '.join(reference.columns)}) references {reference.target} {target_columns}"
                f" on delete {on_delete} on update {reference.on_update}", reference.place._replace(subject=self.name))
        for number, columns in enumerate(self.indexes, 1):
            name = derived_name("IX_", self.name, f"_{number}")
            yield generated(f"create index {name} on {self.name} ({', '.join(columns)})",
                            self.place._replace(subject=self.name))

    def check_indexes(self):
        """Refuses an index that another key or index already makes, or whose columns lead one (the server reads by
        the leading columns of an index as well), and an engagement's table that cannot be read by its engagement: one
        with `AUDIT_ID` needs a key, reference or index that leads with that column."""
        keys = [self.primary_key, *self.unique_keys, *(reference.columns for reference in self.references)]
        for index in self.indexes:
            if any(key[:len(index)] == index for key in keys + self.indexes if key is not index):
                raise SchemaError(self.place, f"{self.name} has an index on ({', '.join(index)}) already")
            if missing := [name for name in index if name not in self.columns]:
                raise SchemaError(self.place, f"{self.name} has no column {missing[0]} to index")
            keys.append(index)
        if ENGAGEMENT in self.columns and not self.temporary and not any(key[:1] == [ENGAGEMENT] for key in keys):
            raise SchemaError(self.place, f"{self.name} holds an engagement's rows, but no key or index of it leads"
                                          f" with {ENGAGEMENT}: add @index ({ENGAGEMENT})")

    def _domain_of(self, column):
        return self._domains.get(column.definition[0].word, [])

    def _generator(self):
        arguments = self.statement.declared("KEY")
        if arguments is None:
            return None
        return arguments[0].word if arguments else derived_name("GEN_", self.name, "_ID")

    def _key_flag(self, declaration, names_generator=False):
        """Whether the table is declared `@<declaration>`: a flag that takes nothing and stands beside `@key`; one that
        `names_generator` may instead name the generator of a table without `@key`, and gives that name."""
        arguments = self.statement.declared(declaration.upper())
        if arguments is None:
            return False
        if names_generator and not self.generator and len(arguments) == 1:
            return arguments[0].word
        if arguments or not self.generator:
            raise SchemaError(self.place, f"@{declaration} takes nothing, and stands beside @key"
                                          + (", or names the generator of a table without it" if names_generator
                                             else ""))
        return True

    def _column_tokens(self, column):
        tokens = generated(" " + column.name, column.place) + column.definition
        if column.name in self.primary_key and not column.required:
            cut = find(tokens, "CHECK", "COLLATE")
            tokens[cut:cut] = generated(" not null", column.place)
        return tokens

    def _add(self, item):
        word = item[0].word
        if len(item) < 2 or word == "CONSTRAINT":
            raise SchemaError(item[0].place, "a column with its type, or a constraint without a name, is expected")
        if word == "PRIMARY":
            self.primary_key = name_list(item, 2)[0]
        elif word == "UNIQUE":
            self.unique_keys.append(name_list(item, 1)[0])
        elif word == "FOREIGN":
            columns, end = name_list(item, 2)
            self.references.append(_reference(columns, item[end:], item[0].place))
        elif word == "CHECK":
            self.checks.append(item)
        else:
            self._add_column(Column(word, item[1:], item[0].place))

    def _add_column(self, column):
        if column.name in self.columns:
            raise SchemaError(column.place, f"{self.name} has the column {column.name} already")
        definition = column.definition
        if clause := definition[find(definition, "REFERENCES"):]:
            self.references.append(_reference([column.name], clause, column.place))
            definition = definition[:-len(clause)]
        if (index := find(definition, "PRIMARY")) < len(definition):
            self.primary_key = [column.name]
            definition = definition[:index] + definition[index + 2:]
        if (index := find(definition, "UNIQUE")) < len(definition):
            self.unique_keys.append([column.name])
            definition = definition[:index] + definition[index + 1:]
        if not definition:
            raise SchemaError(column.place, f"the column {column.name} has no type")
        self.columns[column.name] = replace(column, definition=definition)


def _reference(columns, clause, place):
    """`references TABLE [(COLUMNS)] [on delete ...] [on update ...]`; a changed key cascades by default."""
    if len(clause) < 2 or clause[0].word != "REFERENCES":
        raise SchemaError(place, "'references' and a table are expected")
    target_columns, end = name_list(clause, 2) if words_of(clause[2:3]) == ["("] else ([], 2)
    actions = {"DELETE": "NO ACTION", "UPDATE": "CASCADE"}
    before, *rules = (" " + " ".join(words_of(clause[end:]))).split(" ON ")
    if before.strip():
        raise SchemaError(place, "'references' must be the column's last clause")
    for rule in rules:
        event, _, action = rule.partition(" ")
        if event not in actions:
            raise SchemaError(place, "'on delete' or 'on update' is expected")
        actions[event] = action
    return Reference(columns, clause[1].word, target_columns, actions["DELETE"], actions["UPDATE"], place)
