#!/usr/bin/env python3
"""The release archive unpacked as a pilot unpacks it: every file it names is in it, every link
of its pages leads somewhere inside it, and what it says about the gauges is what the module has.

USAGE
  check_archive.py ARCHIVE [--panel ORVANE_PANEL] [--gau ORVANE_GAU]
    ARCHIVE   dist/Orvane-<version>.zip
    --panel   orvane-panel: the gauge tables of README.txt and INSTALL.txt are held to the
              module's names, order and sizes, the knob places INSTALL.txt gives to the
              module's click areas, the example panel's figures to its panel.cfg, and the
              archive's example panel must draw with every line read
    --gau     the module the archive must carry, byte for byte
Prints one line per fault and exits 1 if there is any.
"""
import argparse
import hashlib
import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse
import zipfile

# Names in the texts that are the simulator's own, not files of the archive: its program,
# places in its folders, and addresses on the web.
SIMULATOR_FILES = {"fs9.exe", "aircraft.cfg"}  # the simulator's, and each aircraft's own
ELSEWHERE_RE = re.compile(r"[A-Za-z]:\\.*$|Aircraft\\.*$|https?://\S+")
FILE_NAME_RE = re.compile(r"[A-Za-z0-9_.<>\\/-]*[A-Za-z0-9_>]\.(?:gau|txt|html|cfg|bmp|png|md)\b"
                          r"|\b[a-z]+(?:\\[a-z]+)*\\(?=[\s,;.)]|$)", re.IGNORECASE)


class Faults:
    def __init__(self):
        self.lines = []

    def __call__(self, text):
        self.lines.append(text)


def unpack(archive, into, fault):
    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        tops = {n.split("/", 1)[0] for n in names}
        if len(tops) != 1:
            fault(f"the archive must hold one folder, not {sorted(tops)}")
        for n in names:
            if n.startswith("/") or ".." in n.split("/") or "\\" in n:
                fault(f"unsafe member name {n!r}")
                return None
        z.extractall(into)
    return os.path.join(into, sorted(tops)[0])


def archive_files(top):
    out = set()
    for folder, _, files in os.walk(top):
        for f in files:
            out.add(os.path.relpath(os.path.join(folder, f), top).replace(os.sep, "/"))
    return out


# The panel editor: a program in one page, kept byte for byte as the build made it.
EDITOR = "orvane-editor.html"


def check_text_files(top, files, fault):
    """Plain ASCII with Windows line ends, as Notepad opens them."""
    for rel in sorted(files):
        if not rel.endswith((".txt", ".cfg", ".html")) and rel != "SHA256SUMS":
            continue
        if rel == EDITOR:
            continue
        data = open(os.path.join(top, rel), "rb").read()
        if any(b > 0x7F for b in data):
            fault(f"{rel}: not plain ASCII")
        bare = data.replace(b"\r\n", b"").count(b"\n")
        if bare or b"\r" in data.replace(b"\r\n", b""):
            fault(f"{rel}: {bare} lines end without CR LF")
        if data and not data.endswith(b"\r\n"):
            fault(f"{rel}: the last line does not end")


def check_sums(top, files, fault):
    listed = {}
    for line in open(os.path.join(top, "SHA256SUMS"), encoding="ascii").read().splitlines():
        digest, _, name = line.partition("  ")
        listed[name] = digest
    for rel in sorted(files - {"SHA256SUMS"}):
        got = hashlib.sha256(open(os.path.join(top, rel), "rb").read()).hexdigest()
        if rel not in listed:
            fault(f"SHA256SUMS: no line for {rel}")
        elif listed[rel] != got:
            fault(f"SHA256SUMS: {rel} does not match")
    for name in sorted(set(listed) - files):
        fault(f"SHA256SUMS names {name}, which is not in the archive")


def named_files(text):
    """The file and folder names a text names: words with a file extension, or ending in \\."""
    for m in FILE_NAME_RE.finditer(text):
        yield m.group(0)


