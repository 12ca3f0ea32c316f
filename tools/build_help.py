#!/usr/bin/env python3
"""build_help.py OUTPUT FOLDER FILE...: packs the help pages into a zip and writes their table of contents.

A page without a title and a link to a page that does not exist fail the build.
"""

import re
import sys
import zipfile
from pathlib import Path

CONTENTS = "2.html"
FIRST = "1.html"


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
    pages = {name: data.decode() for name, data in files.items() if name.endswith(".html")}
    check_links(pages)
    files[CONTENTS] = contents(pages).encode()
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)


if __name__ == "__main__":
    main(*sys.argv[1:])
