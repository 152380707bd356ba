#pragma once
// Johab text from the host's iconv: UTF-8 strings and single characters for tests and the
// specimen sheet, and the 2,350 common syllables of KS X 1001 (EUC-KR rows 0xB0-0xC8). The
// toolkit's own tables are checked against these, so they come from outside it.
#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hanfont {

// `text` converted between two iconv charsets; empty when iconv cannot.
inline std::string iconv_to(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return {};
  std::string out(4 * text.size() + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size(), out_left = out.size();
  char* o = out.data();
  size_t r = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  if (r == size_t(-1)) return {};
  out.resize(out.size() - out_left);
  return out;
}

inline std::string johab(const std::string& utf8) {
  return iconv_to("JOHAB", "UTF-8", utf8);
}

// The Johab code of one Unicode character (two bytes), empty when it has none.
inline std::string johab_of(char32_t cp) {
  std::string u(4, '\0');
  for (int i = 0; i < 4; ++i) u[size_t(i)] = char(cp >> (8 * i));
  return iconv_to("JOHAB", "UTF-32LE", u);
}

// The common syllables in KS X 1001 order.
inline std::vector<char32_t> common_syllables() {
  std::vector<char32_t> out;
  for (int c1 = 0xB0; c1 <= 0xC8; ++c1)
    for (int c2 = 0xA1; c2 <= 0xFE; ++c2) {
      std::string u = iconv_to("UTF-32LE", "EUC-KR", std::string{char(c1), char(c2)});
      if (u.size() != 4) continue;
      char32_t cp = 0;
      for (int i = 3; i >= 0; --i) cp = cp << 8 | uint8_t(u[size_t(i)]);
      out.push_back(cp);
    }
  return out;
}

}  // namespace hanfont
