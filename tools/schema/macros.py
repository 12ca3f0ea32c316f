"""`@macro name(PARAMETERS) ... @end` and its uses, `@name(arguments)`."""

import re
from typing import NamedTuple

from tokens import SchemaError, bracketed, name_list, split_at_commas, text_of

_PARAMETER = re.compile(r"\$\{(\w+)\}")


class Macro(NamedTuple):
    parameters: list
    body: list


def expand_macros(files):
    """Takes and returns one token list per file. A macro is known in every file."""
    macros = {}
    rest = [_take_definitions(tokens, macros) for tokens in files]
    return [_expand(tokens, macros, ()) for tokens in rest]


def _take_definitions(tokens, macros):
    rest = []
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token.word != "@MACRO":
            rest.append(token)
            index += 1
            continue
        parameters, start = name_list(tokens, index + 2)
        name = "@" + tokens[index + 1].word
        end = next((i for i in range(start, len(tokens)) if tokens[i].word == "@END"), None)
        if end is None:
            raise SchemaError(token.place, "the macro has no @end")
        if name in macros:
            raise SchemaError(token.place, f"the macro {name.lower()} is defined twice")
        macros[name] = Macro(parameters, tokens[start:end])
        index = end + 1
    return rest


def _expand(tokens, macros, callers):
    result = []
    index = 0
    while index < len(tokens):
        token = tokens[index]
        macro = macros.get(token.word)
        if not macro:
            result.append(token)
            index += 1
            continue
        if token.word in callers:
            raise SchemaError(token.place, f"the macro {token.text} uses itself")
        inside, index = bracketed(tokens, index + 1)
        arguments = _arguments(_expand(inside, macros, callers), macro)
        if len(arguments) != len(macro.parameters):
            raise SchemaError(token.place, f"{token.text} takes {len(macro.parameters)} arguments")
        body = _substitute(macro.body, dict(zip(macro.parameters, arguments)))
        result += _expand(body, macros, callers + (token.word,))
    return result


def _arguments(tokens, macro):
    """A last parameter named COLUMNS takes the rest of the list, commas and all."""
    arguments = split_at_commas(tokens)
    if macro.parameters[-1:] != ["COLUMNS"] or len(arguments) < len(macro.parameters):
        return arguments
    leading = arguments[:len(macro.parameters) - 1]
    return leading + [tokens[sum(len(argument) + 1 for argument in leading):]]


def _substitute(body, arguments):
    def argument(token, match):
        if match[1].upper() not in arguments:
            raise SchemaError(token.place, f"the macro has no parameter {match[1]}")
        return arguments[match[1].upper()]

    result = []
    for token in body:
        if whole := _PARAMETER.fullmatch(token.text):
            first, *others = argument(token, whole)
            result += [part._replace(place=token.place) for part in [first._replace(space=token.space), *others]]
        else:
            result.append(token.spelled(_PARAMETER.sub(lambda match: text_of(argument(token, match)), token.text)))
    return result
