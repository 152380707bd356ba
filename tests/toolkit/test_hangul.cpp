// Hangul composition: the Johab code against glibc's iconv, and the two-set keyboard as tables of
// keys typed into the line editor (text and pending syllable when the keys run out).
#include <gtest/gtest.h>

#include "test_editor_fixture.h"
#include "toolkit/input/hangul.h"

namespace {

using edtest::Editor;

TEST(HangulCode, EverySyllableAndLoneJamoAsIconvEncodesIt) {
  std::string all, ours;
  for (int l = 0; l < 19; ++l)
    for (int v = 0; v < 21; ++v)
      for (int t = 0; t < 28; ++t) {
        edtest::put_utf8(all, 0xAC00 + unsigned((l * 21 + v) * 28 + t));
        tk::hanindex_t h{uint8_t(0x81 + l), uint8_t(0xA1 + v), uint8_t(0xC0 + t)};
        char code[2];
        tk::_combinehancode(code, 0, &h);
        ours.append(code, 2);
      }
  std::string ref = edtest::johab(all);
  ASSERT_EQ(ref.size(), 2u * 11172);
  for (size_t n = 0; n < 11172; ++n)
    ASSERT_EQ(ours.substr(2 * n, 2), ref.substr(2 * n, 2)) << "syllable " << n;
  const tk::hanindex_t ga{0x81, 0xA1, 0xC0};
  EXPECT_EQ(tk::_hancode(&ga), 0x8861u);

  // Lone jamo (a syllable typed only so far) are the compatibility jamo with fill components.
  for (int i = 1; i < 20; ++i) {
    tk::hanindex_t h{uint8_t(0x80 + i), 0xA0, 0xC0};
    std::string u = edtest::jamo(h), code(2, '\0');
    tk::_combinehancode(code.data(), 0, &h);
    EXPECT_EQ(code, edtest::johab(u)) << u;
  }
  for (int j = 1; j < 22; ++j) {
    tk::hanindex_t h{0x80, uint8_t(0xA0 + j), 0xC0};
    std::string u = edtest::jamo(h), code(2, '\0');
    tk::_combinehancode(code.data(), 0, &h);
    EXPECT_EQ(code, edtest::johab(u)) << u;
  }
}

TEST(HangulCode, DoubleByteTests) {
  const std::string s = "a" + edtest::johab("가") + "b" + edtest::johab("나");
  const int first[] = {0, 1, 0, 0, 1, 0};
  const int second[] = {0, 0, 1, 0, 0, 1};
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(tk::ishangul1st(s.c_str(), p), first[p]) << p;
    EXPECT_EQ(tk::ishangul2nd(s.c_str(), p), second[p]) << p;
  }
  const std::string cut = "a" + edtest::johab("가").substr(0, 1);  // a first byte at the end
  EXPECT_EQ(tk::ishangul1st(cut.c_str(), 1), 0);
  EXPECT_EQ(tk::ishangul1st(s.c_str(), -1), 0);
}

struct Typed {
  const char* keys;
  const char* state;
};

class Composition : public ::testing::Test {
 protected:
  void expect(const Typed* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      edtest::Run r = ed.line("", 30, cases[i].keys);
      EXPECT_EQ(r.state, cases[i].state) << cases[i].keys;
    }
  }
  Editor ed;
};

TEST_F(Composition, TwoSetKeyboard) {
  const Typed cases[] = {
      {"rks", "[간]"},
      {"rksk", "가[나]"},
      {"rr", "[ㄲ]"},
      {"R", "[ㄲ]"},
      {"{R}", "[ㄱ]"},  // Caps Lock gives no double consonant
      {"QO", "[뺴]"},
      {"{Q}{O}", "[배]"},
      {"rkrr", "각[ㄱ]"},  // ㄲ finals are not formed
                           // from two keys
      {"dlk", "이[ㅏ]"},
      {"hk", "[ㅘ]"},
      {"hkl", "[ㅙ]"},
      {"rhkl", "[괘]"},
      {"rkrt", "[갃]"},
      {"rkrtk", "각[사]"},
      {"ekfr", "[닭]"},
      {"ekfrk", "달[가]"},
      {"rkT", "[갔]"},
      {"rkTk", "가[싸]"},  // ㅆ moves on whole
      {"rkE", "가[ㄸ]"},   // ㄸ has no final form
      {"kr", "[가]"},      // a vowel first, then its initial
      {"qnpfr", "[뷁]"},
      {"gksrmf", "한[글]"},
      {"dkssud", "안[녕]"},
      {"rk1", "가1|"},
      {"rk r", "가 [ㄱ]"},
      {"ab", "[뮤]"},
  };
  expect(cases, std::size(cases));
}

TEST_F(Composition, BackspaceTakesBackOneKey) {
  const Typed cases[] = {
      {"rks<BS>", "[가]"},
      {"rks<BS><BS>", "[ㄱ]"},
      {"rks<BS><BS><BS>", "|"},  // the syllable and its two cells are gone
      {"rkrtk<BS>", "각[ㅅ]"},
      {"rkrk<BS><BS>", "가|"},
      {"rkrk<BS><BS><BS>", "|"},  // a committed syllable is deleted whole
      {"rrhklfr<BS><BS><BS><BS><BS><BS>", "[ㄱ]"},
      {"rrhklfr<BS><BS><BS><BS><BS><BS><BS>", "|"},
      {"ab<BS><BS><BS>x", "[ㅌ]"},
      // A vowel that cannot join starts a syllable whose history begins empty.
      {"rkk<BS>", "가|"},
      {"dlk<BS>", "이|"},
      {"hkhk<BS><BS>", "ㅘ|"},
      {"rkk<BS>s", "가[ㄴ]"},
  };
  expect(cases, std::size(cases));
}

TEST_F(Composition, SettingsChangeTheAutomaton) {
  struct Case {
    int16_t* flag;
    const char* keys;
    const char* state;
  } cases[] = {
      {&tk::_splitinitialdouble, "rr", "ㄱ[ㄱ]"}, {&tk::_splitmedialcomplex, "kl", "ㅏ[ㅣ]"},
      {&tk::_splitmedialcomplex, "hk", "[ㅘ]"},   {&tk::_splitfinalcomplex, "rkrt", "각[ㅅ]"},
      {&tk::_initial2final, "rkr", "가[ㄱ]"},     {&tk::_allowmistyping, "kr", "ㅏ[ㄱ]"},
  };
  for (const Case& c : cases) {
    tk::reset_editor();
    *c.flag = 0;
    tk::_hwaitkey = edtest::feed_key;
    EXPECT_EQ(ed.line("", 30, c.keys).state, c.state) << c.keys;
  }
  tk::reset_editor();
  tk::_splitfinaldouble = 1;
  tk::_hwaitkey = edtest::feed_key;
  EXPECT_EQ(ed.line("", 30, "rkrr").state, "[갂]");
  EXPECT_EQ(ed.line("", 30, "rkrrk").state, "각[가]");
}

}  // namespace
