// The line editor as tables of keys: the editing keys over Latin and Hangul text, insert and
// overwrite, the Hangul-mode keys, the first-key rule, full fields and buffers handed in cut or
// unterminated; Esc, the restore copy and the refused fields.
#include <gtest/gtest.h>

#include "pc/runtime.h"
#include "test_editor_fixture.h"

namespace {

using edtest::Editor;
using edtest::johab;

struct Case {
  const char* text;  // UTF-8
  int length;
  bool hangul;
  const char* keys;
  const char* state;
  const char* result = nullptr;  // the text after Enter, when it differs from the state's
};

void expect(Editor& ed, const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    tk::_hangulmode = c.hangul;
    tk::_insertmode = 1;
    edtest::Run r = ed.line(johab(c.text), c.length, c.keys);
    EXPECT_EQ(r.state, c.state) << c.text << " / " << c.keys;
    if (c.result) {
      EXPECT_EQ(r.text, c.result) << c.text << " / " << c.keys;
    }
    EXPECT_EQ(r.key, 0x0D);
  }
}

TEST(LineEditor, EditingKeys) {
  Editor ed;
  const Case cases[] = {
      {"hello world", 20, false, "<End>!", "hello world!|"},
      {"hello world", 20, false, "<Home><C-Right>", "hello |world"},
      {"hello world", 20, false, "<End><C-Left>", "hello |world"},
      {"hello world", 20, false, "<End><C-Left><C-Left>", "|hello world"},
      {"hello  world", 20, false, "<Home><C-T>", "|world"},
      {"hello world", 20, false, "<Home><Right><C-Y>", "|", ""},
      {"hello world", 20, false, "<Home><Right><Del>", "h|llo world"},
      {"hello world", 20, false, "<End><BS><BS>", "hello wor|"},
      {"hello", 20, false, "<Home><BS>", "|hello"},    // nothing at column 0
      {"hello", 20, false, "<End><Right>", "hello|"},  // nor beyond the end
      {"hello", 20, false, "<Home><Ins>XY", "XY|llo"},
      {"hello", 20, false, "<End><Ins>XY", "helloXY|"},
      {"hello", 20, false, "<F1>", "|hello"},  // another key changes nothing
      {"가나다", 20, false, "<Home><Right>", "가|나다"},
      {"가나다", 20, false, "<End><Left><BS>", "가|다"},
      {"가나다", 20, false, "<Home><Del>", "|나다"},
      {"가나 다", 20, false, "<End><C-Left><C-Left>", "|가나 다"},
      {"가나다", 20, false, "<Home><Ins>x", "x| 나다"},  // half a syllable is not left
      {"a가", 20, false, "<Home><Ins>xy", "xy| "},
      {"abcde", 5, false, "<Home><End>", "abcd|e"},  // the cursor stays on the last cell
      {"ab가", 4, false, "<Home><End>", "ab|가"},
      {"abcde", 5, false, "<Home><Right><Right><Right><Right><Right>", "abcd|e"},
      {"abcde", 5, false, "<End>x", "abcd|x"},
      {"abc가", 5, false, "<End>x", "abcx|"},
  };
  expect(ed, cases, std::size(cases));
  tk::_key.delafter = 7;  // both programs give Ctrl-G this job
  EXPECT_EQ(ed.line("hello world", 20, "<Home><C-Right><C-G>").state, "hello |");
}

TEST(LineEditor, HangulInTheLine) {
  Editor ed;
  const Case cases[] = {
      {"ab", 20, true, "<Home><Right>rk", "a[가]b", "a가b"},
      {"ab", 20, true, "<Home><Right>rks<Left>", "|a간b"},
      {"ab", 20, true, "<End>rk<Right>", "ab가|"},
      {"abcd", 20, true, "<Home><Ins>rk", "[가]cd", "가cd"},
      {"abcd", 20, true, "<Home><Ins>rkrk", "가[가]", "가가"},
      {"abc", 20, false, "<End><F11>rk", "abc[가]"},
      {"abc", 20, false, "<End><S-Space>rk<S-Space>a", "abc가a|"},
      {"abc", 20, true, "<End>rk<Ins>1", "abc가1|"},
      {"abc", 20, true, "<End>rk<BS><BS><BS>", "ab|"},
      {"abc", 20, true, "<End>rk<C-Y>", "|", ""},
      {"", 4, true, "rkrkrk", "가[가]", "가가"},  // the last syllable of a full field is replaced
      {"", 3, true, "rkrkr", "가|", "가"},        // no room for a second syllable
      {"", 1, true, "rk1", "|1"},
      {"abcdefgh", 8, true, "<Home>rk", "[가]abcdef"},  // the end falls out whole
      {"abcdef가", 8, true, "<Home>rk", "[가]abcdef"},
      // Backspace back to the empty start of a syllable that a lone vowel began.
      {"", 20, true, "rkk<BS>", "가|", "가"},
      {"ab", 20, true, "<Home>rkk<BS>", "가|ab", "가ab"},
      {"ab", 20, true, "<Home>dlk<BS>", "이|ab", "이ab"},
      {"", 20, true, "<Ins>rkk<BS>", "가|", "가"},
      {"abcdef", 20, true, "<Home><Ins>rkk<BS>", "가|ef", "가ef"},
  };
  expect(ed, cases, std::size(cases));
}

