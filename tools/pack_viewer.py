#!/usr/bin/env python3
"""pack_viewer.py SOURCE OUTPUT: builds the viewers of the engagement file from resources/archive.

SOURCE holds viewer/ (the frame page, its scripts, style sheets and pictures), items/ (the style sheets of the pages)
and a folder per template with what that template adds. OUTPUT gets archive_data_<kind>_<template>.7z for the kinds
"web" (pages written as HTML) and "xml" (pages left as XML for the browser), for each template that templates.xml
lists, and items/ with the page style sheets as the program itself applies them.

In the style sheets, "@EXT@" becomes the extension of the kind's pages, and the line "<!-- @quality-control -->" of
the start page takes the template's quality_control.inc, or goes; the line "<!-- @item-parts -->" of a paper's page
takes items/item_parts.inc, the templates of what every paper carries beside its own content. paper.xsl serves the
kinds whose page shows only what every paper has.
"""

import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

KINDS = {"web": ".html", "xml": ".xml"}
PAPER_KINDS = ["file.xsl", "link.xsl", "report.xsl", "document.xsl", "spreadsheet.xsl", "HTML.xsl",
               "leadschedule.xsl"]
FOLDERS = ["items/attachments", "items/audit", "items/files", "items/findings", "items/reports", "items/statements"]
MARK = "<!-- @quality-control -->"
PARTS = "<!-- @item-parts -->"


def style_sheets(source: Path, extension: str, template: Path | None) -> dict[str, str]:
    sheets = {}
    parts = (source / "items" / "item_parts.inc").read_text(encoding="utf-8").rstrip("\n")
    for sheet in sorted((source / "items").glob("*.xsl")):
        text = sheet.read_text(encoding="utf-8").replace("@EXT@", extension).replace(PARTS, parts)
        if MARK in text:
            extra = template / "quality_control.inc" if template else None
            text = text.replace(MARK, extra.read_text(encoding="utf-8").rstrip("\n") if extra and extra.exists()
                                else "")
        sheets[sheet.name] = text
    for name in PAPER_KINDS:
        sheets.setdefault(name, sheets["paper.xsl"])
    del sheets["paper.xsl"]
    for name, text in sheets.items():
        ElementTree.fromstring(text.encode("utf-8"))  # a style sheet that is not well-formed fails the build
    return sheets


def write_sheets(folder: Path, sheets: dict[str, str]) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in sheets.items():
        (folder / name).write_text(text, encoding="utf-8")


def pack(source: Path, output: Path, kind: str, name: str) -> None:
    extension = KINDS[kind]
    with tempfile.TemporaryDirectory() as staging:
        stage = Path(staging)
        shutil.copytree(source / "viewer", stage, dirs_exist_ok=True)
        (stage / "js" / "kind.js").write_text(
            f'// The kind of this viewer: the extension of the pages it links to.\nvar viewerKind = {{ ext: "{extension}" }};\n',
            encoding="utf-8")
        write_sheets(stage / "items", style_sheets(source, extension, source / name))
        for folder in FOLDERS:
            (stage / folder).mkdir(parents=True, exist_ok=True)
        target = output / f"archive_data_{kind}_{name}.7z"
        target.unlink(missing_ok=True)
        entries = sorted(path.name for path in stage.iterdir())
        subprocess.run(["7zz", "a", "-t7z", "-mx=5", "-bd", "-bso0", str(target), *entries], cwd=stage, check=True)


def main() -> None:
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    templates = [entry.get("name") for entry in ElementTree.parse(source / "templates.xml").getroot()]
    for name in templates:
        for kind in KINDS:
            pack(source, output, kind, name)
    items = output / "items"
    shutil.rmtree(items, ignore_errors=True)
    write_sheets(items, style_sheets(source, KINDS["web"], None))


if __name__ == "__main__":
    main()
