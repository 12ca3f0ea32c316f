"""All objects of the database: those of the sources and those generated from their declarations."""

from macros import expand_macros
from statements import generate, parse_statements
from tables import ENGAGEMENT, Table
from tokens import Place, SchemaError, tokenize
from triggers import table_triggers
from twins import scope_to_engagement, split_twins
from views import plain_view, write_trigger

_CALLABLE_KINDS = ("table", "view", "procedure", "function")


class Schema:
    def __init__(self, folder, version):
        self.version = version
        self.statements = []
        self.objects = {}  # what code can refer to, by name
        self.tables = {}
        self._defined = {}
        files = [tokenize(path.read_text(encoding="utf-8"), Place(str(path), 1))
                 for path in sorted(folder.rglob("*.sql"))]
        written = [statement for tokens in expand_macros(files) for statement in parse_statements(tokens)]
        statements, originals = split_twins(written)
        self._add(statements)
        self._read_tables(originals)
        self._generate()

    def of_kind(self, *kinds):
        return [statement for statement in self.statements if statement.kind in kinds]

    def objects_named_in(self, statement):
        """The other tables, views, procedures and functions whose names occur in the statement."""
        words = dict.fromkeys(token.word for token in statement.after_name)
        return [word for word in words if word in self.objects and word != statement.name]

    def _add(self, statements):
        for statement in statements:
            if statement.kind not in ("rows", "extension"):
                key = ("object" if statement.kind in _CALLABLE_KINDS else statement.kind, statement.name)
                first = self._defined.setdefault(key, statement)
                if first is not statement:
                    raise SchemaError(statement.place, f"{statement.name} is defined at {first.place} already")
            if statement.kind in _CALLABLE_KINDS:
                self.objects[statement.name] = statement
            self.statements.append(statement)

    def _read_tables(self, originals):
        domains = {domain.name: domain.after_name for domain in self.of_kind("domain")}
        self.tables = {statement.name: Table(statement, domains) for statement in self.of_kind("table")}
        for name, table in self.tables.items():
            if name in originals:
                scope_to_engagement(table, self.tables[originals[name]], originals)
        for extension in self.of_kind("extension"):
            self._table(extension.name, extension.place).extend(extension.after_name)
        for table in self.tables.values():
            table.add_stamp_columns()
            for reference in table.references:
                self._table(reference.target, reference.place)
                if missing := set(reference.columns) - set(table.columns):
                    raise SchemaError(reference.place, f"{table.name} has no column {missing.pop()}")
                self._check_engagement_place(table, reference)
            table.check_indexes()

    def _check_engagement_place(self, table, reference):
        """A reference pairs its columns with the target's key in their order: the engagement must meet the
        engagement, else a paper's key would be compared with an engagement's."""
        target_columns = reference.target_columns or self.tables[reference.target].primary_key
        if ENGAGEMENT in reference.columns and ENGAGEMENT in target_columns and (
                reference.columns.index(ENGAGEMENT) != target_columns.index(ENGAGEMENT)):
            raise SchemaError(reference.place, f"{table.name} refers to {reference.target} by"
                                               f" ({', '.join(reference.columns)}), but its key is"
                                               f" ({', '.join(target_columns)})")

    def _table(self, name, place):
        if name not in self.tables:
            raise SchemaError(place, f"there is no table {name}")
        return self.tables[name]

    def _generate(self):
        for table in self.tables.values():
            if table.generator and ("generator", table.generator) not in self._defined:
                self._add([generate(f"create generator {table.generator}", table.place)])
            if table.statement.declared("VIEW") is not None:
                self._add([plain_view(table)])
            self._add(table_triggers(table, self.tables))
        self._add([write_trigger(view, self.tables)
                   for view in self.of_kind("view") if view.declared("WRITES") is not None])
