#!/usr/bin/env python3
"""The guides' gauge tables as scripts/guide_tables.py writes them, over small guides of its
own: the tables replaced and the words around them kept, line ends kept, and each guide it
cannot write refused with the guide's name.

USAGE
  python3 tests/release/guide_tables_test.py      (ctest: tree.guide_tables)
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "guide_tables.py")
START = "<!-- gauge table: made from the build by scripts/gallery.sh; edit the words around it -->"
END = "<!-- end of gauge table -->"

TWO = [
    {"gauge": "Airspeed", "size": [250, 250], "shows": "indicated airspeed, 0 to 160 mph"},
    {"gauge": "Attitude Indicator", "size": [250, 270],
     "shows": "pitch and bank; the miniature aircraft bar is set by the knob area over the "
              "pedestal"},
]
TWO_WIDTHS = "Airspeed\t138\nAttitude Indicator\tany\n"
PANEL = ("[Window00]\nsize_mm=1770,745\n// the pair\ngauge00=Orvane!Attitude Indicator,  455, 180, 250\n"
         "gauge01=Orvane!Airspeed, 1190, 180, 262 // a little over\ngauge02=Other!Clock, 1, 2, 3\n")
EX_START = ("<!-- example panel table: made from the build by scripts/gallery.sh; edit the words "
            "around it -->")
EX_END = "<!-- end of example panel table -->"
MD_EXAMPLE = (f"{EX_START}\n| Gauge | Left | Top | Width | Own width |\n|---|---|---|---|---|\n"
              "| Attitude Indicator | 455 | 180 | 250 | 250 |\n| Airspeed | 1190 | 180 | 262 | 250 |\n"
              f"{EX_END}\n")
TXT_EXAMPLE = ("  Gauge                  Left    Top   Width   Own width\n"
               "  Attitude Indicator      455    180     250         250\n"
               "  Airspeed               1190    180     262         250\n")


def run(gauges, widths, kind, text, panel=PANEL):
    """The guide after the script, or its message when it refuses: (code, text, message)."""
    with tempfile.TemporaryDirectory() as work:
        paths = {name: os.path.join(work, name) for name in ("d.json", "w.txt", "p.cfg", "guide")}
        with open(paths["p.cfg"], "w", encoding="utf-8") as f:
            f.write(panel)
        with open(paths["d.json"], "w") as f:
            json.dump({"gauges": gauges}, f)
        with open(paths["w.txt"], "w") as f:
            f.write(widths)
        with open(paths["guide"], "wb") as f:
            f.write(text.encode())
        done = subprocess.run([sys.executable, SCRIPT, paths["d.json"], paths["w.txt"],
                               paths["p.cfg"], f"{kind}={paths['guide']}"], capture_output=True, text=True)
        with open(paths["guide"], "rb") as f:
            return done.returncode, f.read().decode(), done.stderr


class GuideTables(unittest.TestCase):
    def test_tables_written_in_each_guides_form(self):
        cases = [
            ("markdown between its markers, words kept",
             "install-md",
             f"Before.\n\n{START}\n| old |\n{END}\n\nBetween.\n{EX_START}\n{EX_END}\nAfter.\n",
             f"Before.\n\n{START}\n| Gauge name | Own width | Reads from width | Shows |\n"
             "|---|---|---|---|\n| `Airspeed` | 250 | 138 | indicated airspeed, 0 to 160 mph |\n"
             "| `Attitude Indicator` | 250 | any | pitch and bank; the miniature aircraft bar "
             f"is set by the knob area over the pedestal |\n{END}\n\nBetween.\n{MD_EXAMPLE}After.\n"),
            ("text guide from its header to the blank line, CRLF kept",
             "install-txt",
             "Widths:\r\n\r\n  Gauge name  old\r\n  Airspeed  1\r\n\r\nPlaces:\r\n  Gauge  old\r\n",
             "Widths:\r\n\r\n  Gauge name            Own size    Reads from width\r\n"
             "  Airspeed              250 x 250   138\r\n"
             "  Attitude Indicator    250 x 270   any\r\n\r\nPlaces:\r\n"
             + TXT_EXAMPLE.replace("\n", "\r\n")),
            ("README's shows wrapped within 78 columns under their column",
             "readme-txt", "  Name  old\n\nEnd",
             "  Name                  Own size    Shows\n"
             "  Airspeed              250 x 250   indicated airspeed, 0 to 160 mph\n"
             "  Attitude Indicator    250 x 270   pitch and bank; the miniature aircraft bar\n"
             "                                    is set by the knob area over the pedestal\n"
             "\nEnd"),
        ]
        for name, kind, guide, want in cases:
            with self.subTest(name):
                code, got, message = run(TWO, TWO_WIDTHS, kind, guide)
                self.assertEqual((code, message), (0, ""))
                self.assertEqual(got, want)

    def test_a_long_name_widens_the_name_column(self):
        long = [{"gauge": "Outside Air Temperature Probe", "size": [150, 150], "shows": "x"}]
        code, got, _ = run(long, "Outside Air Temperature Probe\t120\n", "install-txt",
                           "  Gauge name  old\n\n  Gauge  old\n",
                           "gauge00=Orvane!Outside Air Temperature Probe, 20, 510, 150\n")
        self.assertEqual(code, 0)
        self.assertEqual(got, "  Gauge name                      Own size    Reads from width\n"
                              "  Outside Air Temperature Probe   150 x 150   120\n\n"
                              "  Gauge                            Left    Top   Width   Own width\n"
                              "  Outside Air Temperature Probe      20    510     150         150\n")

    def test_refusals_name_the_guide_and_leave_it_as_it_was(self):
        too_long = [{"gauge": "A" * 70, "size": [150, 150], "shows": "x"}]
        accented = [{"gauge": "Temp\u00e9rature", "size": [150, 150], "shows": "x"}]
        cases = [
            ("no markers", TWO, TWO_WIDTHS, "install-md", "| table |\n", "0 gauge tables found"),
            ("two tables", TWO, TWO_WIDTHS, "install-txt", "  Gauge name  old\n\n  Gauge name  old\n",
             "2 gauge tables found"),
            ("a table that does not end", TWO, TWO_WIDTHS, "install-md", f"{START}\n| a |\n",
             "does not end"),
            ("a row past 78 columns", too_long, "A" * 70 + "\t1\n", "install-txt",
             "  Gauge name  old\n", "not ASCII of at most 78 columns",
             f"gauge00=Orvane!{'A' * 70}, 1, 2, 3\n"),
            ("a name not in ASCII", accented, "Temp\u00e9rature\tany\n", "readme-txt",
             "  Name  old\n", "not ASCII of at most 78 columns",
             "gauge00=Orvane!Temp\u00e9rature, 1, 2, 3\n"),
            ("a gauge without its width", TWO, "Airspeed\t138\n", "install-txt",
             "  Gauge name  old\n", "no readable width for Attitude Indicator"),
            ("a width that is no number", TWO, "Airspeed\twide\n", "install-txt",
             "  Gauge name  old\n", "not NAME<TAB>width"),
            ("a gauge the reference says nothing of", [dict(TWO[0], shows="")], "Airspeed\t1\n",
             "install-txt", "  Gauge name  old\n", "does not say what Airspeed shows"),
        ]
        txt = "  Gauge name  old\n\n  Gauge  old\n"
        cases += [
            ("no example panel table", TWO, TWO_WIDTHS, "install-md", f"{START}\n{END}\n",
             "0 example panel tables found"),
            ("a place without its width", TWO, TWO_WIDTHS, "install-txt", txt,
             "p.cfg:4: not gaugeNN=Orvane!Name, x, y, width", PANEL.replace(", 250\n", "\n")),
            ("a place for no gauge of the module", TWO, TWO_WIDTHS, "install-txt", txt,
             "p.cfg:1: Orvane!Clock is not a gauge of the module",
             "gauge00=Orvane!Clock, 1, 2, 3\n"),
            ("no Orvane gauge on the panel", TWO, TWO_WIDTHS, "install-txt", txt,
             "no Orvane gauge lines", "[Window00]\n"),
        ]
        for name, gauges, widths, kind, guide, want, *panel in cases:
            with self.subTest(name):
                code, got, message = run(gauges, widths, kind, guide, *panel)
                self.assertEqual(code, 1)
                self.assertIn(want, message)
                self.assertEqual(got, guide)


if __name__ == "__main__":
    unittest.main()
