#!/usr/bin/python3
"""Draws the Orvenna logo: an ink drop and the word "Orvenna" over three ink stripes.

Writes an uncompressed 4-bit bitmap with the 118-byte headers by hand. The panel draws each
pixel value as that index of the screen's standard 16-colour palette, so the picture is painted
in those indexes (the palette in the file only documents them). The background is 7, the
main window's light grey.

Usage: make_logo.py [output.bmp]   (default: assets/orvlogo.bmp beside this tool's tree)
"""
import os
import struct
import sys

WIDTH, HEIGHT = 176, 44
BLACK, BLUE, CYAN, MAGENTA, GREY, DARK_GREY, LIGHT_CYAN, YELLOW, WHITE = 0, 1, 3, 5, 7, 8, 11, 14, 15

# The EGA/VGA default colours, B G R order as the file stores them.
PALETTE = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 170, 0), (0, 0, 170), (170, 0, 170),
           (0, 85, 170), (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85),
           (255, 255, 85), (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255)]

GLYPHS = {
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
}


def in_drop(x, y):
    """A drop with its point at the top: a cone above, a disc of radius 13 below."""
    cx, cy, r = 16, 28, 13
    if y < 2 or y > cy + r:
        return False
    if y >= cy:
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return abs(x - cx) <= r * (y - 2) / (cy - 2)


def draw():
    img = [[GREY] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(34):
            if not in_drop(x, y):
                continue
            edge = any(not in_drop(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            img[y][x] = BLUE if edge else CYAN
    for y in range(25, 36):  # highlight on the drop's left side
        for x in range(8, 15):
            if ((x - 11) / 3.2) ** 2 + ((y - 30) / 5.2) ** 2 <= 1 and img[y][x] == CYAN:
                img[y][x] = LIGHT_CYAN
    for x, y in ((10, 28), (10, 29), (11, 28)):
        img[y][x] = WHITE

    scale, left, top, advance = 3, 38, 4, 18
    for colour, off in ((DARK_GREY, 1), (BLUE, 0)):  # shadow first
        for i, ch in enumerate("Orvenna"):
            for gy, row in enumerate(GLYPHS[ch]):
                for gx, bit in enumerate(row):
                    if bit != "#":
                        continue
                    for sy in range(scale):
                        for sx in range(scale):
                            img[top + off + gy * scale + sy][left + off + i * advance + gx * scale + sx] = colour

    for x0, colour in ((38, CYAN), (81, MAGENTA), (124, YELLOW)):
        for y in range(31, 34):
            for x in range(x0, x0 + 40):
                img[y][x] = colour
    return img


def bitmap(img):
    row_bytes = ((WIDTH + 1) // 2 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(HEIGHT)):  # bottom row first
        row = img[y] + [0] * (row_bytes * 2 - WIDTH)
        rows += bytes((row[2 * j] << 4) | row[2 * j + 1] for j in range(row_bytes))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for b, g, r in PALETTE)
    offset = 14 + len(info) + len(palette)
    assert offset == 118
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return header + info + palette + rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "orvlogo.bmp")
    with open(out, "wb") as f:
        f.write(bitmap(draw()))


if __name__ == "__main__":
    main()
