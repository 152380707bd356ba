// Fuzz target: any bytes as a field and a key sequence for the two editors. The first bytes
// choose the editor, its settings, the field (a length or a template, and where it stands) and
// the text handed in (cut double-byte characters, no terminator, control bytes); every further
// byte is one key. Before every key the text must lie inside the field and the buffer, hold no
// half character and, in a template, keep its literals; a pending syllable must have its two
// cells. After the input nothing may have been drawn outside the field's cells. Enter and Esc
// end an edit; the next one starts on the same buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/machine.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/services.h"
#include "toolkit/display/attr.h"
#include "toolkit/display/driver.h"
#include "toolkit/display/surface.h"
#include "toolkit/display/text.h"
#include "toolkit/input/editor.h"

#if defined(__SANITIZE_ADDRESS__)
#define INK_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INK_FUZZ_ASAN 1
#endif
#endif

namespace fuzz_editor {

namespace {

// Keys as BIOS words and the shift bits held for them; Backspace and the Hangul letters come
// more often, so that storms and long syllables happen.
struct Key {
  uint16_t word;
  uint8_t held;
};
constexpr Key kKeys[] = {
    {0x1372, 0}, {0x256B, 0}, {0x1F73, 0}, {0x1474, 0}, {0x2368, 0}, {0x266C, 0}, {0x2064, 0},
    {0x2166, 0}, {0x1071, 0}, {0x1265, 0}, {0x1177, 0}, {0x186F, 0}, {0x1970, 0}, {0x316E, 0},
    {0x326D, 0}, {0x3062, 0}, {0x1352, 2}, {0x1245, 2}, {0x1051, 2}, {0x1454, 2}, {0x184F, 2},
    {0x1352, 0}, {0x1E61, 0}, {0x1559, 2}, {0x314E, 2}, {0x0231, 0}, {0x0A39, 0}, {0x0C2D, 0},
    {0x0D2B, 2}, {0x3920, 0}, {0x3920, 2}, {0x3920, 1}, {0x5700, 0}, {0x5700, 2}, {0x5200, 0},
    {0x5300, 0}, {0x0E08, 0}, {0x0E08, 0}, {0x0E08, 0}, {0x4B00, 0}, {0x4D00, 0}, {0x4700, 0},
    {0x4F00, 0}, {0x7300, 4}, {0x7400, 4}, {0x1414, 4}, {0x1519, 4}, {0x2207, 4}, {0x3B00, 0},
    {0x0B30, 0}, {0x342E, 0}, {0x332C, 0}, {0x011B, 0}, {0x1C0D, 0},
};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

const char* const kTemplates[] = {
    "999",        "99-99",
    "XXXXXXXX",   "!!!!",
    "*99",        "HHHH",
    "KK-KK",      "(999) 999-9999",
    "X9X9",       "CCCCCC",
    "EEEE",       "YL",
    "NNNN",       "VVVVVV",
    "XX-X",       "XXX9",
    "#9#9",       "\xB0\xA1XX\xB3\xAA",
    "X",          "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    "aAcCeEhHkK", "X-X-X-X",
    "\x88\x61",
};
constexpr int kTemplateCount = int(sizeof kTemplates / sizeof kTemplates[0]);
constexpr int kFieldY = 200;
constexpr uint8_t kCanary = 0xA5;
// Under ASan the buffer's allocation ends with it, so any access past it is reported; else a
// guard behind it shows writes.
#ifdef INK_FUZZ_ASAN
constexpr size_t kGuard = 0;
#else
constexpr size_t kGuard = 16;
#endif

struct World {
  pc::Machine m{pc::Settings::parse("[clock]\nmode = virtual\n[mouse]\ndriver = no\n")};
  pc::CurrentMachine use{m};
  World() {
    m.runtime().set_stderr_echo(false);
    tk::reset_display();
    tk::linkhan(tk::_stdhan_HGCEGA_all_link);
    tk::inithan(tk::initstdhan, 0, nullptr, tk::_ENGMD1_font);
    tk::selecthan(tk::_all_select, tk::_autoselect(tk::_hanmode));
  }
};

World& world() {
  static World w;
  return w;
}

// The run's state, for the key hook.
struct Run {
  const uint8_t* keys;
  size_t count, next;
  const char* templ;  // null for the line editor
  int length;         // the buffer holds length + 1 bytes
  std::string failure;
};
Run* g_run = nullptr;

bool whole(const char* s, int len) {
  int p = 0;
  while (p < len) p += uint8_t(s[p]) >= 0x80 ? 2 : 1;
  return p == len;
}

// A char starts at p when stepping from the start lands on it.
bool starts_at(const char* s, int len, int p) {
  int q = 0;
  while (q < p && q < len) q += uint8_t(s[q]) >= 0x80 ? 2 : 1;
  return q == p;
}

void fail(const std::string& what) {
  if (g_run->failure.empty()) g_run->failure = what;
}

void check(const char* text, int cursor, const tk::hanindex_t* pending) {
  int len = int(strnlen(text, size_t(g_run->length) + 1));
  if (len > tk::_max || tk::_max > g_run->length) return fail("text longer than the field");
  if (!whole(text, len)) return fail("half a character in the text");
  if (cursor < 0 || cursor > len || cursor > tk::_max - 1 || !starts_at(text, len, cursor))
    return fail("cursor off a character");
  if (!tk::_isfixed(pending) &&
      (cursor + 2 > len || text[cursor] != ' ' || text[cursor + 1] != ' '))
    return fail("pending syllable without its two cells");
  if (!g_run->templ) return;
  if (len != tk::_max) return fail("template field changed its length");
  for (int p = 0; p < len; ++p) {
    uint8_t t = uint8_t(g_run->templ[p]);
    bool editable = t < 0x80 && t && std::strchr("*!#9AaCcEeHhKkLlNnVvXxYy", t);
    if (p > 0 && uint8_t(g_run->templ[p - 1]) >= 0x80 && starts_at(g_run->templ, len, p - 1))
      editable = false;
    if (!editable && text[p] != g_run->templ[p] && !(p == len - 1 && t >= 0x80))
      return fail("a literal moved");
  }
}

int key_hook(int x, int y, const tk::hanindex_t* pending, const char* text, int cursor) {
  check(text, cursor, pending);
  Run& r = *g_run;
  Key k = r.next < r.count ? kKeys[r.keys[r.next++] % kKeyCount] : Key{0x1C0D, 0};
  pc::current().keyboard().push(k.word, k.held);
  return tk::__hwaitkey(x, y, pending, text, cursor);
}

constexpr size_t kScreenBytes = 480 * 80;  // of one plane

// The screen's planes before an input, kept in one buffer for the whole run.
const std::vector<uint8_t>& planes() {
  static std::vector<uint8_t> v(4 * kScreenBytes);
  for (int k = 0; k < 4; ++k)
    std::memcpy(v.data() + size_t(k) * kScreenBytes, pc::vram_plane(k), kScreenBytes);
  return v;
}

// Nothing changed outside cells [x0, x0 + cells) of the field's row: whole runs of bytes are
// compared at once, the field's own bytes skipped.
FUZZ_HELPER bool only_field_drawn(const std::vector<uint8_t>& before, int x0, int cells) {
  auto same = [](const uint8_t* a, const uint8_t* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
  };
  for (int k = 0; k < 4; ++k) {
    const uint8_t* now = pc::vram_plane(k);
    const uint8_t* old = before.data() + size_t(k) * kScreenBytes;
    const size_t top = kFieldY * 80, bottom = (kFieldY + 16) * 80;
    if (!same(now, old, top) || !same(now + bottom, old + bottom, kScreenBytes - bottom))
      return false;
    for (size_t y = kFieldY; y < kFieldY + 16; ++y) {
      const size_t row = y * 80, end = size_t(x0 + cells);
      if (!same(now + row, old + row, size_t(x0)) ||
          !same(now + row + end, old + row + end, 80 - end))
        return false;
    }
  }
  return true;
}

}  // namespace

// One input; an empty text when every property held, else what broke.
std::string one(const uint8_t* data, size_t size) {
  World& w = world();
  if (size < 4) return "";
  uint8_t mode = data[0], field = data[1], column = uint8_t(data[2] % 80);
  size_t given = data[3] % 64;
  const uint8_t* rest = data + 4;
  size_t left = size - 4;
  if (given > left) given = left;

  tk::reset_editor();
  tk::hnormattr();
  tk::_hangulmode = mode >> 1 & 1;
  tk::_insertmode = mode >> 2 & 1;
  tk::_allowfirstdelline = mode >> 3 & 1;
  tk::_restoreline = mode >> 4 & 1;
  tk::_allowcanceldelline = mode >> 5 & 1;
  tk::_showcursor = mode >> 6 & 1;
  if (mode & 0x80) tk::hsetbufcursor(tk::hsetframe, tk::hsetframe, 4);
  tk::_key.delafter = 7;

  Run r{rest + given, left - given, 0, nullptr, 0, ""};
  bool data_editor = mode & 1;
  if (data_editor) r.templ = kTemplates[field % kTemplateCount];
  r.length = data_editor ? int(std::strlen(r.templ)) : 1 + field % 60;
  std::vector<uint8_t> buf(size_t(r.length) + 1 + kGuard, kCanary);
  std::memset(buf.data(), 0, size_t(r.length) + 1);
  std::memcpy(buf.data(), rest, given < size_t(r.length) + 1 ? given : size_t(r.length) + 1);
  char* s = reinterpret_cast<char*>(buf.data());

  g_run = &r;
  tk::_hwaitkey = key_hook;
  const std::vector<uint8_t>& before = planes();
  for (int edits = 0; edits < 64; ++edits) {
    tk::hgotopxy(column * 8, kFieldY);
    int key = data_editor ? tk::hgetdata(s, r.templ) : tk::hgetln(s, r.length);
    int len = int(strnlen(s, size_t(r.length) + 1));
    if (key < 0) break;  // a field cut away by the window's edge
    if (len > r.length || !whole(s, len)) fail("the edit left a bad text");
    if (!r.failure.empty() || r.next >= r.count) break;
  }
  int cells = 80 - column < r.length ? 80 - column : r.length;
  if (r.failure.empty() && !only_field_drawn(before, column, cells)) fail("drawn outside");
  for (size_t i = size_t(r.length) + 1; i < buf.size(); ++i)
    if (buf[i] != kCanary) fail("written past the buffer");
  g_run = nullptr;
  tk::reset_editor();
  tk::hnormattr();
  (void)w;
  return r.failure;
}

}  // namespace fuzz_editor

#ifndef INK_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_editor::one(data, size).empty()) __builtin_trap();
  return 0;
}
#endif
