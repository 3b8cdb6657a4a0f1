#!/usr/bin/env python3
"""Orvane guide tables: the gauge tables of the install guides and of the archive's README,
written from the build, each in its guide's own form; the words around them are left as
they are.

USAGE (scripts/gallery.sh runs it)
  guide_tables.py DESCRIBED WIDTHS PANEL_CFG KIND=GUIDE...
    DESCRIBED  orvane-panel describe --format json: each gauge's name, size and what it shows
    WIDTHS     orvane-artwork --readable-widths: "NAME<TAB>width" lines, "any" for a face
               without numerals
    PANEL_CFG  the example panel (examples/panel/panel.cfg): its Orvane gauge lines, in
               file order, each gaugeNN=Orvane!Name, x, y, width
    KIND=GUIDE a guide to rewrite in place, one of
               install-md=docs/install.md   the gauge table and the example panel's table,
                                            each between its two marker lines
                                            (<!-- gauge table ... --> to
                                            <!-- end of gauge table -->, and the same with
                                            "example panel table")
               install-txt=INSTALL.txt      the gauge table from its "  Gauge name " line
                                            to the first blank line (or the guide's end),
                                            and the example panel's from its "  Gauge  "
                                            line
               readme-txt=README.txt        the table from its "  Name " line to the first
                                            blank line (or the guide's end)
A guide keeps its own line ends. The text guides stay plain ASCII of at most 78 columns.
Stops, naming the guide, when its table cannot be found once or a row cannot be written.
"""
import json
import re
import sys
import textwrap

TEXT_COLUMNS = 78  # what Notepad shows without wrapping
MD_START = "<!-- gauge table: made from the build by scripts/gallery.sh; edit the words around it -->"
MD_END = "<!-- end of gauge table -->"
MD_EXAMPLE_START = ("<!-- example panel table: made from the build by scripts/gallery.sh; "
                    "edit the words around it -->")
MD_EXAMPLE_END = "<!-- end of example panel table -->"
EXAMPLE_LINE_RE = re.compile(
    r"(?i)gauge\d+\s*=\s*Orvane!([^,]+?)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$")


class GuideError(Exception):
    pass


def read_gauges(described_path, widths_path):
    gauges = json.load(open(described_path, encoding="utf-8"))["gauges"]
    widths = {}
    for number, line in enumerate(open(widths_path, encoding="utf-8").read().splitlines(), 1):
        name, tab, width = line.partition("\t")
        if not tab or not (width == "any" or width.isdigit()):
            raise GuideError(f"{widths_path}:{number}: not NAME<TAB>width: {line!r}")
        widths[name] = width
    for g in gauges:
        if g["gauge"] not in widths:
            raise GuideError(f"{widths_path}: no readable width for {g['gauge']}")
        if not g.get("shows"):
            raise GuideError(f"{described_path}: the reference does not say what {g['gauge']} shows")
        g["readable"] = widths[g["gauge"]]
    return gauges


def read_example(panel_cfg, gauges):
    """The example panel's Orvane gauges in file order: (name, x, y, width, own width)."""
    own = {g["gauge"]: g["size"][0] for g in gauges}
    placed = []
    for number, line in enumerate(open(panel_cfg, encoding="utf-8").read().splitlines(), 1):
        m = EXAMPLE_LINE_RE.match(line.split("//")[0].strip())
        if not m:
            if re.search(r"(?i)=\s*Orvane!", line.split("//")[0]):
                raise GuideError(f"{panel_cfg}:{number}: not gaugeNN=Orvane!Name, x, y, width")
            continue
        if m.group(1) not in own:
            raise GuideError(f"{panel_cfg}:{number}: Orvane!{m.group(1)} is not a gauge of the "
                             "module")
        placed.append((m.group(1), *(int(g) for g in m.groups()[1:]), own[m.group(1)]))
    if not placed:
        raise GuideError(f"{panel_cfg}: no Orvane gauge lines")
    return placed


def name_column(gauges):
    """The text tables' name column: the longest name and three spaces, 22 at least."""
    return max([22] + [len(g["gauge"]) + 3 for g in gauges])


def install_md(gauges):
    rows = ["| Gauge name | Own width | Reads from width | Shows |", "|---|---|---|---|"]
    for g in gauges:
        rows.append(f"| `{g['gauge']}` | {g['size'][0]} | {g['readable']} | {g['shows']} |")
    return rows


def example_md(placed):
    rows = ["| Gauge | Left | Top | Width | Own width |", "|---|---|---|---|---|"]
    for name, x, y, width, own in placed:
        rows.append(f"| {name} | {x} | {y} | {width} | {own} |")
    return rows


