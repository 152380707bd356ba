#include "pc/keytable.h"

#include <cctype>
#include <initializer_list>

namespace pc {

namespace {
constexpr uint16_t W(uint8_t scan, uint8_t ch) {
  return uint16_t(scan << 8 | ch);
}

// Characters of the main block, plain and shifted, by scan code.
struct CharKey {
  uint8_t scan;
  char plain, shifted;
  uint16_t ctrl, alt;
};
constexpr CharKey kCharKeys[] = {
    {0x02, '1', '!', 0, 0x7800}, {0x03, '2', '@', 0x0300, 0x7900}, {0x04, '3', '#', 0, 0x7A00},
    {0x05, '4', '$', 0, 0x7B00}, {0x06, '5', '%', 0, 0x7C00},      {0x07, '6', '^', 0x071E, 0x7D00},
    {0x08, '7', '&', 0, 0x7E00}, {0x09, '8', '*', 0, 0x7F00},      {0x0A, '9', '(', 0, 0x8000},
    {0x0B, '0', ')', 0, 0x8100}, {0x0C, '-', '_', 0x0C1F, 0x8200}, {0x0D, '=', '+', 0, 0x8300},
    {0x1A, '[', '{', 0x1A1B, 0}, {0x1B, ']', '}', 0x1B1D, 0},      {0x27, ';', ':', 0, 0},
    {0x28, '\'', '"', 0, 0},     {0x29, '`', '~', 0, 0},           {0x2B, '\\', '|', 0x2B1C, 0},
    {0x33, ',', '<', 0, 0},      {0x34, '.', '>', 0, 0},           {0x35, '/', '?', 0, 0},
};
constexpr char kLetters[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";  // from scan 0x10

KeyWords table[256];
bool built = false;

void build() {
  for (int i = 0; i < 256; ++i) table[i] = {uint8_t(i), 0, 0, 0, 0};
  for (const CharKey& k : kCharKeys)
    table[k.scan] = {k.scan, W(k.scan, uint8_t(k.plain)), W(k.scan, uint8_t(k.shifted)), k.ctrl,
                     k.alt};
  for (int i = 0; i < int(sizeof kLetters) - 1; ++i) {
    char c = kLetters[i];
    if (!c) continue;
    uint8_t scan = uint8_t(0x10 + i);
    table[scan] = {scan, W(scan, uint8_t(c)), W(scan, uint8_t(std::toupper(c))),
                   W(scan, uint8_t(c - 'a' + 1)), W(scan, 0)};
  }
  table[0x01] = {0x01, 0x011B, 0x011B, 0x011B, 0};
  table[0x0E] = {0x0E, 0x0E08, 0x0E08, 0x0E7F, 0};
  table[0x0F] = {0x0F, 0x0F09, 0x0F00, 0, 0};
  table[0x1C] = {0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0};
  table[0x39] = {0x39, 0x3920, 0x3920, 0x3920, 0x3920};
  for (int f = 0; f < 10; ++f) {
    uint8_t scan = uint8_t(0x3B + f);
    table[scan] = {scan, uint16_t((0x3B + f) << 8), uint16_t((0x54 + f) << 8),
                   uint16_t((0x5E + f) << 8), uint16_t((0x68 + f) << 8)};
  }
  // F11 and F12 arrive as their scan codes alone, with any modifier (the shift flags tell them
  // apart); the line editors take F11 as their Hangul-mode key.
  for (uint8_t scan : {uint8_t(0x57), uint8_t(0x58)}) {
    uint16_t w = uint16_t(scan << 8);
    table[scan] = {scan, w, w, w, w};
  }
  // Cursor block (numeric pad without Num Lock; the grey keys arrive the same way).
  struct Cursor {
    uint8_t scan;
    uint16_t ctrl;
  };
  constexpr Cursor kCursor[] = {{0x47, 0x7700}, {0x48, 0},      {0x49, 0x8400}, {0x4B, 0x7300},
                                {0x4D, 0x7400}, {0x4F, 0x7500}, {0x50, 0},      {0x51, 0x7600},
                                {0x52, 0},      {0x53, 0}};
  for (const Cursor& c : kCursor)
    table[c.scan] = {c.scan, uint16_t(c.scan << 8), uint16_t(c.scan << 8), c.ctrl, 0};
  built = true;
}
}  // namespace

const KeyWords* key_by_scan(uint8_t scan) {
  if (!built) build();
  const KeyWords& k = table[scan];
  return (k.normal || k.shift || k.ctrl || k.alt) ? &k : nullptr;
}

uint16_t key_word(uint8_t scan, bool shift, bool ctrl, bool alt, bool caps) {
  const KeyWords* k = key_by_scan(scan);
  if (!k) return 0;
  if (alt) return k->alt;
  if (ctrl) return k->ctrl;
  bool letter =
      scan >= 0x10 && scan <= 0x32 && (k->normal & 0xFF) >= 'a' && (k->normal & 0xFF) <= 'z';
  if (letter && caps) shift = !shift;
  return shift ? k->shift : k->normal;
}

}  // namespace pc
