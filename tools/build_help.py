#!/usr/bin/env python3
"""build_help.py OUTPUT FOLDER FILE...: packs the help pages into a zip and writes their table of contents.

Pages that say the same of two windows keep it once, in a part under shared/, and take it in with a line such as
`<!-- include shared/statement_window.inc statement="income statement" -->`: the part's text replaces the line, with
each {{name}} given its value. A part is not packed itself.

A page without a title, a link to a page that does not exist, and an include that names a missing part, leaves out a
value or gives one the part does not use fail the build.
"""

import re
import sys
import zipfile
from pathlib import Path

CONTENTS = "2.html"
FIRST = "1.html"
PART = ".inc"
INCLUDE = re.compile(r'^<!-- include (\S+)((?: \w+="[^"]*")*) -->\n', re.MULTILINE)
VALUE = re.compile(r'(\w+)="([^"]*)"')
PLACEHOLDER = re.compile(r"\{\{(\w+)\}\}")


def expand(name, text, parts):
    def part_for(match):
        part = match[1]
        if part not in parts:
            sys.exit(f"resources/help/{name} includes {part}, which does not exist")
        values = dict(VALUE.findall(match[2]))
        wanted = set(PLACEHOLDER.findall(parts[part]))
        if wanted != set(values):
            sys.exit(f"resources/help/{name} gives {part} the values {sorted(values)}, not {sorted(wanted)}")
        return PLACEHOLDER.sub(lambda placeholder: values[placeholder[1]], parts[part])

    return INCLUDE.sub(part_for, text)


def title_of(name, text):
    title = re.search(r"<title>(.*?)</title>", text, re.DOTALL)
    if not title:
        sys.exit(f"resources/help/{name} has no title")
    return title[1].strip()


def check_links(pages):
    for name, text in pages.items():
        for target in re.findall(r'href="([^":#]+)[#"]', text):
            if target not in pages and target != CONTENTS:
                sys.exit(f"resources/help/{name} links to {target}, which does not exist")


def contents(pages):
    titles = {name: title_of(name, text) for name, text in pages.items()}
    order = sorted(titles, key=lambda name: (name != FIRST, titles[name].casefold()))
    items = "\n".join(f'<li><a href="{name}">{titles[name]}</a></li>' for name in order)
    return f"<html><head><title>Contents</title></head><body><h1>Contents</h1>\n<ul>\n{items}\n</ul></body></html>\n"


def main(output, folder, *paths):
    files = {Path(path).relative_to(folder).as_posix(): Path(path).read_bytes() for path in paths}
    parts = {name: files.pop(name).decode() for name in [name for name in files if name.endswith(PART)]}
    pages = {name: expand(name, data.decode(), parts) for name, data in files.items() if name.endswith(".html")}
    files.update({name: text.encode() for name, text in pages.items()})
    check_links(pages)
    files[CONTENTS] = contents(pages).encode()
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)


if __name__ == "__main__":
    main(*sys.argv[1:])