def resolve(name, files, folders):
    """Whether a name a text gives is in the archive (as Windows finds files, in any case): a
    path from the archive's folder, or a bare file name found anywhere in it."""
    path = name.replace("\\", "/").rstrip("/").lower()
    if name.endswith(("\\", "/")):
        return path in {f.lower() for f in folders}
    if "/" in path:
        return path in {f.lower() for f in files}
    return any(f.lower() == path or f.lower().endswith("/" + path) for f in files)


def listing(readme):
    """The names README.txt lists under WHAT IS IN THIS ARCHIVE, as archive paths."""
    names, inside = [], False
    for line in readme.splitlines():
        if line.startswith("WHAT IS IN THIS ARCHIVE"):
            inside = True
        elif inside and re.match(r"^[A-Z][A-Z ,]+$", line):
            break
        elif inside:
            m = re.match(r"^  (\S+)\s{2,}\S", line)
            if m:
                names.append(m.group(1).replace("\\", "/"))
    return names


def check_named(top, files, fault):
    folders = {"/".join(f.split("/")[:i]) for f in files for i in range(1, f.count("/") + 1)}
    for rel in ("README.txt", "INSTALL.txt", "CHANGES.txt"):
        text = open(os.path.join(top, rel), encoding="ascii", errors="replace").read()
        for number, line in enumerate(text.splitlines(), start=1):
            for name in named_files(ELSEWHERE_RE.sub("", line)):
                if "<" in name or ">" in name or name.lower() in SIMULATOR_FILES:
                    continue  # a pattern (Orvane-<version>) or the simulator's own file
                if not resolve(name, files, folders):
                    fault(f"{rel}:{number}: names {name}, which is not in the archive")
    listed = listing(open(os.path.join(top, "README.txt"), encoding="ascii", errors="replace").read())
    if not listed:
        fault("README.txt lists no files under WHAT IS IN THIS ARCHIVE")
    for name in listed:
        if name.rstrip("/") not in (folders if name.endswith("/") else files):
            fault(f"README.txt lists {name}, which is not in the archive")
    for rel in sorted(files):
        if not any(rel == n or (n.endswith("/") and rel.startswith(n)) for n in listed):
            fault(f"README.txt does not list {rel}, which the archive holds")


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.ids = [], set()

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
        for key in ("href", "src"):
            if key in a:
                self.links.append((tag, a[key], self.getpos()[0]))


def check_editor(top, fault, built=None):
    """The editor opens from disk with nothing beside it: every link and picture is inside it."""
    data = open(os.path.join(top, EDITOR), "rb").read()
    if not data.lstrip().lower().startswith(b"<!doctype html>"):
        fault(f"{EDITOR}: not an HTML page")
    page = Links()
    page.feed(data.decode("utf-8", errors="replace"))
    for tag, link, line in page.links:
        parts = urllib.parse.urlsplit(link)
        if parts.scheme != "data" and (parts.scheme or parts.netloc or parts.path):
            fault(f"{EDITOR}:{line}: <{tag}> loads a file: {link[:80]}")
    if b"<script" not in data or b"createOrvane" not in data:
        fault(f"{EDITOR}: the page's program is not inside it")
    if built and open(built, "rb").read() != data:
        fault(f"{EDITOR} is not {built}")


def check_links(top, files, fault):
    for rel in sorted(f for f in files if f.endswith(".html") and f != EDITOR):
        page = Links()
        page.feed(open(os.path.join(top, rel), encoding="utf-8").read())
        if not page.links:
            fault(f"{rel}: no links or pictures at all")
        for tag, link, line in page.links:
            parts = urllib.parse.urlsplit(link)
            if parts.scheme or parts.netloc:
                fault(f"{rel}:{line}: <{tag}> leads out of the archive: {link}")
                continue
            if not parts.path:
                if parts.fragment not in page.ids:
                    fault(f"{rel}:{line}: no anchor #{parts.fragment}")
                continue
            target = os.path.normpath(os.path.join(os.path.dirname(rel),
                                                   urllib.parse.unquote(parts.path)))
            if target.replace(os.sep, "/") not in files:
                fault(f"{rel}:{line}: <{tag}> {link} is not in the archive")


