"""Cuts tokens into statements, each with the declarations that stand before it."""

import zlib
from dataclasses import dataclass

from tokens import SchemaError, generated, words_of

NAME_LIMIT = 31

_KINDS = {
    ("CREATE", "DOMAIN"): "domain",
    ("CREATE", "EXCEPTION"): "exception",
    ("CREATE", "GENERATOR"): "generator",
    ("CREATE", "SEQUENCE"): "generator",
    ("CREATE", "TABLE"): "table",
    ("CREATE", "GLOBAL", "TEMPORARY", "TABLE"): "table",
    ("ALTER", "TABLE"): "extension",
    ("CREATE", "INDEX"): "index",
    ("CREATE", "UNIQUE", "INDEX"): "index",
    ("CREATE", "DESCENDING", "INDEX"): "index",
    ("CREATE", "VIEW"): "view",
    ("CREATE", "PROCEDURE"): "procedure",
    ("CREATE", "FUNCTION"): "function",
    ("CREATE", "TRIGGER"): "trigger",
    ("CREATE", "PERMISSION"): "permission",
    ("INSERT", "INTO"): "rows",
    ("EXECUTE",): "rows",
}

_DECLARATIONS = {
    "table": {"RIGHTS", "KEY", "CATCH_UP", "DRAWN_KEY", "INDEX", "VIEW", "STAMPS", "LOG", "TWIN"},
    "view": {"RIGHTS", "WRITES", "TWIN"},
    "procedure": {"RIGHTS", "TWIN", "GENERATORS"},
    "function": {"RIGHTS", "TWIN", "GENERATORS"},
    "trigger": {"OFFLINE", "TWIN"},
}


@dataclass
class Statement:
    kind: str
    tokens: list
    name_index: int
    declarations: list  # (name without "@", argument tokens)

    @property
    def name(self):
        return self.tokens[self.name_index].word

    @property
    def place(self):
        return self.tokens[0].place

    @property
    def after_name(self):
        return self.tokens[self.name_index + 1:]

    def declared(self, name):
        """The argument tokens of the declaration, or None without it."""
        return next((arguments for found, arguments in self.declarations if found == name), None)

    def option(self, name, *allowed):
        """The one word after the declaration, or None without the declaration."""
        arguments = self.declared(name)
        if arguments is None:
            return None
        if len(arguments) != 1 or arguments[0].word not in allowed:
            raise SchemaError(self.place, f"@{name.lower()} takes one of: {', '.join(allowed).lower()}")
        return arguments[0].word


def parse_statements(tokens):
    statements = []
    index = 0
    while index < len(tokens):
        if tokens[index].word == ";":
            index += 1
            continue
        declarations, index = _declarations(tokens, index)
        kind, name_index = _kind(tokens, index)
        has_body = kind in ("procedure", "function", "trigger") or tokens[index + 1].word == "BLOCK"
        end = _end_of_body(tokens, index) if has_body else _semicolon(tokens, index)
        statement = Statement(kind, tokens[index:end], name_index, declarations)
        for name, _ in declarations:
            if name not in _DECLARATIONS.get(kind, ()):
                raise SchemaError(statement.place, f"@{name.lower()} is no declaration of this kind of object")
        statements.append(statement)
        index = end
    return statements


def generate(text, place):
    """One statement written by the tool for the object at `place`."""
    return parse_statements(generated(text + ";", place))[0]


def derived_name(prefix, base, suffix):
    """A name made from another; one that is too long for the server gives its end up for a checksum."""
    room = NAME_LIMIT - len(prefix) - len(suffix)
    if len(base) > room:
        base = f"{base[:room - 5]}_{zlib.crc32(base.encode()) & 0xFFFF:04X}"
    return prefix + base + suffix


def in_dependency_order(names, dependencies):
    """Each name after those it depends on, otherwise in the given order. A circle is cut where it is met."""
    ordered, seen = [], set()

    def visit(name):
        if name not in seen and name in names:
            seen.add(name)
            for other in dependencies(name):
                visit(other)
            ordered.append(name)

    for name in names:
        visit(name)
    return ordered


def _declarations(tokens, index):
    declarations = []
    while tokens[index].word.startswith("@"):
        head, end = tokens[index], index + 1
        while end < len(tokens) and tokens[end].place == head.place and not tokens[end].word.startswith("@"):
            end += 1
        if end == len(tokens):
            raise SchemaError(head.place, f"no statement follows {head.text}")
        declarations.append((head.word[1:], tokens[index + 1:end]))
        index = end
    return declarations, index


def _kind(tokens, index):
    for head, kind in _KINDS.items():
        if tuple(words_of(tokens[index:index + len(head)])) == head and index + len(head) < len(tokens):
            return kind, len(head)
    beginning = " ".join(token.text for token in tokens[index:index + 3])
    raise SchemaError(tokens[index].place, f"a statement cannot begin with '{beginning}'")


def _semicolon(tokens, start):
    for index in range(start + 1, len(tokens)):
        if tokens[index].word == ";":
            return index
        if tokens[index].word == "CREATE" or tokens[index].word.startswith("@"):
            raise SchemaError(tokens[index].place, f"';' is expected before {tokens[index].text}")
    raise SchemaError(tokens[-1].place, "';' is expected")


def _end_of_body(tokens, start):
    open_words = []
    for index in range(start + 1, len(tokens)):
        word = tokens[index].word
        if word in ("BEGIN", "CASE"):
            open_words.append(word)
        elif word == "END" and open_words and open_words.pop() == "BEGIN" and not open_words:
            ends_subroutine = words_of(tokens[index + 1:index + 2]) in (["BEGIN"], ["DECLARE"])
            if not ends_subroutine:
                return index + 1
        elif word.startswith("@"):
            raise SchemaError(tokens[index].place, f"{tokens[index].text} is no macro, or an 'end' is missing")
    raise SchemaError(tokens[start].place, "the body has no 'end'")
