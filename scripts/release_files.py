#!/usr/bin/env python3
"""Orvane release files: the texts of the archive in the forms a pilot opens them in, and the
archive itself.

USAGE (scripts/release.sh runs these)
  release_files.py text SRC DST              SRC with Windows line ends (CRLF)
  release_files.py gauges-html GAUGES.md DST the gauge reference as one HTML page
  release_files.py zip STAGE NAME OUT        STAGE/NAME/ as a reproducible zip

Every conversion is a pure function of its input: the same sources give the same bytes.
A construct the converters do not know stops them with the file and line, so that a page
never ships half converted.
"""
import html
import os
import re
import sys
import zipfile


class ConvertError(Exception):
    pass


def crlf(text):
    """Windows line ends, whatever the input had; a last line always ends."""
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(line + "\r\n" for line in lines)


def write_bytes(path, data):
    with open(path, "wb") as out:
        out.write(data)


LINK_RE = re.compile(r"\[([^\]]+)\]\(([^)\s]+)\)")


# ---------------------------------------------------------------------------------------------
# The gauge reference as HTML

def slug(title):
    """The anchor of a heading: lower case, words joined by hyphens."""
    return re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-")


def html_inline(text):
    """Markdown inline marks to HTML: code, bold, emphasis, images and links; the rest escaped."""
    parts = re.split(r"(`[^`]*`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("<code>" + html.escape(part[1:-1], quote=False) + "</code>")
            continue
        piece = html.escape(part.replace("\\|", "|"), quote=False)
        piece = re.sub(r"!\[([^\]]*)\]\(([^)\s]+)\)",
                       lambda m: f'<img src="{html.escape(m.group(2))}" alt="{m.group(1)}">', piece)
        piece = LINK_RE.sub(lambda m: f'<a href="{html.escape(m.group(2))}">{m.group(1)}</a>', piece)
        piece = re.sub(r"\*\*([^*]+)\*\*", r"<strong>\1</strong>", piece)
        piece = re.sub(r"(?<![\w*])\*([^*\s][^*]*)\*(?![\w*])", r"<em>\1</em>", piece)
        out.append(piece)
    return "".join(out)


def table_cells(line):
    """The cells of a markdown table row; a \\| inside a cell stays a bar."""
    body = line.strip()
    if not (body.startswith("|") and body.endswith("|")):
        return None
    cells = re.split(r"(?<!\\)\|", body[1:-1])
    return [c.strip() for c in cells]


STYLE = """body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em;
       line-height: 1.4; color: #222; background: #fff; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
th { background: #eee; }
code { font-family: monospace; }
img { display: block; margin: 0.5em 0; }
nav ul { columns: 3; }"""


def gauges_html(markdown, source="gauges.md"):
    """The gauge reference as a page of its own, with a list of the gauges at its top. Written
    out in ASCII, other characters as character references."""
    lines = markdown.replace("\r\n", "\n").split("\n")
    body, toc, title = [], [], "Orvane gauges"
    paragraph, items = [], []
    i = 0

    def flush():
        nonlocal paragraph, items
        if paragraph:
            body.append("<p>" + html_inline(" ".join(paragraph)) + "</p>")
            paragraph = []
        if items:
            body.append("<ul>" + "".join(f"<li>{html_inline(t)}</li>" for t in items) + "</ul>")
            items = []

    while i < len(lines):
        line = lines[i].rstrip()
        number = i + 1
        i += 1
        if not line:
            flush()
            continue
        heading = re.match(r"^(#{1,4}) (.*)$", line)
        if heading:
            flush()
            level, text = len(heading.group(1)), heading.group(2)
            if level == 1:
                title = text
                body.append(f"<h1>{html_inline(text)}</h1>")
            else:
                anchor = slug(text)
                if level == 2:
                    toc.append((anchor, text))
                body.append(f'<h{level} id="{anchor}">{html_inline(text)}</h{level}>')
            continue
        if line.startswith("|"):
            flush()
            head = table_cells(line)
            rule = table_cells(lines[i]) if i < len(lines) else None
            if head is None or rule is None or not all(re.fullmatch(r":?-+:?", c) for c in rule):
                raise ConvertError(f"{source}:{number}: a table must open with a header row and a rule")
            i += 1
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = table_cells(lines[i])
                if cells is None or len(cells) != len(head):
                    raise ConvertError(f"{source}:{i + 1}: a table row must have {len(head)} cells")
                rows.append(cells)
                i += 1
            out = ["<table>", "<tr>" + "".join(f"<th>{html_inline(c)}</th>" for c in head) + "</tr>"]
            out += ["<tr>" + "".join(f"<td>{html_inline(c)}</td>" for c in r) + "</tr>" for r in rows]
            body.append("\n".join(out + ["</table>"]))
            continue
        if line.startswith("- "):
            if paragraph:
                flush()
            items.append(line[2:])
            continue
        if line.startswith("  ") and items:
            items[-1] += " " + line.strip()
            continue
        if line.startswith(("```", ">", "<", "    ", "* ")):
            raise ConvertError(f"{source}:{number}: not a construct of the gauge reference: {line}")
        if items:
            flush()
        paragraph.append(line)
    flush()
    nav = ""
    if toc:
        nav = ("<nav><ul>" + "".join(f'<li><a href="#{a}">{html_inline(t)}</a></li>' for a, t in toc)
               + "</ul></nav>")
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n<style>\n{STYLE}\n</style>\n</head>\n<body>\n"
            + "\n".join(body[:1] + ([nav] if nav else []) + body[1:]) + "\n</body>\n</html>\n")


# ---------------------------------------------------------------------------------------------
# The archive

def make_zip(stage, name, out):
    """Files in byte order of their names, each stamped 1980-01-01 00:00 and mode 0644."""
    paths = []
    for folder, _, files in os.walk(os.path.join(stage, name)):
        for f in files:
            paths.append(os.path.relpath(os.path.join(folder, f), stage))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for rel in sorted(paths, key=lambda p: p.encode()):
            info = zipfile.ZipInfo(rel.replace(os.sep, "/"), date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            with open(os.path.join(stage, rel), "rb") as src:
                z.writestr(info, src.read(), compresslevel=9)


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main(argv):
    commands = {"text": 2, "gauges-html": 2, "zip": 3}
    if len(argv) < 2 or argv[1] not in commands or len(argv) != 2 + commands[argv[1]]:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    command, args = argv[1], argv[2:]
    try:
        if command == "text":
            write_bytes(args[1], crlf(read_text(args[0])).encode("utf-8"))
        elif command == "gauges-html":
            page = gauges_html(read_text(args[0]), args[0])
            write_bytes(args[1], page.encode("ascii", "xmlcharrefreplace"))
        else:
            make_zip(*args)
    except (ConvertError, OSError, UnicodeDecodeError) as e:
        print(f"release: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
