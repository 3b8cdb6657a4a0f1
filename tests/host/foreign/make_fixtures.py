#!/usr/bin/env python3
"""Orvane host tests: another maker's XML gauge as aircraft ship them, for the face reader.

USAGE
  make_fixtures.py OUTDIR
Writes into OUTDIR:
  Dial.xml, dial_face.bmp     an XML gauge "Dial" whose face is a lopsided 120 x 80 8-bit BMP
                              (a red block top left, a blue one bottom right, so that a flipped
                              or turned face shows), sized 120,80 by its ImageSizes
  Tape.xml, tape_face.bmp     a later simulator's form (<SimBase.Document>, <Size X= Y=>)
                              with a 24-bit 30 x 90 face
  Bare.xml                    a gauge that names an image the cabinet does not hold
  maker_face.bmp, maker_mark.bmp, maker_needle.bmp
                              the bitmaps of another maker's C gauge module
                              (maker_module.cpp): a lopsided 50 x 25 8-bit face, a 10 x 10
                              24-bit mark with a black border, a 20 x 3 needle
The cabinets are made from these by gcab (tests/host/CMakeLists.txt).
"""
import os
import struct
import sys


def bmp8(width, height, pixel):
    """An 8-bit BMP, bottom-up, with a palette of the colours `pixel(x, y)` returns."""
    colours = []
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            c = pixel(x, y)
            if c not in colours:
                colours.append(c)
            row.append(colours.index(c))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in colours)
    palette += b"\0" * (4 * (256 - len(colours)))
    pixels = b"".join(reversed(rows))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835,
                       256, 0)
    return header + info + palette + pixels


def bmp24(width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def dial_pixel(x, y):
    if x < 30 and y < 20:
        return (220, 30, 30)   # red, top left
    if x >= 100 and y >= 60:
        return (30, 30, 220)   # blue, bottom right
    return (200, 200, 190)     # the dial's grey


def tape_pixel(x, y):
    return (250, 250, 250) if y < 10 else (20, 120, 20)


DIAL_XML = """<?xml version="1.0" encoding="UTF-8"?>
<Gauge Name="Dial" Version="1.0">
   <Image Name="dial_face.bmp" ImageSizes="120,80"/>
   <Element>
      <Position X="60" Y="40"/>
      <Image Name="dial_needle.bmp" PointsTo="East"/>
      <Rotate><Value>(A:Airspeed select indicated or true,knots) 0.02 *</Value></Rotate>
   </Element>
</Gauge>
"""

TAPE_XML = """<?xml version="1.0" encoding="UTF-8"?>
<SimBase.Document Type="AceXML" version="1,0" id="Tape">
  <SimGauge.Gauge id="Tape" ArtDirectory=".">
    <Size X="30" Y="90"/>
    <Element id="Face"><Image id="tape_face.bmp" Name="tape_face.bmp"/></Element>
  </SimGauge.Gauge>
</SimBase.Document>
"""

BARE_XML = """<Gauge Name="Bare"><Image Name="missing.bmp"/></Gauge>
"""


def face_pixel(x, y):
    if x < 10 and y < 5:
        return (250, 200, 0)   # amber, top left
    if x >= 45 and y >= 20:
        return (0, 160, 80)    # green, bottom right
    return (40, 40, 48)


def mark_pixel(x, y):
    if x in (0, 9) or y in (0, 9):
        return (0, 0, 0)       # see-through border
    return (230, 230, 230)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "Dial.xml": DIAL_XML.encode(),
        "dial_face.bmp": bmp8(120, 80, dial_pixel),
        "Tape.xml": TAPE_XML.encode(),
        "tape_face.bmp": bmp24(30, 90, tape_pixel),
        "Bare.xml": BARE_XML.encode(),
        "maker_face.bmp": bmp8(50, 25, face_pixel),
        "maker_mark.bmp": bmp24(10, 10, mark_pixel),
        "maker_needle.bmp": bmp8(20, 3, lambda x, y: (255, 255, 255)),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
