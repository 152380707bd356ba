#pragma once
// Hangul composition for the line editors, the way a Korean two-set keyboard works: letter keys
// become jamo, and a pure automaton grows the pending syllable until a jamo cannot join it. The
// string side keeps the pending syllable's two cells reserved in the edited text and writes a
// finished syllable there in the Johab combination code; it makes room and deletes only through
// the editor's routine pointers (editor.h), so the template editor reuses it unchanged.
#include <cstdint>

namespace tk {

// A syllable as three jamo codes: initial 0x80 + i (i 0-19), medial 0xA0 + j (j 0-21), final
// 0xC0 + k (k 0-27); index 0 of each is the fill (absent component).
struct hanindex_t {
  uint8_t ini, med, fin;
};
constexpr uint8_t kIniFill = 0x80, kMedFill = 0xA0, kFinFill = 0xC0;

// Composition choices (all 1 except _splitfinaldouble).
extern int16_t _splitinitialdouble;  // typing a consonant twice doubles the initial
extern int16_t _splitmedialcomplex;  // the vowel + ㅣ compounds are formed
extern int16_t _splitfinaldouble;    // ㄲ and ㅆ finals formed from two keys (and split again)
extern int16_t _splitfinalcomplex;   // compound finals are formed and split before a vowel
extern int16_t _initial2final;       // a consonant after a vowel becomes the final
extern int16_t _allowmistyping;      // a syllable may start with a vowel and lack an initial

// The keyboard layout: one entry for each key 32-126 (a jamo code, or the key itself).
extern const uint8_t _alpha2han2set[95];
extern const uint8_t* _alpha2hantbl;
// Johab 5-bit component values: initials at 0-19, medials at 28-49, finals at 56-83.
extern const uint8_t _index2code[84];

// The jamo for a key (Shift decides its case, Caps Lock does not); keys outside 32-126 and keys
// other than letters come back unchanged.
int alpha2han(int ch);

// One step of the automaton: the syllable after jamo c joined han, and the syllable c started
// when it could not join (empty otherwise; han is then complete).
struct hanstep_t {
  hanindex_t han, next;
};
hanstep_t _hancompose(hanindex_t han, int c);

void _inithanindex(hanindex_t* han);
int _isfixed(const hanindex_t* han);       // 1 when han is empty
unsigned _hancode(const hanindex_t* han);  // the 16-bit Johab code
void _combinehancode(char* dst, int pos, const hanindex_t* han);

// Whether a double-byte character starts at pos / has its second byte at pos (s terminated).
int ishangul1st(const char* s, int pos);
int ishangul2nd(const char* s, int pos);

// ---- The string side ---------------------------------------------------------------------------
// While a syllable is pending its two reserved cells are spaces at *cursor and *cursor + 1.

extern hanindex_t _han;  // the pending syllable of the active editor
constexpr int kHanHistory = 7;
extern hanindex_t _hanhistory[kHanHistory];
extern uint8_t _hanhistdepth;

// Feeds one jamo; 1 when the text must be redrawn.
int _hangul_process(int jamo, hanindex_t* han, char* s, int* cursor, int max);
// Commits the pending syllable, then stores a single-byte character; 1.
int _alphanum_process(int ch, hanindex_t* han, char* s, int* cursor, int max);
// Stores a single-byte character at the cursor (insert or overwrite) and moves past it.
void _fixengcode(int ch, char* s, int* cursor, int max);
// Undoes one composition step; 1 when the text must be redrawn.
int _backspace_process(hanindex_t* han, char* s, int* cursor);
// Commit the pending syllable at the cursor; the second also moves past it when there is room.
void _fixhancode(hanindex_t* han, char* s, int* cursor);
void _fixhancode2(hanindex_t* han, char* s, int* cursor, int max);

// Settings, pending syllable and history back to their start values (tests).
void reset_hangul();

}  // namespace tk
