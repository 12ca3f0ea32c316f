#!/usr/bin/env python3
"""Checks that includes in src/ point only downwards, and that outside libraries stay inside platform/."""

import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "src"

# A folder may include those of earlier rows; the folders of one row do not include each other.
PLATFORM = ["system", "xml", "archive", "sheet", "reflect", "data", "script", "widgets", "office", "grid", "report"]
LAYERS = [[f"platform/{name}"] for name in PLATFORM] + [
    ["util"],
    ["core"],
    ["ui"],
    ["services"],
    ["methodology"],
    ["engagement"],
    ["items", "risk", "financials", "reports", "planning", "practice"],
    ["app"],
]
RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}

INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
QT_OR_STANDARD = re.compile(r"(Qt\w+/)?Q\w+|[a-z_]+")


def layer_of(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def objection(layer, bracket, header):
    if bracket == "<":
        if layer.startswith("platform/") or QT_OR_STANDARD.fullmatch(header):
            return None
        return f"<{header}> belongs behind a layer in platform/"
    if header.endswith(".moc"):
        return None
    other = layer_of(header)
    if other not in RANK:
        return f'"{header}" is not a path from src/'
    if other != layer and RANK[other] >= RANK[layer]:
        return f"{layer} may not include {other}"
    return None


def objections():
    for file in sorted(SOURCES.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        path = file.relative_to(SOURCES).as_posix()
        layer = layer_of(path)
        if layer not in RANK:
            yield f"src/{path}: {layer} is not a known layer"
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            include = INCLUDE.match(line)
            if include and (text := objection(layer, *include.groups())):
                yield f"src/{path}:{number}: {text}"


if __name__ == "__main__":
    sys.exit("\n".join(objections()) or 0)
