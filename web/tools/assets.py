#!/usr/bin/env python3
"""Writes the browser edition's generated files into the site folder:

  pictures.js  every picture of the windows (resources/*.xpm and
               resources/forms/*.xpm) as a PNG data URL, by XPM name;
  sounds.js    the click (resources/click.wav) and the media player bar's
               sound (resources/Sok.wav) as data URLs.

    python3 web/tools/assets.py SOURCE_DIR SITE_DIR
"""
import base64
import json
import pathlib
import re
import struct
import sys
import zlib


def parse_xpm(text):
    """The RGBA rows of an XPM picture (one character a pixel)."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    width, height, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + ncolours]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = (0, 0, 0, 0)
        else:
            v = value.lstrip("#")
            colours[key] = (int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16), 255)
    rows = []
    for line in strings[1 + ncolours:1 + ncolours + height]:
        rows.append([colours[line[i * cpp:(i + 1) * cpp]] for i in range(width)])
    return width, height, rows


def png(width, height, rows):
    """A PNG file (8-bit RGBA, no interlace) of the rows."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(source, site):
    source, site = pathlib.Path(source), pathlib.Path(site)
    pictures = {}
    for path in sorted(source.glob("resources/*.xpm")) + sorted(source.glob("resources/forms/*.xpm")):
        data = png(*parse_xpm(path.read_text()))
        pictures[path.stem] = "data:image/png;base64," + base64.b64encode(data).decode()
    (site / "pictures.js").write_text(
        "// Generated from resources/*.xpm by web/tools/assets.py.\n"
        "export const pictures = " + json.dumps(pictures, indent=0) + ";\n")
    sounds = {}
    for name in ("click", "Sok"):
        data = (source / "resources" / (name + ".wav")).read_bytes()
        sounds[name] = "data:audio/wav;base64," + base64.b64encode(data).decode()
    (site / "sounds.js").write_text(
        "// Generated from resources/*.wav by web/tools/assets.py.\n"
        "export const sounds = " + json.dumps(sounds, indent=0) + ";\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: assets.py SOURCE_DIR SITE_DIR")
    main(sys.argv[1], sys.argv[2])
