#!/usr/bin/env python3
"""The host model's record layout table as scripts/layout_table.py writes it from a small
def of its own: the table replaced and the words around it kept, line ends kept, each row
with its offset and how it is known, and a def or a guide it cannot use refused with the
file's name.

USAGE
  python3 tests/release/layout_table_test.py      (ctest: tree.layout_table)
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "layout_table.py")
START = ("<!-- record layout table: made from frame/record_layout.def by scripts/gallery.sh; "
         "edit the words around it -->")
END = "<!-- end of record layout table -->"

DEF = """// a def as record_layout.def writes it
#ifndef ORVANE_FIELD
#define ORVANE_FIELD(record, field, offset, evidence)
#endif
ORVANE_RECORD(MODULE_VAR, 28, "seen: the next object starts 28 bytes on")
ORVANE_FIELD(MODULE_VAR, var_value, 12, "seen: a FLOAT64 read at +12, after | a call")
ORVANE_FIELD(MODULE_VAR, var_old, 20, "inferred: the record's last 8 bytes")
ORVANE_SERVICE(lookup_var, 0xA0, 1, "seen: called with a variable record")
ORVANE_SERVICE(set_named_variable_value, 0xDC, 3, "seen: an id and a FLOAT64")
"""
TABLE = [
    "| Record | Field | Offset | Known | How |",
    "|---|---|---|---|---|",
    "| MODULE_VAR | (whole record) | 28 bytes | seen | the next object starts 28 bytes on |",
    "| MODULE_VAR | `var_value` | +12 | seen | a FLOAT64 read at +12, after \\| a call |",
    "| MODULE_VAR | `var_old` | +20 | inferred | the record's last 8 bytes |",
    "| PANELS | `lookup_var` (1 word) | +0xA0 | seen | called with a variable record |",
    "| PANELS | `set_named_variable_value` (3 words) | +0xDC | seen | an id and a FLOAT64 |",
]


def run(definition, guide):
    """(exit code, the guide afterwards, the message) for one run over files of its own."""
    with tempfile.TemporaryDirectory() as work:
        def_path = os.path.join(work, "record_layout.def")
        guide_path = os.path.join(work, "host-model.md")
        with open(def_path, "w", encoding="utf-8") as f:
            f.write(definition)
        with open(guide_path, "w", encoding="utf-8", newline="") as f:
            f.write(guide)
        done = subprocess.run([sys.executable, SCRIPT, def_path, guide_path],
                              capture_output=True, text=True)
        with open(guide_path, encoding="utf-8", newline="") as f:
            return done.returncode, f.read(), done.stderr


class LayoutTable(unittest.TestCase):
    def test_table_replaced_between_its_markers_and_the_words_kept(self):
        for newline in ("\n", "\r\n"):
            guide = newline.join(["# Model", "before", START, "| old | table |", END, "after", ""])
            code, text, message = run(DEF, guide)
            self.assertEqual(code, 0, message)
            self.assertEqual(text, newline.join(["# Model", "before", START, *TABLE, END,
                                                 "after", ""]))

    def test_refusals_name_the_file(self):
        good = "\n".join([START, END, ""])
        cases = [
            ("a row it cannot read", DEF + 'ORVANE_FIELD(MODULE_VAR, id, zero, "seen: x")\n', good,
             "record_layout.def:10: not ORVANE_FIELD"),
            ("evidence neither seen nor inferred", DEF + 'ORVANE_FIELD(MODULE_VAR, id, 0, "x")\n',
             good, "record_layout.def:10: evidence does not start with"),
            ("no rows", "// nothing\n", good, "record_layout.def: no rows"),
            ("no markers", DEF, "no table here\n", "host-model.md: the record layout table's"),
            ("two start markers", DEF, "\n".join([START, START, END, ""]), "host-model.md:"),
            ("markers the wrong way round", DEF, "\n".join([END, START, ""]),
             "host-model.md: the end marker comes before"),
        ]
        for what, definition, guide, said in cases:
            with self.subTest(what):
                code, text, message = run(definition, guide)
                self.assertEqual(code, 1)
                self.assertIn(said, message)
                self.assertEqual(text, guide, "a refused guide is left as it was")


if __name__ == "__main__":
    unittest.main()
