#!/usr/bin/python3
"""Builds assets/fonts/han10md1_font.cpp: the installer's 16 x 16 Hangul component font.

A syllable is drawn as the OR of three component glyphs, an initial consonant from one of 10 sets
of 19, a vowel from one of 4 sets of 21 and a final consonant from one of 4 sets of 27; which set
each comes from depends on the other components (FONTINDEX below). The glyphs are fitted to the
16 x 16 Hangul syllables of GNU Unifont (Debian package unifont, taken under the SIL OFL 1.1), so
that the composed syllables come as close to Unifont's own as the arrangement allows:

  * each component glyph starts from its shape in the syllables that use it: in each such
    syllable, the pixels that are not set in nearly all the syllables differing from it in that
    component alone (those pixels belong to the other two components), by majority over the
    syllables;
  * then, one component at a time, every pixel of every glyph is chosen by a weighted vote over
    the syllables that use the glyph, counting only the syllables where the other two components
    leave that pixel clear (where they cover it, the glyph's pixel changes nothing); a tie goes
    to the starting shape, so that each stroke stays with its component and a jamo shown alone
    (while a syllable is being typed) looks like itself. This is repeated until no pixel changes;
  * that ends in a local optimum, so an iterated local search follows: a few glyphs go back to
    their start (or blank), the rest converges again, and the result is kept when it is closer.

Closeness is the pixel difference, except that a stroke one pixel off costs a quarter per pixel:
where Unifont moves a vowel by a pixel for a short final (the bar of ㅜ in 군 sits a row below
the one in 국) and the arrangement cannot follow, the stroke is better left one pixel off than
drawn twice, which the plain difference would prefer.

The 2,350 common syllables of KS X 1001 weigh 32 times as much as the others; the others follow
them closely anyway, as the common ones carry the regular shapes. The script refuses to write a
font in which two common syllables compose alike or a glyph is blank. The search is seeded, so a
rebuild gives the same font; it takes a few minutes.

Usage: make_han10md1.py [unifont.hex] [output.cpp]
"""
import os
import random
import sys

DEFAULT_SOURCE = "/usr/share/unifont/unifont.hex"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "assets", "fonts", "han10md1_font.cpp")

INI_SETS, MED_SETS, FIN_SETS = 10, 4, 4
INI_N, MED_N, FIN_N = 19, 21, 27

# [section][has final][index]: the initial's set by vowel index, the vowel's set by initial
# index, the final's set by vowel index (0xFF: no such index).
# fmt: off
FONTINDEX = [
    [[1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0],
     [6, 5, 5, 5, 5, 5, 5, 5, 5, 6, 8, 8, 8, 6, 7, 9, 9, 9, 7, 6, 9, 5]],
    [[1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0xFF, 0xFF],
     [3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 0xFF, 0xFF]],
    [[3, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1],
     [3, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1]],
]
# fmt: on

WEIGHT_COMMON, WEIGHT_OTHER = 32, 1
KICKS = 200
FULL = (1 << 256) - 1


def read_hex(path):
    glyphs = {}
    with open(path) as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            if len(bits) == 64:
                glyphs[int(code, 16)] = int(bits, 16)
    return glyphs


def common_syllables():
    """The 2,350 syllables of KS X 1001 (EUC-KR rows 0xB0-0xC8), as Unicode code points."""
    out = []
    for c1 in range(0xB0, 0xC9):
        for c2 in range(0xA1, 0xFF):
            out.append(ord(bytes([c1, c2]).decode("euc_kr")))
    assert len(out) == 2350
    return out


class Target:
    """One bitmap to come close to: its three component indices (0 for fill), weight and the
    glyph keys it is composed of."""

    def __init__(self, ini, med, fin, weight, bits):
        self.ini, self.med, self.fin, self.weight, self.bits = ini, med, fin, weight, bits
        has = 1 if fin else 0
        self.keys = (
            (FONTINDEX[0][has][med], ini - 1) if ini else None,
            (FONTINDEX[1][has][ini], med - 1) if med else None,
            (FONTINDEX[2][1][med], fin - 1) if fin else None,
        )