TEST(LineEditor, FirstKeyReplacesTheText) {
  Editor ed;
  const Case cases[] = {
      {"C:\\QX2740", 40, false, "x", "x|"},
      {"C:\\QX2740", 40, true, "r", "[ㄱ]"},
      {"C:\\QX2740", 40, true, "<S-Space>", "|C:\\QX2740"},  // a toggle is no typing
      {"C:\\QX2740", 40, false, "<End>x", "C:\\QX2740x|"},
  };
  expect(ed, cases, std::size(cases));
  tk::_allowfirstdelline = 0;
  tk::_hangulmode = 0;
  EXPECT_EQ(ed.line("C:\\QX2740", 40, "x").state, "x|C:\\QX2740");

  // A full 40-character line past the first key: typing drops the last character.
  tk::_allowfirstdelline = 1;
  std::string full(40, 'a');
  full[39] = 'z';
  edtest::Run r = ed.line(full, 40, "<Home>x");
  std::string expected = "x";
  expected.append(full, 0, 39);
  EXPECT_EQ(r.text, expected);
}

TEST(LineEditor, BuffersHandedInCutOrUnterminated) {
  Editor ed;
  tk::_hangulmode = 0;
  // A double-byte character on the field's last cell is cut before it.
  EXPECT_EQ(ed.line(johab("abc가"), 4, "<End>").state, "abc|");
  // A first byte without its second at the end of the text is dropped.
  EXPECT_EQ(ed.line(johab("ab가").substr(0, 3), 10, "<End>").state, "ab|");
  // No terminator within the field: the text ends there.
  std::vector<char> buf(6, 'q');
  edtest::Run r = ed.run(buf, "<End>", 80, 96, [](char* s) { return tk::hgetln(s, 5); });
  EXPECT_EQ(r.state, "qqqq|q");
  // Control bytes stay in the text, one cell each.
  EXPECT_EQ(ed.line("a\nb", 10, "<End><Left>").state, "a\n|b");
}

TEST(LineEditor, EscRestoresOrClears) {
  Editor ed;
  tk::_hangulmode = 1;
  edtest::Run r = ed.line("hello", 20, "<End>rkxyz<Esc>");
  EXPECT_EQ(r.key, 0x1B);
  EXPECT_EQ(tk::_lastkey, 0x1B);
  EXPECT_EQ(r.text, "hello");
  EXPECT_EQ(ed.line(johab("가") + "\xB0", 20, "<End>x<Esc>").text, "가");  // whole again

  tk::_restoreline = 0;
  EXPECT_EQ(ed.line("hello", 20, "<End>x<Esc>").text, "");
  tk::_allowcanceldelline = 0;
  tk::_hangulmode = 0;
  EXPECT_EQ(ed.line("hello", 20, "<End>x<Esc>").text, "hellox");
  EXPECT_EQ(ed.line("hello", 20, "<End><Enter>").key, 0x0D);
  EXPECT_EQ(tk::_lastkey, 0x0D);
}

TEST(LineEditor, RefusedFieldsLeaveTheBufferAlone) {
  Editor ed;
  char buf[8] = "keep";
  tk::hgotopxy(80, 96);
  EXPECT_EQ(tk::hgetln(buf, 0), -21);
  EXPECT_EQ(tk::hgetln(buf, -5), -21);
  EXPECT_EQ(tk::hgraphresult(), -21);
  tk::hgotopxy(636, 96);  // no whole cell left in the window
  EXPECT_EQ(tk::hgetln(buf, 7), -21);
  tk::hgotopxy(80, 96);
  ed.screen.m.runtime().set_heap_limit(0);
  EXPECT_EQ(tk::hgetln(buf, 7), -22);
  EXPECT_EQ(tk::hgraphresult(), -22);
  EXPECT_STREQ(buf, "keep");
}

TEST(LineEditor, HangulToggleKeys) {
  struct Case {
    int code, shift, toggles;
  } cases[] = {
      {0x20, 0x01, 1}, {0x20, 0x02, 1},   {0x20, 0x00, 0},   {0x20, 0x04, 0},
      {0x5700, 0, 1},  {0x5700, 0x01, 0}, {0x5700, 0x08, 0}, {0x5700, 0x40, 1},  // locks ignored
      {0x41, 0x01, 0},
  };
  tk::reset_editor();
  for (const Case& c : cases)
    EXPECT_EQ(tk::checkhankey(c.code, c.shift), c.toggles) << std::hex << c.code << " " << c.shift;
  tk::_hankey[0] = {0x3B00, 0x04};  // Ctrl-F1 alone
  tk::_hankey[1] = {0, 0};
  EXPECT_EQ(tk::checkhankey(0x3B00, 0x04), 1);
  EXPECT_EQ(tk::checkhankey(0x5700, 0), 0);
  tk::reset_editor();
}

}  // namespace