def gauge_table(text, header):
    """Rows 'name  W x H ...' of the table under the line that starts with `header`."""
    rows, inside = [], False
    for line in text.splitlines():
        if line.strip().startswith(header):
            inside = True
            continue
        if inside:
            m = re.match(r"^  (\S.*?)\s{2,}(\d+) x (\d+)(?:\s|$)", line)
            if m:
                rows.append((m.group(1), int(m.group(2)), int(m.group(3))))
            elif line.strip() == "" and rows:
                break
    return rows


def shows_column(text):
    """README.txt's gauge table: each gauge's Shows column, its lines joined."""
    shows, current, inside = {}, None, False
    for line in text.splitlines():
        if line.strip().startswith("Name "):
            inside = True
            continue
        if not inside:
            continue
        m = re.match(r"^  (\S.*?)\s{2,}\d+ x \d+\s{2,}(\S.*)$", line)
        if m:
            current = m.group(1)
            shows[current] = m.group(2).strip()
        elif line.startswith(" " * 20) and current:
            shows[current] += " " + line.strip()
        elif line.strip() == "" and shows:
            break
    return shows


# A gauge line in a text: "gauge00=Orvane!Airspeed, 20, 100".
GAUGE_LINE_RE = re.compile(r"=Orvane!([^,<\"]+?)\s*,")


def check_gauge_lines(top, described, fault):
    """Every gauge a text's example panel.cfg lines name is a gauge of the module."""
    names = {g["gauge"].lower() for g in described}
    for rel in ("README.txt", "INSTALL.txt"):
        for number, line in enumerate(text_lines(top, rel), start=1):
            for m in GAUGE_LINE_RE.finditer(line):
                if m.group(1).lower() not in names:
                    fault(f"{rel}:{number}: Orvane!{m.group(1)} is not a gauge of the module")


def check_shows(top, described, fault):
    """What README.txt says each gauge shows is what the gauge reference says."""
    said = shows_column(open(os.path.join(top, "README.txt"), encoding="ascii").read())
    for g in described:
        if g.get("shows") and said.get(g["gauge"]) != g["shows"]:
            fault(f"README.txt: {g['gauge']} shows \"{g['shows']}\", the text says "
                  f"\"{said.get(g['gauge'])}\"")


def described_gauges(panel):
    return json.loads(subprocess.run([panel, "describe", "--format", "json"], check=True,
                                     capture_output=True, text=True).stdout)["gauges"]


def check_gauge_tables(top, described, fault):
    want = [(g["gauge"], g["size"][0], g["size"][1]) for g in described]
    for rel, header in (("README.txt", "Name "), ("INSTALL.txt", "Gauge name ")):
        got = gauge_table(open(os.path.join(top, rel), encoding="ascii").read(), header)
        if got != want:
            fault(f"{rel}: the gauge table is not the module's: it has {got}, the module {want}")


def example_window(top):
    """The archive's example panel: its size_mm and its Orvane gauges in file order, each
    (name, x, y, width)."""
    size, gauges = None, []
    for line in open(os.path.join(top, "examples", "panel", "panel.cfg"), encoding="ascii",
                     errors="replace").read().splitlines():
        line = line.split("//")[0].strip()
        m = re.match(r"(?i)size_mm\s*=\s*(\d+)\s*,\s*(\d+)$", line)
        if m:
            size = (int(m.group(1)), int(m.group(2)))
        m = re.match(r"(?i)gauge\d+\s*=\s*Orvane!([^,]+?)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)",
                     line)
        if m:
            gauges.append((m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))))
    return size, gauges


def bmp_size(path):
    """Width and height of a BMP file, from its header."""
    data = open(path, "rb").read(26)
    if data[:2] != b"BM" or len(data) < 26:
        return None
    return int.from_bytes(data[18:22], "little", signed=True), abs(
        int.from_bytes(data[22:26], "little", signed=True))


def text_lines(top, rel):
    return open(os.path.join(top, rel), encoding="ascii", errors="replace").read().splitlines()


