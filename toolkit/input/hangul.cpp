// The pure half of Hangul composition: the keyboard layout, the automaton over three jamo
// indices, the Johab code of a syllable, and the tests that tell the bytes of a double-byte
// character from single-byte ones.
#include "toolkit/input/hangul.h"

#include <cstring>

#include "toolkit/input/keyboard.h"

namespace tk {

int16_t _splitinitialdouble = 1, _splitmedialcomplex = 1, _splitfinaldouble = 0,
        _splitfinalcomplex = 1, _initial2final = 1, _allowmistyping = 1;

namespace {
// Jamo codes by index, for the tables below.
enum : uint8_t {
  G = 0x81,
  GG,
  N,
  D,
  DD,
  R,
  M,
  B,
  BB,
  S,
  SS,
  NG,
  J,
  JJ,
  C,
  K,
  T,
  P,
  H,  // initials
  A = 0xA1,
  AE,
  YA,
  YAE,
  EO,
  E,
  YEO,
  YE,
  O,
  WA,
  WAE,
  OE,
  YO,
  U,
  WEO,
  WE,
  WI,
  YU,
  EU,
  UI,
  I,
};
}  // namespace

// clang-format off
const uint8_t _alpha2han2set[95] = {
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', M, YU, C, NG, DD, R, H, O, YA, EO, A, I, EU, U, YAE,                // @ A-O
    YE, BB, GG, N, SS, YEO, P, JJ, T, YO, K, '[', '\\', ']', '^', '_',       // P-Z
    '`', M, YU, C, NG, D, R, H, O, YA, EO, A, I, EU, U, AE,                  // ` a-o
    E, B, G, N, S, YEO, P, J, T, YO, K, '{', '|', '}', '~',                  // p-z
};
const uint8_t _index2code[84] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,   // initials
    0, 0, 0, 0, 0, 0, 0, 0,
    2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29,  // medials
    0, 0, 0, 0, 0, 0,
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,               // finals
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
};
// clang-format on
const uint8_t* _alpha2hantbl = _alpha2han2set;

namespace {

// Finals by index: ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ
// ㅎ. The final of each initial (0: none) and the initial of each simple final.
constexpr uint8_t kIni2Fin[20] = {0,  1,  2,  4,  7, 0,  8,  16, 17, 0,
                                  19, 20, 21, 22, 0, 23, 24, 25, 26, 27};
constexpr uint8_t kFin2Ini[28] = {0, 1, 2, 0, 3, 0,  0,  4,  6,  0,  0,  0,  0,  0,
                                  0, 0, 7, 8, 0, 10, 11, 12, 13, 15, 16, 17, 18, 19};

struct Pair {
  uint8_t first, second, result;  // indices
};
// Compound finals: final + typed initial. The last two are the double finals.
constexpr Pair kFinals[] = {{1, 10, 3},   {4, 13, 5},  {4, 19, 6},  {8, 1, 9},   {8, 7, 10},
                            {8, 8, 11},   {8, 10, 12}, {8, 17, 13}, {8, 18, 14}, {8, 19, 15},
                            {17, 10, 18}, {1, 1, 2},   {19, 10, 20}};
constexpr int kDoubleFinals = 2;
// Compound vowels in the order they are tried; the first six are the ㅣ compounds.
constexpr Pair kVowels[] = {{1, 21, 2},   {3, 21, 4},   {5, 21, 6},  {7, 21, 8},  {10, 21, 11},
                            {15, 21, 16}, {9, 1, 10},   {9, 2, 11},  {9, 21, 12}, {14, 5, 15},
                            {14, 6, 16},  {14, 21, 17}, {19, 21, 20}};
constexpr int kIVowels = 6;
constexpr Pair kInitials[] = {{1, 1, 2}, {4, 4, 5}, {8, 8, 9}, {10, 10, 11}, {13, 13, 14}};

constexpr int kFinalCount = int(sizeof kFinals / sizeof kFinals[0]);

// The final formed by adding initial i to final f, or 0.
int compound_final(int f, int i) {
  for (int n = 0; n < kFinalCount; ++n) {
    bool dbl = n >= kFinalCount - kDoubleFinals;
    if (dbl ? !_splitfinaldouble : !_splitfinalcomplex) continue;
    if (kFinals[n].first == f && kFinals[n].second == i) return kFinals[n].result;
  }
  return 0;
}

// The final that stays and the initial that moves on when a vowel follows final f.
void split_final(int f, int* stays, int* moves) {
  for (int n = 0; n < kFinalCount; ++n) {
    bool dbl = n >= kFinalCount - kDoubleFinals;
    if (kFinals[n].result != f || (dbl && !_splitfinaldouble)) continue;
    *stays = kFinals[n].first, *moves = kFinals[n].second;
    return;
  }
  *stays = 0, *moves = kFin2Ini[f];
}

int compound_vowel(int v, int j) {
  int n0 = _splitmedialcomplex ? 0 : kIVowels;
  for (int n = n0; n < int(sizeof kVowels / sizeof kVowels[0]); ++n)
    if (kVowels[n].first == v && kVowels[n].second == j) return kVowels[n].result;
  return 0;
}

int double_initial(int i) {
  for (const Pair& p : kInitials)
    if (p.first == i) return p.result;
  return 0;
}

constexpr hanindex_t kEmpty = {kIniFill, kMedFill, kFinFill};

}  // namespace

