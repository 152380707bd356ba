#pragma once
// Text attributes and double-byte characters. An attribute is a transform of a glyph copy made
// just before drawing (reverse video, a frame round the cell), so every driver and output mode
// shows it alike. A Hangul syllable has no glyph of its own: it is composed at output time from
// an initial, a vowel and a final component glyph, each chosen from a set that fits the shape of
// the other two.
#include <cstdint>

#include "toolkit/display/surface.h"

namespace tk {

// A Hangul font of three component fonts and its glyph-set selection table (3 x 2 x 22).
struct linkedin_hanfont_t {
  const uint8_t* HAN1;       // initial consonants, sets of 19 glyphs (608 bytes)
  const uint8_t* HAN2;       // vowels, sets of 21 glyphs (672 bytes)
  const uint8_t* HAN3;       // final consonants, sets of 27 glyphs (864 bytes)
  const uint8_t* fontindex;  // [section][has final][index]: initial set by vowel, vowel set by
                             // initial, final set by vowel
};

// The attributes of the current window. The setters take 1 (on), 0 (off) or anything else
// (no change; the current state goes to lastattr).
void hsetreverse(int v);
void hsetframe(int v);
int isreverse();
int isframe();
void hnormattr();

// The glyph transforms, in place on a 16-byte (8 x 16) or 32-byte (16 x 16) glyph.
void _makereverse8x16(uint8_t* glyph);
void _makereverse16x16(uint8_t* glyph);
void _makeframe8x16(uint8_t* glyph);
void _makeframe16x16(uint8_t* glyph);
// Applies the set's transforms to a glyph copy in their fixed order (bold first, reverse last).
void _applyattr(const attrfuncp_t& set, uint8_t* glyph);

// Maps each 5-bit Johab component code to a font index (0 fill, 0xFF invalid): initial codes in
// bytes 0-31, vowels in 32-63, finals in 64-95.
extern const uint8_t _commoncodeindex[96];
extern const uint8_t* _codeindex;

// Lead bytes of the other double-byte ranges; their fonts and the Hanja source stay empty here.
constexpr int _HGR1st = 0xD4, _HGR2nd = 0x80;
// Fills a 32-byte glyph buffer with Hanja number `number`.
using hanja_fn = void (*)(uint8_t* glyph, int number, int size);
extern hanja_fn __hputhanja;

void registerhanfont(linkedin_hanfont_t* font);
// Draws one double-byte character at absolute pixels: 0, or -1 when there is no glyph for it.
int _hputch16x16(int c1, int c2, int px, int py);
// The same at window coordinates, through the current window's hputchapxy.
int _hputchpxy(int c1, int c2, int x, int y);

// The installer's built-in Hangul font: 10 initial, 4 vowel and 4 final sets, one after the
// other, and its selection table.
extern const uint8_t _HAN10MD1_font[12224];
extern const uint8_t _fontindex10x4x4[3 * 2 * 22];
extern linkedin_hanfont_t _han10md1;

}  // namespace tk
