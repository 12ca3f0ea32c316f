"""Runs the help builder on a few pages of its own and reads the file that it packs."""

import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

TOOL = Path(__file__).resolve().parents[3] / "tools" / "build_help.py"

PART = "<p>The {{statement}} is kept in thousands.</p>\n<p>See <a href=\"1.html\">the start</a>.</p>\n"


def page(title, body):
    return f"<html><head><title>{title}</title></head><body>\n<h1>{title}</h1>\n{body}</body></html>\n"


class HelpBuilder(unittest.TestCase):
    def build(self, files):
        folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        for name, text in files.items():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            (folder / name).write_text(text)
        output = folder / "out.help"
        run = subprocess.run([sys.executable, TOOL, output, folder, *(folder / name for name in files)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return run.stderr.strip()
        with zipfile.ZipFile(output) as archive:
            return {name: archive.read(name).decode() for name in archive.namelist()}

    def test_a_shared_part_is_taken_in_with_its_values_and_not_packed_itself(self):
        packed = self.build({
            "1.html": page("Start", "<p>Hello.</p>\n"),
            "10.html": page("Income", '<!-- include shared/statement.inc statement="income statement" -->\n'),
            "11.html": page("Position", '<!-- include shared/statement.inc statement="position" -->\n<p>More.</p>\n'),
            "shared/statement.inc": PART,
        })
        self.assertEqual(sorted(packed), ["1.html", "10.html", "11.html", "2.html"])
        self.assertEqual(packed["10.html"], page("Income", PART.replace("{{statement}}", "income statement")))
        self.assertEqual(packed["11.html"], page("Position", PART.replace("{{statement}}", "position") +
                                                 "<p>More.</p>\n"))

    def test_a_missing_part_or_value_a_value_too_many_and_a_broken_link_in_a_part_fail(self):
        cases = {
            '<!-- include shared/none.inc statement="x" -->\n': "includes shared/none.inc, which does not exist",
            "<!-- include shared/statement.inc -->\n": "not ['statement']",
            '<!-- include shared/statement.inc statement="x" year="1" -->\n': "the values ['statement', 'year']",
        }
        for line, error in cases.items():
            with self.subTest(line=line):
                message = self.build({"1.html": page("Start", line), "shared/statement.inc": PART})
                self.assertIsInstance(message, str)
                self.assertIn(error, message)
        broken = self.build({"1.html": page("Start", "<!-- include shared/link.inc -->\n"),
                             "shared/link.inc": '<p><a href="9.html">gone</a></p>\n'})
        self.assertIn("1.html links to 9.html, which does not exist", broken)


if __name__ == "__main__":
    unittest.main()