def targets(glyphs):
    common = set(common_syllables())
    out = []
    for s in range(11172):
        cp = 0xAC00 + s
        w = WEIGHT_COMMON if cp in common else WEIGHT_OTHER
        out.append(Target(s // 588 + 1, (s // 28) % 21 + 1, s % 28, w, glyphs[cp]))
    return out


# Per-pixel counters in one big integer: pixel p owns bits [FIELD * p, FIELD * (p + 1)).
FIELD = 24
SPREAD = []
for _b in range(256):
    _v = 0
    for _i in range(8):
        if _b >> _i & 1:
            _v |= 1 << (FIELD * _i)
    SPREAD.append(_v)


def spread(bits):
    v, k = 0, 0
    while bits:
        if bits & 255:
            v |= SPREAD[bits & 255] << (FIELD * 8 * k)
        bits >>= 8
        k += 1
    return v


# Pixel (r, c) is bit 255 - (16 r + c), as in Unifont's hex rows.
COL0 = sum(1 << (255 - 16 * r) for r in range(16))
COL15 = sum(1 << (240 - 16 * r) for r in range(16))


def neighbours(bits):
    """Pixels with a set pixel above, below, left or right of them."""
    return ((bits << 16) | (bits >> 16) | ((bits & ~COL0) << 1) | ((bits & ~COL15) >> 1)) & FULL


def field(counts, p):
    return (counts >> (FIELD * p)) & ((1 << FIELD) - 1)


def vote(items, share):
    """Pixels set in more than `share` of the weighted bitmaps."""
    counts = total = 0
    for w, bits in items:
        counts += w * spread(bits)
        total += w
    out = 0
    for p in range(256):
        if field(counts, p) > share * total:
            out |= 1 << p
    return out


def shapes(ts, users):
    """Each component glyph as it shows in its syllables: in every syllable, the pixels that are
    not set in nearly all syllables that differ from it in that component only (those are the
    other two components'), then a majority over the glyph's syllables."""
    by = {(t.ini, t.med, t.fin): t for t in ts}
    ranges = ((1, INI_N), (1, MED_N), (1, FIN_N))
    cache = {}

    def rest(t, c):
        key = (c,) + tuple(v for k, v in enumerate((t.ini, t.med, t.fin)) if k != c)
        if key not in cache:
            idx = [t.ini, t.med, t.fin]
            group = []
            for v in range(ranges[c][0], ranges[c][1] + 1):
                idx[c] = v
                group.append((1, by[tuple(idx)].bits))
            cache[key] = vote(group, 0.9)
        return cache[key]

    return [{key: vote([(t.weight, t.bits & ~rest(t, c)) for t in group], 0.5)
             for key, group in users[c].items()} for c in range(3)]


class Font:
    def __init__(self, start):
        self.start = start
        self.comp = [dict(d) for d in start]

    def compose(self, t):
        v = 0
        for c, key in enumerate(t.keys):
            if key is not None:
                v |= self.comp[c][key]
        return v

    def others(self, t, c):
        v = 0
        for k, key in enumerate(t.keys):
            if k != c and key is not None:
                v |= self.comp[k][key]
        return v

    def refit(self, users, c):
        """Chooses every pixel of every glyph of component c by weighted vote, a tie by the
        glyph's shape; returns how many pixels changed. In one syllable a pixel the other two
        components leave clear votes for ink when the syllable has it (0 against 4), against
        when it has not (4 against 0), and mildly against (2 against 0) when ink there would
        only double a stroke that the other components have drawn one pixel off."""
        changed = 0
        for key, group in users.items():
            ones = zeros = 0
            for t in group:
                other = self.others(t, c)
                free = ~other & FULL
                beside = neighbours(other & ~t.bits)
                ones += 4 * t.weight * spread(t.bits & free & ~beside)
                zeros += t.weight * (2 * spread(t.bits & free & beside)
                                     + 4 * spread(~t.bits & free))
            new, prior = 0, self.start[c][key]
            for p in range(256):
                o, z = field(ones, p), field(zeros, p)
                if o > z or (o == z and prior >> p & 1):
                    new |= 1 << p
            changed += bin(new ^ self.comp[c][key]).count("1")
            self.comp[c][key] = new
        return changed

    def data(self):
        out = bytearray()
        for c, (sets, n) in enumerate(((INI_SETS, INI_N), (MED_SETS, MED_N), (FIN_SETS, FIN_N))):
            for s in range(sets):
                for g in range(n):
                    out += self.comp[c][(s, g)].to_bytes(32, "big")
        return bytes(out)


def distance(font, ts):
    return sum(bin(font.compose(t) ^ t.bits).count("1") for t in ts) / len(ts)


def pixels(v):
    return bin(v).count("1")


def error(composed, target):
    """How far a composed syllable is from its target: a pixel too many or too few counts 1,
    but only 1/4 when it has a neighbour of the opposite kind (the stroke is one pixel off)."""
    extra, missing = composed & ~target, target & ~composed
    shifted = (extra & neighbours(missing)) | (missing & neighbours(extra))
    return 4 * pixels(extra | missing) - 3 * pixels(shifted)


def cost(font, ts):
    return sum(t.weight * error(font.compose(t), t.bits) for t in ts)


def converge(font, users, order):
    for _ in range(20):
        if not sum(font.refit(users[c], c) for c in order):
            return


def fit(glyphs, log, kicks=KICKS, seed=1):
    ts = targets(glyphs)
    users = [{}, {}, {}]
    for t in ts:
        for c, key in enumerate(t.keys):
            if key is not None:
                users[c].setdefault(key, []).append(t)
    font = Font(shapes(ts, users))
    log("start: mean distance %.2f pixels" % distance(font, ts))
    converge(font, users, (2, 0, 1))
    best = cost(font, ts)
    log("converged: mean distance %.2f" % distance(font, ts))
    # Iterated local search: a few glyphs of one component back to their start (or blank),
    # converge again in a random order, keep the result when it is better.
    rng = random.Random(seed)
    for k in range(kicks):
        saved = [dict(d) for d in font.comp]
        c = rng.randrange(3)
        for key in rng.sample(sorted(font.comp[c]), 3):
            font.comp[c][key] = font.start[c][key] if rng.random() < 0.5 else 0
        converge(font, users, tuple(rng.sample(range(3), 3)))
        now = cost(font, ts)
        if now < best:
            best = now
            log("kick %d: mean distance %.2f" % (k, distance(font, ts)))
        else:
            font.comp = saved
    return font, ts


def write_cpp(path, data):
    lines = [
        "// Generated by tools/font/make_han10md1.py from GNU Unifont (OFL-1.1, see",
        "// LICENSE-OFL-unifont.txt and README.md beside this file). Do not edit: rebuild instead.",
        '#include "toolkit/display/attr.h"',
        "",
        "namespace tk {",
        "",
        "// clang-format off",
        "const uint8_t _fontindex10x4x4[3 * 2 * 22] = {",
    ]
    for section in FONTINDEX:
        for row in section:
            lines.append("    " + ", ".join("0x%02X" % v if v == 0xFF else str(v) for v in row)
                         + ",")
    lines += ["};", "", "const uint8_t _HAN10MD1_font[12224] = {"]
    at = 0
    for name, sets, n in (("initial", INI_SETS, INI_N), ("vowel", MED_SETS, MED_N),
                          ("final", FIN_SETS, FIN_N)):
        for s in range(sets):
            for g in range(n):
                lines.append("    // %s set %d, glyph %d" % (name, s, g))
                for half in (0, 16):
                    chunk = data[at + half:at + half + 16]
                    lines.append("    " + ", ".join("0x%02X" % b for b in chunk) + ",")
                at += 32
    assert at == len(data) == 12224
    lines += [
        "};",
        "// clang-format on",
        "",
        "linkedin_hanfont_t _han10md1 = {_HAN10MD1_font, _HAN10MD1_font + 10 * 608,",
        "                                _HAN10MD1_font + 10 * 608 + 4 * 672, _fontindex10x4x4};",
        "",
        "}  // namespace tk",
        "",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    log = lambda s: print(s, file=sys.stderr)
    glyphs = read_hex(source)
    font, ts = fit(glyphs, log)
    common = set(common_syllables())
    ct = [t for cp, t in zip(range(0xAC00, 0xAC00 + 11172), ts) if cp in common]
    log("mean distance: all %.2f, common %.2f pixels" % (distance(font, ts), distance(font, ct)))
    seen = {}
    for cp, t in zip(range(0xAC00, 0xAC00 + 11172), ts):
        if cp in common:
            seen.setdefault(font.compose(t), []).append(cp)
    dups = [" ".join(chr(cp) for cp in g) for g in seen.values() if len(g) > 1]
    if dups:
        sys.exit("common syllables that compose alike: " + ", ".join(dups))
    for c, comp in enumerate(font.comp):
        blank = [key for key, bits in comp.items() if not bits]
        if blank:
            sys.exit("component %d glyphs left blank: %s" % (c, blank))
    write_cpp(output, font.data())


if __name__ == "__main__":
    main()
