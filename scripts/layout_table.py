#!/usr/bin/env python3
"""Orvane layout table: the host model's table of where each field of the host's records and
each host service sits in a 32-bit module, and how each offset is known, written from
frame/record_layout.def; the words around the table are left as they are.

USAGE (scripts/gallery.sh runs it)
  layout_table.py RECORD_LAYOUT GUIDE
    RECORD_LAYOUT  frame/record_layout.def
    GUIDE          docs/host-model.md, rewritten in place between its two marker lines
                   (<!-- record layout table ... --> to <!-- end of record layout table -->)
Stops, naming the file and line, when a row of the def cannot be read or the markers are not
found once.
"""
import re
import sys

START = ("<!-- record layout table: made from frame/record_layout.def by scripts/gallery.sh; "
         "edit the words around it -->")
END = "<!-- end of record layout table -->"

ROW_RE = re.compile(r'^ORVANE_(RECORD|FIELD|SERVICE)\((.*)\)\s*$')
RECORD_RE = re.compile(r'^(\w+), (\d+), "(.*)"$')
FIELD_RE = re.compile(r'^(\w+), (\w+), (\d+), "(.*)"$')
SERVICE_RE = re.compile(r'^(\w+), (0x[0-9A-Fa-f]+), (\d+), "(.*)"$')


class LayoutError(Exception):
    pass


def cell(text):
    return text.replace("|", "\\|")


def how_known(evidence, where):
    """("seen" or "inferred", the rest) from a row's evidence text."""
    kind, colon, reason = evidence.partition(": ")
    if not colon or kind not in ("seen", "inferred"):
        raise LayoutError(f"{where}: evidence does not start with 'seen: ' or 'inferred: '")
    return kind, reason


def read_rows(path):
    rows = []
    for number, line in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
        match = ROW_RE.match(line)
        if not match:
            continue
        where = f"{path}:{number}"
        kind, args = match.groups()
        if kind == "RECORD":
            m = RECORD_RE.match(args)
            if not m:
                raise LayoutError(f"{where}: not ORVANE_RECORD(record, size, \"evidence\")")
            record, size, evidence = m.groups()
            rows.append((record, "(whole record)", f"{size} bytes", *how_known(evidence, where)))
        elif kind == "FIELD":
            m = FIELD_RE.match(args)
            if not m:
                raise LayoutError(f"{where}: not ORVANE_FIELD(record, field, offset, \"evidence\")")
            record, field, offset, evidence = m.groups()
            rows.append((record, f"`{field}`", f"+{offset}", *how_known(evidence, where)))
        else:
            m = SERVICE_RE.match(args)
            if not m:
                raise LayoutError(
                    f"{where}: not ORVANE_SERVICE(service, offset, words, \"evidence\")")
            service, offset, words, evidence = m.groups()
            plural = "" if words == "1" else "s"
            rows.append(("PANELS", f"`{service}` ({words} word{plural})", f"+{offset}",
                         *how_known(evidence, where)))
    if not rows:
        raise LayoutError(f"{path}: no rows")
    return rows


def table(rows):
    lines = ["| Record | Field | Offset | Known | How |", "|---|---|---|---|---|"]
    for record, field, offset, kind, reason in rows:
        lines.append(f"| {record} | {cell(field)} | {offset} | {kind} | {cell(reason)} |")
    return lines


def rewrite(guide, rows):
    text = open(guide, encoding="utf-8", newline="").read()
    newline = "\r\n" if "\r\n" in text else "\n"
    lines = text.split(newline)
    if lines.count(START) != 1 or lines.count(END) != 1:
        raise LayoutError(f"{guide}: the record layout table's marker lines are not there once each")
    start, end = lines.index(START), lines.index(END)
    if end < start:
        raise LayoutError(f"{guide}: the end marker comes before the start marker")
    lines[start + 1:end] = table(rows)
    open(guide, "w", encoding="utf-8", newline="").write(newline.join(lines))


def main(argv):
    if len(argv) != 3:
        print("usage: layout_table.py RECORD_LAYOUT GUIDE", file=sys.stderr)
        return 2
    try:
        rewrite(argv[2], read_rows(argv[1]))
    except (LayoutError, OSError) as error:
        print(f"layout_table: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
