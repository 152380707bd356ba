#!/usr/bin/python3
"""Builds assets/fonts/engmd1_font.cpp, the toolkit's 8 x 16 Latin font for codes 0x00-0x7F.

The glyphs come from the code page 437 build of Terminus Font (OFL-1.1, Debian package
xfonts-terminus-dos) and are moved onto the toolkit's row metrics: capitals and digits on rows
3-12, lower case on rows 6-12, descenders down to row 14, the underscore on row 14, rows 0 and 15
empty, column 7 empty. The source lacks 0x07 and 0x0E; those are drawn here.

Usage: make_engmd1.py [font.pcf.gz|font.bdf] [output.cpp]
"""
import gzip
import os
import subprocess
import sys
import tempfile

DEFAULT_SOURCE = "/usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "assets", "fonts", "engmd1_font.cpp")


def read_bdf_text(path):
    if path.endswith(".bdf"):
        with open(path, encoding="latin-1") as f:
            return f.read()
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "font.pcf")
        bdf = os.path.join(tmp, "font.bdf")
        with open(pcf, "wb") as f:
            f.write(data)
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        with open(bdf, encoding="latin-1") as f:
            return f.read()


def parse_bdf(text):
    """Glyphs by code, each a list of 16 row bytes (8 x 16 cells only)."""
    glyphs, code, rows = {}, None, None
    for line in text.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "ENCODING":
            code = int(words[1])
        elif words[0] == "BBX" and words[1:3] != ["8", "16"]:
            sys.exit("expected 8 x 16 glyphs, found BBX " + " ".join(words[1:]))
        elif words[0] == "BITMAP":
            rows = []
        elif words[0] == "ENDCHAR":
            if len(rows) != 16:
                sys.exit("glyph %d has %d rows" % (code, len(rows)))
            glyphs[code] = rows
            rows = None
        elif rows is not None:
            rows.append(int(words[0], 16))
    return glyphs


def pic(lines):
    """A glyph from a picture: '#' set, anything else clear; 16 lines, 8 columns."""
    assert len(lines) == 16 and all(len(s) == 8 for s in lines)
    return [sum(0x80 >> i for i, ch in enumerate(s) if ch == "#") for s in lines]


def drop_duplicate_row(rows, first, last):
    """Removes the first row in first..last that repeats the row below it; the rows under it
    move up one. Returns False when there is none."""
    for i in range(first, last):
        if rows[i] and rows[i] == rows[i + 1]:
            del rows[i]
            rows.append(0)
            return True
    return False


BLANK = "........"

# Drawn here: the source has no glyph for these.
DRAWN = {
    0x07: pic([BLANK] * 7 + ["...##...", "..####..", "..####..", "...##..."] + [BLANK] * 5),
    0x0E: pic([BLANK, BLANK, BLANK,
               "..#####.", "..#####.", "..#...#.", "..#...#.", "..#...#.", "..#...#.",
               "..#..##.", ".##.###.", "###.##..", "##......", BLANK, BLANK, BLANK]),
}
# Pictures whose source uses column 7, redrawn seven columns wide.
NARROWED = {
    0x10: pic([BLANK] * 5 + ["##......", "####....", "######..", "#######.", "######..",
                             "####....", "##......"] + [BLANK] * 4),
    0x11: pic([BLANK] * 5 + [".....##.", "...####.", ".######.", "#######.", ".######.",
                             "...####.", ".....##."] + [BLANK] * 4),
    0x1D: pic([BLANK] * 6 + ["..#.#...", ".#...#..", "#######.", ".#...#..", "..#.#..."]
              + [BLANK] * 5),
}
# Whole-cell inverse pictures: their hole moves down a row like everything else, the cell stays
# filled.
INVERSE = (0x08, 0x0A)


def fit(code, src):
    if code in DRAWN:
        return list(DRAWN[code])
    if code in NARROWED:
        return list(NARROWED[code])
    if code in INVERSE:
        return [0xFF] + src[:15]
    rows = [0] + src[:15]  # one row down: capitals 2-11 -> 3-12, lower case 5-11 -> 6-12
    if src[15]:
        sys.exit("glyph 0x%02X uses the last row" % code)
    # Descenders reached row 14 and now touch row 15: fold one repeated descender row.
    if rows[15] and not drop_duplicate_row(rows, 13, 15):
        del rows[14]
        rows.append(0)
    # Capitals with a tail (Q) must end on row 12: fold one repeated body row.
    if code in range(0x41, 0x5B) and rows[13]:
        drop_duplicate_row(rows, 4, 12)
    return rows


def check(code, rows):
    if code in INVERSE:
        return
    if rows[0] or rows[15]:
        sys.exit("glyph 0x%02X touches row 0 or 15" % code)
    if any(r & 1 for r in rows):
        sys.exit("glyph 0x%02X uses column 7" % code)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    glyphs = parse_bdf(read_bdf_text(source))
    out = []
    for code in range(128):
        src = glyphs.get(code)
        if src is None and code not in DRAWN:
            sys.exit("the source has no glyph 0x%02X" % code)
        rows = fit(code, src)
        check(code, rows)
        out.append(rows)
    lines = [
        "// Generated by tools/font/make_engmd1.py from Terminus Font (OFL-1.1, see",
        "// LICENSE-OFL.txt and README.md beside this file). Do not edit: rebuild instead.",
        '#include "toolkit/display/text.h"',
        "",
        "namespace tk {",
        "",
        "// clang-format off",
        "const uint8_t _ENGMD1_font[2048] = {",
    ]
    for code, rows in enumerate(out):
        name = " '%s'" % chr(code) if 0x20 < code < 0x7F and chr(code) not in "\\'" else ""
        lines.append("    // 0x%02X%s" % (code, name))
        lines.append("    " + ", ".join("0x%02X" % r for r in rows) + ",")
    lines += ["};", "// clang-format on", "", "}  // namespace tk", ""]
    with open(output, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