def example_txt(placed):
    name = max([21] + [len(p[0]) + 2 for p in placed])
    rows = ["  " + "Gauge".ljust(name) + "  Left    Top   Width   Own width"]
    for n, x, y, width, own in placed:
        rows.append("  " + n.ljust(name) + f"{x:>6}{y:>7}{width:>8}{own:>12}")
    return rows


def own_size(g):
    return f"{g['size'][0]} x {g['size'][1]}"


def install_txt(gauges):
    name = name_column(gauges)
    rows = ["  " + "Gauge name".ljust(name) + "Own size    Reads from width"]
    for g in gauges:
        rows.append("  " + g["gauge"].ljust(name) + own_size(g).ljust(12) + g["readable"])
    return rows


def readme_txt(gauges):
    name = name_column(gauges)
    indent = " " * (2 + name + 12)
    rows = ["  " + "Name".ljust(name) + "Own size    Shows"]
    for g in gauges:
        first = "  " + g["gauge"].ljust(name) + own_size(g).ljust(12)
        rows += textwrap.wrap(g["shows"], TEXT_COLUMNS, initial_indent=first,
                              subsequent_indent=indent, break_long_words=False,
                              break_on_hyphens=False)
    return rows


def replace_block(lines, start, end, rows, guide, keep_markers, what="gauge tables"):
    """`lines` with the block from the line `start` picks to the line `end` picks
    (exclusive) made `rows`; the marker lines stay when `keep_markers`. A block without
    marker lines may run to the guide's end."""
    starts = [i for i, line in enumerate(lines) if start(line)]
    if len(starts) != 1:
        raise GuideError(f"{guide}: {len(starts)} {what} found, not one")
    first = starts[0]
    last = next((i for i in range(first + 1, len(lines)) if end(lines[i])), None)
    if last is None and not keep_markers:
        last = len(lines)
    if last is None:
        raise GuideError(f"{guide}: the table at line {first + 1} does not end")
    if keep_markers:
        return lines[: first + 1] + rows + lines[last:]
    return lines[:first] + rows + lines[last:]


def text_rows(rows, guide):
    for number, row in enumerate(rows, 1):
        if len(row) > TEXT_COLUMNS or not row.isascii():
            raise GuideError(f"{guide}: row {number} of a gauge table is not ASCII of at "
                             f"most {TEXT_COLUMNS} columns: {row!r}")
    return rows


def rewrite(kind, guide, gauges, placed):
    data = open(guide, "rb").read().decode("utf-8")
    newline = "\r\n" if "\r\n" in data else "\n"
    ends = data.endswith(newline)
    lines = data.replace("\r\n", "\n").split("\n")
    if ends:
        lines.pop()
    if kind == "install-md":
        lines = replace_block(lines, lambda l: l == MD_START, lambda l: l == MD_END,
                              install_md(gauges), guide, True)
        lines = replace_block(lines, lambda l: l == MD_EXAMPLE_START,
                              lambda l: l == MD_EXAMPLE_END, example_md(placed), guide, True,
                              "example panel tables")
    elif kind == "install-txt":
        lines = replace_block(lines, lambda l: l.startswith("  Gauge name "),
                              lambda l: l.strip() == "", text_rows(install_txt(gauges), guide),
                              guide, False)
        lines = replace_block(lines, lambda l: re.match(r"  Gauge  ", l) is not None,
                              lambda l: l.strip() == "", text_rows(example_txt(placed), guide),
                              guide, False, "example panel tables")
    elif kind == "readme-txt":
        lines = replace_block(lines, lambda l: l.startswith("  Name "),
                              lambda l: l.strip() == "", text_rows(readme_txt(gauges), guide),
                              guide, False)
    else:
        raise GuideError(f"unknown guide kind '{kind}' (install-md, install-txt, readme-txt)")
    with open(guide, "wb") as out:
        out.write((newline.join(lines) + (newline if ends else "")).encode("utf-8"))


def main(argv):
    if len(argv) < 5 or any("=" not in a for a in argv[4:]):
        sys.stderr.write(__doc__)
        return 2
    try:
        gauges = read_gauges(argv[1], argv[2])
        placed = read_example(argv[3], gauges)
        for arg in argv[4:]:
            kind, _, guide = arg.partition("=")
            rewrite(kind, guide, gauges, placed)
    except (GuideError, OSError, ValueError, KeyError) as e:
        print(f"guide_tables: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
