// The template field editor as tables of keys: what each template character takes, literals
// that neither the cursor nor an edit crosses, full fields, Hangul in a template, the refused
// templates.
#include <gtest/gtest.h>

#include <cstring>

#include "test_editor_fixture.h"

namespace {

using edtest::Editor;
using edtest::johab;

struct Case {
  const char* templ;
  const char* text;  // UTF-8
  bool hangul;
  const char* keys;
  const char* state;
  const char* result;  // after Enter, trailing spaces cut
};

void expect(Editor& ed, const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    tk::_hangulmode = c.hangul;
    tk::_insertmode = 1;
    std::string templ = johab(c.templ);
    edtest::Run r = ed.data(johab(c.text), templ.c_str(), c.keys);
    EXPECT_EQ(r.state, c.state) << c.templ << " / " << c.keys;
    EXPECT_EQ(r.text, c.result) << c.templ << " / " << c.keys;
  }
}

TEST(TemplateEditor, FieldsAndLiterals) {
  Editor ed;
  const Case cases[] = {
      {"999", "", false, "5", "5|  ", "5"},
      {"999", "", false, "a5", "5|  ", "5"},
      {"999", "", false, "1234", "12|4", "124"},
      {"999", "", false, "123<BS>", "12| ", "12"},  // the last position: deleted in place
      {"999", "", false, "12<BS>", "1|  ", "1"},
      {"999", "12", false, "<End>", "12| ", "12"},
      {"999", "12", false, "7", "7|  ", "7"},  // the first key replaces the field
      {"99-99", "", false, "1234", "12-3|4", "12-34"},
      {"99-99", "12-34", false, "<Home><Del>", "|2 -34", "2 -34"},
      {"99-99", "12-34", false, "<Home><Right><Right><BS>", "1| -34", "1 -34"},
      {"99-99", "12-34", false, "<Home>9", "9|1-34", "91-34"},  // the run's end falls out
      {"99-99", "12-34", false, "<End><C-Left>", "12-|34", "12-34"},
      {"99-99", "12-34", false, "<Home><C-Right>", "12-|34", "12-34"},
      {"(999)", "", false, "12<Left><Left><Left><Right>", "(1|2 )", "(12 )"},
      {"XXXXXXXX", "ab cd ef", false, "<Home><C-T>", "|cd ef   ", "cd ef"},
      {"XXXXXXXX", "ab cd ef", false, "<Home><C-Right>", "ab |cd ef", "ab cd ef"},
      {"XXXXXXXX", "ab cd ef", false, "<End>", "ab cd e|f", "ab cd ef"},
      {"XXXXXXXX", "ab cd", false, "<End>", "ab cd|   ", "ab cd"},
      {"XXXXXXXX", "ab cd", false, "<End><C-Left><C-Y>", "|        ", ""},
      {"XXXX", "abcd", false, "<Home><Ins>xy", "xy|cd", "xycd"},
      {"*99", "A12", false, "<Del>5", "|A12", "A12"},  // "*" takes nothing, deletes nothing
      {"*99", "A12", false, "<Right>5", "A5|1", "A51"},
      {"999", "a가", false, "<End>", "a|가", "a가"},   // a syllable stays whole
      {"XX", "a가", false, "<Home>", "|a ", "a"},      // cut by the field's end
      {"X-X", "가b", false, "<Home>", "| -b", " -b"},  // across a literal
  };
  expect(ed, cases, std::size(cases));
}

