#!/usr/bin/env python3
"""check_help.py SOURCES PAGES: fails when the code names a help context that has no page.

A context is named as `HelpContext = 450`, as a constant whose name holds "Help" (`kHelpContext = 110`,
`previewHelp = 201`), or as `setHelpContext(widget, 130)`. The contents page is made by the build.
"""

import re
import sys
from pathlib import Path

NAMED = re.compile(r"\b\w*[Hh]elp\w*\s*=\s*(\d+)\b|setHelpContext\([^,()]+,\s*(\d+)\s*\)")
MADE_BY_THE_BUILD = {"2"}


def main(sources, pages):
    present = {page.stem for page in Path(pages).glob("*.html")} | MADE_BY_THE_BUILD
    missing = []
    for path in sorted(Path(sources).rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for match in NAMED.finditer(line):
                context = match[1] or match[2]
                if context != "0" and context not in present:
                    missing.append(f"{path}:{number}: help context {context} has no page {context}.html")
    if missing:
        sys.exit("\n".join(missing))


if __name__ == "__main__":
    main(*sys.argv[1:])
