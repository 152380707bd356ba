#pragma once
// Editor tests: keys written as text, Johab text written and read as UTF-8, and the editor's
// state caught when the keys run out (Enter then ends the edit).
//
// Keys: a printable character is typed as on a US keyboard, Shift held for capitals and shifted
// symbols; "{R}" types the character without Shift, as Caps Lock gives it; "<Name>" is a key
// name of the automation script, with the short forms BS, S-Space and C-<letter>.
// State: the text before the cursor, then "[x]" for a pending syllable x in its two reserved
// cells or "|" for the cursor, then the rest of the text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend/keynames.h"
#include "pc/keyboard.h"
#include "test_surface_fixture.h"
#include "toolkit/display/attr.h"
#include "toolkit/input/editor.h"

namespace edtest {

struct Key {
  uint16_t word;
  uint8_t held;
};

inline std::vector<Key> keys(std::string_view text) {
  std::vector<Key> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && text.find('>', i) != std::string_view::npos) {
      size_t end = text.find('>', i);
      std::string name(text.substr(i + 1, end - i - 1));
      if (name == "BS") name = "Backspace";
      if (name == "S-Space") name = "Shift-Space";
      if (name.rfind("C-", 0) == 0) name = "Ctrl-" + name.substr(2);
      pc::KeyPress k = pc::key_by_name(name);
      EXPECT_NE(k.word, 0) << name;
      out.push_back({k.word, k.held});
      i = end;
    } else if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}') {
      out.push_back({pc::key_for_char(text[i + 1]).word, 0});
      i += 2;
    } else {
      pc::KeyPress k = pc::key_for_char(text[i]);
      out.push_back({k.word, k.held});
    }
  }
  return out;
}