# "The example panel is 1770 x 745": a size a text gives the example panel, in the same
# sentence part as its name.
EXAMPLE_SIZE_RE = re.compile(r"example panel\b[^.;:]*?\b(\d+) x (\d+)", re.IGNORECASE)
# A row of INSTALL.txt's table of the example panel: name, left, top, width, own width.
EXAMPLE_ROW_RE = re.compile(r"^  (\S.*?)\s{2,}(\d+)\s+(\d+)\s+(\d+)\s+(\d+)$")
# A knob place in INSTALL.txt: "Altimeter (face 250 x 270): x 89-151, y 216-255, ...".
KNOB_RE = re.compile(r"^  (\S.*?) \(face (\d+) x (\d+)\): x (\d+)-(\d+), y (\d+)-(\d+)")


def check_example_figures(top, described, fault):
    """Every figure the texts give the example panel is the panel's own: its size, and each
    gauge's place and width in INSTALL.txt's table, with the gauge's own width."""
    size, placed = example_window(top)
    background = bmp_size(os.path.join(top, "examples", "panel", "Orvane_Panel.bmp"))
    for rel in ("README.txt", "INSTALL.txt", "CHANGES.txt"):
        for number, line in enumerate(text_lines(top, rel), start=1):
            for m in EXAMPLE_SIZE_RE.finditer(line):
                said = (int(m.group(1)), int(m.group(2)))
                if said != size or said != background:
                    fault(f"{rel}:{number}: the example panel is {said[0]} x {said[1]}; its "
                          f"size_mm is {size} and its background {background}")
    own = {g["gauge"]: g["width_mm"] for g in described}
    rows, inside = [], False
    lines = text_lines(top, "INSTALL.txt")
    for number, line in enumerate(lines, start=1):
        if re.match(r"^  Gauge\s{2,}Left\s{2,}Top\s{2,}Width\s{2,}Own width$", line):
            inside = True
            continue
        if inside:
            m = EXAMPLE_ROW_RE.match(line)
            if not m:
                break
            rows.append((number, m.group(1), *(int(g) for g in m.groups()[1:])))
    if not rows:
        fault("INSTALL.txt has no table of the example panel (Gauge  Left  Top  Width  Own width)")
        return
    for i, (number, name, x, y, width, own_width) in enumerate(rows):
        want = placed[i] if i < len(placed) else None
        if want != (name, x, y, width):
            fault(f"INSTALL.txt:{number}: the example panel's gauge {i} is {want}, the text says "
                  f"{(name, x, y, width)}")
        if own.get(name) != own_width:
            fault(f"INSTALL.txt:{number}: {name} is {own.get(name)} units wide of its own, the "
                  f"text says {own_width}")
    if len(rows) < len(placed):
        fault(f"INSTALL.txt: the table of the example panel leaves out {placed[len(rows):]}")


def knob_area(gauge):
    """The whole click area of a gauge, cut to its face: (x0, x1, y0, y1), each the first or
    last pixel a click reaches, as a pilot reads "x 89-151"; or None."""
    boxes = []
    for c in gauge["clicks"]:
        x, y, w, h = c["box"]
        boxes.append((max(x, 0), min(x + w, gauge["size"][0]) - 1, max(y, 0),
                      min(y + h, gauge["size"][1]) - 1))
    if not boxes:
        return None
    return (min(b[0] for b in boxes), max(b[1] for b in boxes), min(b[2] for b in boxes),
            max(b[3] for b in boxes))


def check_knob_places(top, described, fault):
    """Each knob place INSTALL.txt gives is the module's click area, on a face of the
    module's size, and every gauge that takes clicks has one."""
    by_name = {g["gauge"]: g for g in described}
    stated = set()
    for number, line in enumerate(text_lines(top, "INSTALL.txt"), start=1):
        m = KNOB_RE.match(line)
        if not m:
            continue
        name, figures = m.group(1), tuple(int(g) for g in m.groups()[1:])
        stated.add(name)
        g = by_name.get(name)
        if g is None:
            fault(f"INSTALL.txt:{number}: gives a knob to {name}, which the module does not have")
            continue
        area = knob_area(g)
        if area is None:
            fault(f"INSTALL.txt:{number}: gives a knob to {name}, which takes no clicks")
        elif figures != (*g["size"], *area):
            fault(f"INSTALL.txt:{number}: {name} (face {g['size'][0]} x {g['size'][1]}) has its "
                  f"knob area at x {area[0]}-{area[1]}, y {area[2]}-{area[3]}; the text says face "
                  f"{figures[0]} x {figures[1]}, x {figures[2]}-{figures[3]}, "
                  f"y {figures[4]}-{figures[5]}")
    for g in described:
        if g["clicks"] and g["gauge"] not in stated:
            fault(f"INSTALL.txt does not say where {g['gauge']}'s knob is "
                  f"('  {g['gauge']} (face W x H): x A-B, y C-D')")