int alpha2han(int ch) {
  if (ch < 32 || ch > 126) return ch;
  int c = ch;
  bool shift = shiftstatus(3) != 0;
  if (shift && c >= 'a' && c <= 'z') c -= 32;
  if (!shift && c >= 'A' && c <= 'Z') c += 32;
  return _alpha2hantbl[c - 32];
}

hanstep_t _hancompose(hanindex_t h, int c) {
  hanstep_t r{h, kEmpty};
  int hi = h.ini - kIniFill, hm = h.med - kMedFill, hf = h.fin - kFinFill;
  if (c > kIniFill && c <= H) {
    int i = c - kIniFill;
    if (hi == 0 && (hm == 0 || _allowmistyping)) {
      r.han.ini = uint8_t(c);
    } else if (hi != 0 && hf == 0 && hm == 0) {
      int d = _splitinitialdouble && i == hi ? double_initial(i) : 0;
      if (d)
        r.han.ini = uint8_t(kIniFill + d);
      else
        r.next.ini = uint8_t(c);
    } else if (hi != 0 && hf == 0) {
      int f = _initial2final ? kIni2Fin[i] : 0;
      if (f)
        r.han.fin = uint8_t(kFinFill + f);
      else
        r.next.ini = uint8_t(c);
    } else {
      int f = hf ? compound_final(hf, i) : 0;
      if (f)
        r.han.fin = uint8_t(kFinFill + f);
      else
        r.next.ini = uint8_t(c);
    }
  } else if (c > kMedFill && c <= I) {
    int j = c - kMedFill;
    if (hm == 0) {
      r.han.med = uint8_t(c);
    } else if (hf == 0) {
      int v = compound_vowel(hm, j);
      if (v)
        r.han.med = uint8_t(kMedFill + v);
      else
        r.next.med = uint8_t(c);
    } else {
      int stays, moves;
      split_final(hf, &stays, &moves);
      r.han.fin = uint8_t(kFinFill + stays);
      r.next.ini = uint8_t(kIniFill + moves);
      r.next.med = uint8_t(c);
    }
  }
  return r;
}

void _inithanindex(hanindex_t* han) {
  *han = kEmpty;
}

int _isfixed(const hanindex_t* han) {
  return han->ini == kIniFill && han->med == kMedFill && han->fin == kFinFill;
}

unsigned _hancode(const hanindex_t* han) {
  // A code outside its range counts as the fill, so the result is always a valid code.
  auto part = [](uint8_t code, uint8_t base, int count, int at) {
    int i = code - base;
    return unsigned(_index2code[at + (i >= 0 && i < count ? i : 0)]);
  };
  return 0x8000 | part(han->ini, kIniFill, 20, 0) << 10 | part(han->med, kMedFill, 22, 28) << 5 |
         part(han->fin, kFinFill, 28, 56);
}

void _combinehancode(char* dst, int pos, const hanindex_t* han) {
  unsigned code = _hancode(han);
  dst[pos] = char(code >> 8);
  dst[pos + 1] = char(code & 0xFF);
}

namespace {
// Start of the character that covers pos when stepping from the start of s; -1 past the end.
int char_start(const char* s, int pos, int len) {
  int p = 0;
  while (p < len) {
    int step = uint8_t(s[p]) >= 0x80 ? 2 : 1;
    if (pos < p + step) return p;
    p += step;
  }
  return -1;
}
}  // namespace

int ishangul1st(const char* s, int pos) {
  int len = int(std::strlen(s));
  if (pos < 0 || pos > len - 2 || uint8_t(s[pos]) < 0x80) return 0;
  return char_start(s, pos, len) == pos ? 1 : 0;
}

int ishangul2nd(const char* s, int pos) {
  int len = int(std::strlen(s));
  if (pos < 1 || pos > len - 1 || uint8_t(s[pos - 1]) < 0x80) return 0;
  return char_start(s, pos, len) == pos - 1 ? 1 : 0;
}

}  // namespace tk