TEST(TemplateEditor, WhatEachTemplateCharacterTakes) {
  Editor ed;
  struct Class {
    const char* templ;
    bool hangul;
    const char* keys;
    const char* result;
  } cases[] = {
      {"##", false, "+ ", "+"}, {"##", false, "a-", "-"},  {"VV", false, ",.", ",."},
      {"NN", false, "a!", "a"}, {"AA", false, "1b", "b"},  {"EE", true, "rk", "rk"},
      {"CC", true, "r", "ㄱ"},  {"CC", false, "r1", "r"},  {"KK", false, "r", "ㄱ"},
      {"KK", false, "1", "1"},  {"HH", false, "1k", "ㅏ"}, {"!!", false, "ab", "AB"},
      {"!!", true, "rk", "가"}, {"XX", false, "rk", "rk"}, {"YL", false, "nt", "nt"},
      {"YL", false, "qx", ""},  {"yl", false, "YF", "YF"}, {"X-", true, "r", " -"},
      {"X9", true, "r", "ㄱ"},  {"aa", false, "zZ", "zZ"},
  };
  for (const Class& c : cases) {
    tk::_hangulmode = c.hangul;
    EXPECT_EQ(ed.data("", c.templ, c.keys).text, c.result) << c.templ << " / " << c.keys;
  }
}

TEST(TemplateEditor, HangulInATemplate) {
  Editor ed;
  const Case cases[] = {
      {"XXXX", "", true, "rksk", "가[나]", "가나"},
      {"XX", "", true, "rk", "[가]", "가"},
      {"XX9", "", true, "rk1", "가|1", "가1"},
      {"XX-XX", "", true, "rkrk", "가-[가]", "가-가"},
      {"XX-X", "", true, "rkrk", "가-| ", "가-"},  // no room for the next syllable
      {"XXXX", "", true, "rk<BS><BS>", "|    ", ""},
      {"XXXXXX", "ab", true, "<Home>hkhk<BS><BS>", "ㅘ|ab  ", "ㅘab"},
      {"XXXXXX", "abcdef", true, "<Home><Ins>dlk<BS>", "이|ef  ", "이ef"},
      {"XXXX", "abcd", true, "<Home>rk", "[가]ab", "가ab"},
      {"XXXX", "abcd", true, "<Home><Ins>rk", "[가]cd", "가cd"},
      {"가XX", "", false, "ab", "가a|b", "가ab"},
      {"XXX9", "", true, "rk<Right>1", "가1| ", "가1"},
  };
  expect(ed, cases, std::size(cases));
}

TEST(TemplateEditor, EscAndRefusedTemplates) {
  Editor ed;
  tk::_hangulmode = 0;
  edtest::Run r = ed.data("12", "999", "<End>5<Esc>");
  EXPECT_EQ(r.key, 0x1B);
  EXPECT_EQ(r.text, "12");
  tk::_restoreline = 0;
  EXPECT_EQ(ed.data("12", "999", "<End>5<Esc>").text, "");

  char buf[8] = "keep";
  tk::hgotopxy(80, 96);
  EXPECT_EQ(tk::hgetdata(buf, ""), -21);
  EXPECT_EQ(tk::hgetdata(buf, "---"), -21);
  tk::hgotopxy(632, 96);  // one cell left: the template's only editable position is cut off
  EXPECT_EQ(tk::hgetdata(buf, "-9"), -21);
  EXPECT_STREQ(buf, "keep");
}

TEST(TemplateEditor, CharacterClassesAndTailCut) {
  struct Case {
    int ch;
    const char* extra;
    int bits;
  } cases[] = {
      {'a', nullptr, 4},    {'Z', nullptr, 4},   {'5', nullptr, 8},    {' ', nullptr, 0x40},
      {'+', nullptr, 0x30}, {'-', "-", 0xB0},    {'!', nullptr, 0x10}, {0x1F, nullptr, 1},
      {0xB0, nullptr, 2},   {0x100, nullptr, 1}, {'x', "xy", 0x84},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::iswhat(c.ch, c.extra), c.bits) << c.ch;
  char s[] = "ab  ";
  EXPECT_EQ(tk::strcuttail(s), s + 2);
  EXPECT_STREQ(s, "ab");
  std::string h = "a";
  h += johab("가").substr(0, 1);  // a space that is a second byte stays
  h += ' ';
  EXPECT_EQ(tk::strcuttail(h.data()) - h.data(), 3);
}

}  // namespace
