#!/usr/bin/env python3
"""The release archive unpacked as a pilot unpacks it: every file it names is in it, every link
of its pages leads somewhere inside it, and what it says about the gauges is what the module has.

USAGE
  check_archive.py ARCHIVE [--panel ORVANE_PANEL] [--gau ORVANE_GAU]
    ARCHIVE   dist/Orvane-<version>.zip
    --panel   orvane-panel: the gauge tables of README.txt and INSTALL.txt are held to the
              module's names, order and sizes, and the archive's example panel must draw
              with every line read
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
SIMULATOR_FILES = {"fs9.exe"}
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


def check_gauge_tables(top, panel, fault):
    described = json.loads(subprocess.run([panel, "describe", "--format", "json"], check=True,
                                          capture_output=True, text=True).stdout)["gauges"]
    want = [(g["gauge"], g["size"][0], g["size"][1]) for g in described]
    for rel, header in (("README.txt", "Name "), ("INSTALL.txt", "Gauge name ")):
        got = gauge_table(open(os.path.join(top, rel), encoding="ascii").read(), header)
        if got != want:
            fault(f"{rel}: the gauge table is not the module's: it has {got}, the module {want}")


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
        changes = open(os.path.join(top, "CHANGES.txt"), encoding="ascii", errors="replace").read()
        if not re.search(rf"^{re.escape(version)} - \d{{4}}-\d{{2}}-\d{{2}}$", changes, re.MULTILINE):
            fault(f"CHANGES.txt has no section for {version}")
        if opts.gau and open(opts.gau, "rb").read() != open(os.path.join(top, "Orvane.gau"), "rb").read():
            fault(f"Orvane.gau is not {opts.gau}")
        if opts.panel:
            check_gauge_tables(top, opts.panel, fault)
            check_example_panel(top, opts.panel, fault)
        count = len(files)
    if fault.lines:
        print("\n".join(f"archive: {line}" for line in fault.lines), file=sys.stderr)
        return 1
    print(f"archive: {opts.archive}: {count} files, every name and link inside it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