// UTF-8 to Johab through glibc's iconv, the reference for the code. ASCII stays as it is (the
// charset would turn a backslash into the won sign).
inline std::string johab(const std::string& utf8) {
  bool ascii = true;
  for (char c : utf8) ascii = ascii && uint8_t(c) < 0x80;
  if (ascii) return utf8;
  iconv_t cd = iconv_open("JOHAB", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* o = out.data();
  size_t inleft = utf8.size(), outleft = out.size();
  size_t r = iconv(cd, &in, &inleft, &o, &outleft);
  iconv_close(cd);
  EXPECT_NE(r, size_t(-1)) << utf8;
  out.resize(out.size() - outleft);
  return out;
}

inline void put_utf8(std::string& s, unsigned u) {
  if (u < 0x80) {
    s += char(u);
  } else if (u < 0x800) {
    s += char(0xC0 | u >> 6), s += char(0x80 | (u & 0x3F));
  } else {
    s += char(0xE0 | u >> 12), s += char(0x80 | ((u >> 6) & 0x3F)), s += char(0x80 | (u & 0x3F));
  }
}

// One syllable (its three indices) as Unicode: a syllable, a compatibility jamo, or "?".
inline unsigned unicode(int i, int j, int k) {
  static const unsigned kIni[20] = {0,      0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139,
                                    0x3141, 0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148,
                                    0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
  if (i > 0 && j > 0) return 0xAC00 + unsigned(((i - 1) * 21 + (j - 1)) * 28 + k);
  if (j == 0 && k == 0 && i > 0) return kIni[i];
  if (i == 0 && k == 0 && j > 0) return 0x314F + unsigned(j - 1);
  return '?';
}

inline std::string jamo(const tk::hanindex_t& h) {
  std::string s;
  put_utf8(s, unicode(h.ini - 0x80, h.med - 0xA0, h.fin - 0xC0));
  return s;
}

// Johab (and single-byte) text as UTF-8; a code that is no syllable shows as "?".
inline std::string utf8(std::string_view s) {
  std::string out;
  for (size_t p = 0; p < s.size(); ++p) {
    uint8_t c = uint8_t(s[p]);
    if (c < 0x80 || p + 1 >= s.size()) {
      out += c < 0x80 ? char(c) : '?';
      continue;
    }
    unsigned code = unsigned(c) << 8 | uint8_t(s[++p]);
    auto index = [](unsigned v, int at, int count) {
      for (int n = 0; n < count; ++n)
        if (tk::_index2code[at + n] == v) return n;
      return -1;
    };
    int i = index(code >> 10 & 31, 0, 20), j = index(code >> 5 & 31, 28, 22),
        k = index(code & 31, 56, 28);
    put_utf8(out, i < 0 || j < 0 || k < 0 ? '?' : unicode(i, j, k));
  }
  return out;
}

inline std::string state(const char* text, int cursor, const tk::hanindex_t* pending) {
  std::string_view s(text);
  if (cursor < 0 || size_t(cursor) > s.size()) return "cursor out of the text";
  if (tk::_isfixed(pending)) return utf8(s.substr(0, cursor)) + "|" + utf8(s.substr(cursor));
  if (s.substr(cursor, 2) != "  ") return "pending syllable without its two cells";
  return utf8(s.substr(0, cursor)) + "[" + jamo(*pending) + "]" + utf8(s.substr(cursor + 2));
}

// Feeds the keys one at a time through the real cursor wait; after the last one, the state is
// caught and Enter follows. `each` sees the text before every key.
struct Feed {
  std::vector<Key> keys;
  size_t next = 0;
  std::string caught;
  int extra = 0;
  std::function<void(const char* text, int cursor, const tk::hanindex_t* pending)> each;
};
inline Feed* g_feed = nullptr;

inline int feed_key(int x, int y, const tk::hanindex_t* pending, const char* text, int cursor) {
  Feed& f = *g_feed;
  if (f.each) f.each(text, cursor, pending);
  pc::Keyboard& kb = pc::current().keyboard();
  if (f.next < f.keys.size()) {
    kb.push(f.keys[f.next].word, f.keys[f.next].held);
    ++f.next;
  } else {
    if (f.extra++ == 0) f.caught = state(text, cursor, pending);
    kb.push(f.extra < 4 ? 0x1C0D : 0x011B, 0);  // Enter; Esc if Enter was taken away
  }
  return tk::__hwaitkey(x, y, pending, text, cursor);
}

struct Run {
  int key;            // what the editor returned
  std::string state;  // when the keys ran out
  std::string text;   // the buffer after the edit, as UTF-8
};

// The toolkit started on a VGA screen; the editors with their start settings.
class Editor {
 public:
  Editor() {
    EXPECT_EQ(screen.start(), 0);
    tk::reset_editor();
    tk::_hwaitkey = feed_key;
  }
  ~Editor() {
    tk::reset_editor();
    g_feed = nullptr;
  }

  // hgetln on a buffer of exactly length + 1 bytes holding `initial` (Johab bytes), at (x, y).
  Run line(const std::string& initial, int length, std::string_view k, int x = 80, int y = 96) {
    std::vector<char> buf(size_t(length) + 1, '\0');
    std::memcpy(buf.data(), initial.data(), std::min(initial.size(), buf.size()));
    return run(buf, k, x, y, [&](char* s) { return tk::hgetln(s, length); });
  }
  // hgetdata on a buffer of template length + 1 bytes.
  Run data(const std::string& initial, const char* templ, std::string_view k, int x = 80,
           int y = 96) {
    std::vector<char> buf(std::strlen(templ) + 1, '\0');
    std::memcpy(buf.data(), initial.data(), std::min(initial.size(), buf.size() - 1));
    return run(buf, k, x, y, [&](char* s) { return tk::hgetdata(s, templ); });
  }

  Run run(std::vector<char>& buf, std::string_view k, int x, int y,
          const std::function<int(char*)>& edit) {
    Feed f;
    f.keys = keys(k);
    f.each = each;
    g_feed = &f;
    tk::hgotopxy(x, y);
    int key = edit(buf.data());
    g_feed = nullptr;
    return {key, f.caught, utf8(std::string_view(buf.data(), strnlen(buf.data(), buf.size())))};
  }

  displaytest::Screen screen;
  std::function<void(const char*, int, const tk::hanindex_t*)> each;
};

}  // namespace edtest
