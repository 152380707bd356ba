// The labels are laid out to one width a list; the overview cuts them to its columns.
#include "panel/lists.h"

#include "panel/printer/state.h"

namespace panel {

namespace {

template <int N>
constexpr ValueList list(const char* const (&labels)[N]) {
  return {labels, N};
}

const char* const kCommon0[] = {" Factory default ", " User default    "};
const char* const kCommon1[] = {" LQ    ", " Draft "};
const char* const kCommon2[] = {" On  ", " Off "};
const char* const kCommon3[] = {" Letter         ", " A4             ", " B5             ",
                                " A5             ", " Legal          ", " Executive      ",
                                " Envel.  7 3/4  ", " Envel.  9      ", " Envel. 10 Land.",
                                " Envel. 10      ", " Envel. DL      ", " Envel. C5      ",
                                " Envel. B5      "};
const char* const kCommon4[] = {" 0.00 inch ", " 0.33 inch ", " 0.50 inch ",
                                " 0.66 inch ", " 1.00 inch ", " 2.00 inch "};
const char* const kCommon4_1[] = {" 0.25 inch ", " 0.58 inch ", " 0.75 inch ",
                                  " 0.91 inch ", " 1.25 inch ", " 2.25 inch "};
const char* const kCommon4_2[] = {" 0.75 inch ", " 1.08 inch ", " 1.25 inch ",
                                  " 1.41 inch ", " 1.75 inch ", " 2.75 inch "};
const char* const kCommon4_3[] = {" 0.13 inch ", " 0.46 inch ", " 0.63 inch ",
                                  " 0.80 inch ", " 1.13 inch ", " 2.13 inch "};
const char* const kCommon5[] = {" No savings      ", " Medium savings  ", " Maximum savings "};
const char* const kPcl0[] = {" Yes   ", " No    "};
const char* const kPcl2[] = {" Courier   10  cpi", " Courier   16.7cpi", " Courier   20  cpi",
                             " Courier    5  cpi", " LT Gothic  6  cpi", " LT Gothic 12  cpi",
                             " LT Gothic 24  cpi", " CG Times  Propor."};
const char* const kPcl3[] = {" Portrait  ", " Landscape "};
const char* const kPcl4[] = {" ON   ", " Off  "};
const char* const kPcl5[] = {" CR=CR    ", " CR=CR+LF "};
// The symbol sets have no leading space.
const char* const kPcl7[] = {
    "User Default   ", "PC-866 (3R)    ", "PC-855 (10R)   ", "PC Bulgarian   ", "PC Ukrainian   ",
    "PC-869 (11G)   ", "PC-437 Greek   ", "PC-857 (16U)   ", "PC-862 (15H)   ", "PC-852 (17U)   ",
    "ISO Latin 2    ", "Legal          ", "Polish Mazovia ", "PC Nova (27Q)  ", "PC-775 Baltic  ",
    "PC-8 (437)     ", "PC-850 (12U)   ", "Roman-8        ", "ISO Latin 1    ", "PC-864 (10V)   "};
const char* const kBidi[] = {" No. 1 ", " No. 2 ", " No. 3 ", " No. 4 ", " No. 5 "};

constexpr int kLandscapeFonts = 3;  // the fixed pitches the printer can turn
constexpr int kLandscapeEnvelope = 8, kA4 = 1, kLastSheet = 5;
// The ink saver's three values stand low, beside the row's help.
constexpr int kInkSaverTop = 205;

}  // namespace

const ValueList common0 = list(kCommon0), common1 = list(kCommon1), common2 = list(kCommon2),
                common3 = list(kCommon3), common4 = list(kCommon4), common4_1 = list(kCommon4_1),
                common4_2 = list(kCommon4_2), common4_3 = list(kCommon4_3),
                common5 = list(kCommon5), pcl0 = list(kPcl0), pcl2 = list(kPcl2),
                pcl3 = list(kPcl3), pcl4 = list(kPcl4), pcl5 = list(kPcl5), pcl7 = list(kPcl7),
                bidi = list(kBidi);

namespace {

// printCode's com_no (menu 0) and pcl_no (menu 1) are the command columns.
const OptionRow kRows[] = {
    {0, 0, &common0, nullptr, 0, 2, {0, 1}},
    {0, 1, &common1, &QUALITY, 0, 2, {2, 3}},
    {0, 2, &common2, &DIRECTION, 0, 2, {4, 5}},
    {0, 3, &common3, &PAPER, 0, 13, {6, 7, 8, 9, 10, 11, 71, 72, 73, 74, 75, 76, 77}},
    {0, 4, &common4, &TOF, 0, 6, {12, 13, 14, 15, 16, 17}},
    {0, 5, &common5, &INKSAVER_MONO, kInkSaverTop, 3, {18, 19, 20}},
    {0, 6, nullptr, nullptr, 0, 1, {21}},
    {1, 0, &pcl0, &TRANSPARENCY, 0, 2, {22, 23}},
    {1, 1, &pcl2, &FONT, 0, 8, {24, 25, 26, 27, 28, 29, 30, 31}},
    {1, 2, &pcl3, &ORIENTATION, 0, 2, {32, 33}},
    {1, 3, &pcl4, &AUTOWRAP, 0, 2, {34, 35}},
    {1, 4, &pcl5, &CRDEF, 0, 2, {36, 37}},
    {1, 5, nullptr, &LINES, 0, 1, {38}},
    {1, 6, &pcl7, &CHARACTER, 0, 20, {39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                      49, 50, 51, 52, 53, 54, 55, 56, 57, 58}},
    {2, 2, &bidi, &BIDI_SET, 0, 0, {}},
};

bool is(const OptionRow* r, int menu, int row) {
  return r && r->menu == menu && r->row == row;
}

}  // namespace

const OptionRow* option_row(int menu, int row) {
  for (const OptionRow& r : kRows)
    if (r.menu == menu && r.row == row) return &r;
  return nullptr;
}

const ValueList* top_margin_list() {
  if (ORIENTATION == 1 || PAPER == kLandscapeEnvelope)
    return PAPER == kA4 ? &common4_3 : &common4_1;
  return PAPER > kLastSheet ? &common4_2 : &common4;
}

int16_t* ink_saver_variable() {
  return INKCOLOR == 1 ? &INKSAVER_MONO : &INKSAVER_COLOR;
}

const ValueList* row_list(int menu, int row) {
  const OptionRow* r = option_row(menu, row);
  if (is(r, 0, 4)) return top_margin_list();
  return r ? r->list : nullptr;
}

int16_t* row_variable(int menu, int row) {
  const OptionRow* r = option_row(menu, row);
  if (is(r, 0, 5)) return ink_saver_variable();
  return r ? r->variable : nullptr;
}

int row_items(int menu, int row) {
  const ValueList* l = row_list(menu, row);
  if (!l) return 0;
  if (is(option_row(menu, row), 1, 1) && ORIENTATION != 0) return kLandscapeFonts;
  return l->count;
}

const char* value_label(const ValueList* l, int i) {
  return l && i >= 0 && i < l->count ? l->labels[i] : nullptr;
}

}  // namespace panel
