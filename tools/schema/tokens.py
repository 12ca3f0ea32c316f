"""SQL text as tokens that remember where they were written."""

import re
from typing import NamedTuple


class Place(NamedTuple):
    file: str
    line: int
    subject: str = ""  # the table that generated text was made for, named in the server's errors about it

    def __str__(self):
        return f"{self.file}:{self.line}"


class SchemaError(Exception):
    """A fault in the sources, worded the way compilers word theirs."""

    def __init__(self, place, message):
        super().__init__(f"{place}: error: {message}")


class Token(NamedTuple):
    text: str
    word: str  # the text in upper case, for comparisons
    place: Place
    space: str  # the blanks before it on its line

    def spelled(self, text):
        return self._replace(text=text, word=text.upper())


_TOKEN = re.compile(
    r"""(?P<gap>(?:\s+|--[^\n]*|/\*.*?\*/)*)
        (?P<text>'(?:[^']|'')*' | "[^"]*" | @\w+ | \{\w+: | (?:\$\{\w+\}|[\w$])+ | . | \Z)""",
    re.VERBOSE | re.DOTALL,
)


def tokenize(text, place, count_lines=True):
    """Comments are dropped. Without count_lines every token stands at `place`, as generated text does."""
    tokens = []
    for gap, spelling in _TOKEN.findall(text):
        if count_lines and "\n" in gap:
            place = place._replace(line=place.line + gap.count("\n"))
        if spelling == "'":
            raise SchemaError(place, "the string has no end")
        if spelling:
            indent = gap[len(gap.rstrip(" ")):] or gap[:1] and " "
            tokens.append(Token(spelling, spelling.upper(), place, indent))
        if count_lines and "\n" in spelling:
            place = place._replace(line=place.line + spelling.count("\n"))
    return tokens


def generated(text, place):
    return tokenize(text, place, count_lines=False)


def lines_of(tokens):
    """The tokens as (text, place) pairs, one for each line of text."""
    runs = []
    for token in tokens:
        if not runs or runs[-1][1] != token.place:
            runs.append(([], token.place))
        runs[-1][0].append(token.space + token.text)
    return [(line, place) for parts, place in runs for line in "".join(parts).split("\n")]


def text_of(tokens):
    return " ".join(line for line, _ in lines_of(tokens)).strip()


def words_of(tokens):
    return [token.word for token in tokens]


def outside_brackets(tokens):
    """Yields (index, token) for the tokens that no brackets enclose, the outermost brackets included."""
    depth = 0
    for index, token in enumerate(tokens):
        depth -= token.word == ")"
        if depth == 0:
            yield index, token
        depth += token.word == "("


def find(tokens, *words):
    """The index of the first of the words outside brackets, or the length of the list."""
    return next((index for index, token in outside_brackets(tokens) if token.word in words), len(tokens))


def split_at_commas(tokens):
    cuts = [index for index, token in outside_brackets(tokens) if token.word == ","]
    pieces = (tokens[start + 1:end] for start, end in zip([-1] + cuts, cuts + [len(tokens)]))
    return [piece for piece in pieces if piece]


def bracketed(tokens, start):
    """What the bracket at `start` encloses, and the index after its closing bracket."""
    if start >= len(tokens) or tokens[start].word != "(":
        raise SchemaError(tokens[min(start, len(tokens) - 1)].place, "'(' is expected")
    depth = 0
    for index in range(start, len(tokens)):
        depth += (tokens[index].word == "(") - (tokens[index].word == ")")
        if depth == 0:
            return tokens[start + 1:index], index + 1
    raise SchemaError(tokens[start].place, "the bracket is not closed")


def name_list(tokens, start):
    """The names of the list `(A, B)` at `start`, and the index after it."""
    inside, end = bracketed(tokens, start)
    return [piece[0].word for piece in split_at_commas(inside)], end