# Words of the project that a reader of the archive alone cannot follow: programs it does
# not carry, and units no face or pilot uses.
NOT_IN_ARCHIVE_RE = re.compile(r"\borvane-panel\b|\bhost units?\b|\bscripts/|\bdocs/",
                               re.IGNORECASE)


def check_archive_words(top, files, fault):
    for rel in ("README.txt", "INSTALL.txt", "CHANGES.txt", "GAUGES.html"):
        for number, line in enumerate(text_lines(top, rel), start=1):
            for m in NOT_IN_ARCHIVE_RE.finditer(line):
                fault(f"{rel}:{number}: '{m.group(0)}' means nothing to a reader of the archive")


def check_copyright(top, fault):
    """The licence's copyright line is the one in the module's version record."""
    lines = [l.strip() for l in text_lines(top, "LICENSE.txt") if l.startswith("Copyright")]
    if len(lines) != 1:
        fault(f"LICENSE.txt must have one copyright line, not {lines}")
        return
    module = open(os.path.join(top, "Orvane.gau"), "rb").read()
    if (lines[0] + "\0").encode("utf-16-le") not in module:
        fault(f"Orvane.gau's version record does not say \"{lines[0]}\", as LICENSE.txt does")


def check_example_panel(top, panel, fault):
    """The archive's example panel draws: its background found, every line of it read."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "example.png")
        run = subprocess.run([panel, "render", "--panel-cfg",
                              os.path.join(top, "examples", "panel", "panel.cfg"), "-o", out],
                             capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            fault(f"examples/panel/panel.cfg does not draw cleanly (exit {run.returncode}): "
                  f"{run.stderr.strip()}")


def main():
    args = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    args.add_argument("archive")
    args.add_argument("--panel")
    args.add_argument("--gau")
    args.add_argument("--editor")
    opts = args.parse_args()
    fault = Faults()
    with tempfile.TemporaryDirectory() as work:
        top = unpack(opts.archive, work, fault)
        if top is None:
            print("\n".join(fault.lines), file=sys.stderr)
            return 1
        files = archive_files(top)
        version = os.path.basename(top).removeprefix("Orvane-")
        for need in ("Orvane.gau", "README.txt", "INSTALL.txt", "CHANGES.txt", "GAUGES.html",
                     "LICENSE.txt", "SHA256SUMS", "examples/panel/panel.cfg", EDITOR):
            if need not in files:
                fault(f"{need} is missing")
        if fault.lines:
            print("\n".join(fault.lines), file=sys.stderr)
            return 1
        check_text_files(top, files, fault)
        check_sums(top, files, fault)
        check_named(top, files, fault)
        check_links(top, files, fault)
        check_editor(top, fault, opts.editor)
        check_archive_words(top, files, fault)
        check_copyright(top, fault)
        changes = open(os.path.join(top, "CHANGES.txt"), encoding="ascii", errors="replace").read()
        if not re.search(rf"^{re.escape(version)} - \d{{4}}-\d{{2}}-\d{{2}}$", changes, re.MULTILINE):
            fault(f"CHANGES.txt has no section for {version}")
        if opts.gau and open(opts.gau, "rb").read() != open(os.path.join(top, "Orvane.gau"), "rb").read():
            fault(f"Orvane.gau is not {opts.gau}")
        if opts.panel:
            described = described_gauges(opts.panel)
            check_gauge_tables(top, described, fault)
            check_example_figures(top, described, fault)
            check_knob_places(top, described, fault)
            check_shows(top, described, fault)
            check_gauge_lines(top, described, fault)
            check_example_panel(top, opts.panel, fault)
        count = len(files)
    if fault.lines:
        print("\n".join(f"archive: {line}" for line in fault.lines), file=sys.stderr)
        return 1
    print(f"archive: {opts.archive}: {count} files, every name and link inside it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
