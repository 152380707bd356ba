// The labels are laid out to one width a list; the overview cuts them to its columns. A value's
// code is the byte (or bytes) its command sends and, where nothing else is said, the code the
// options reply gives for it.
#include "panel/printer/settings.h"

#include <cstring>

#include "panel/printer/state.h"

namespace panel {

namespace {

// N is deduced from the array, so the count follows the labels when one is added. The result only
// points at the labels, which must therefore be static arrays.
template <int N>
constexpr ValueList list(const char* const (&labels)[N]) {
  return {labels, N};
}

// A label's index is the value its setting variable holds, and the same index picks the command
// and the code in kRows. A4 is label 1 of the paper list, so PAPER 1 goes with command 7 and code
// 0x1A. Reordering a list means reordering its row's arrays too. The first label is value 0 even
// where it says On or Yes.
const char* const kCommon0[] = {" Factory default ", " User default    "};
const char* const kCommon1[] = {" LQ    ", " Draft "};
const char* const kCommon2[] = {" On  ", " Off "};
const char* const kCommon3[] = {" Letter         ", " A4             ", " B5             ",
                                " A5             ", " Legal          ", " Executive      ",
                                " Envel.  7 3/4  ", " Envel.  9      ", " Envel. 10 Land.",
                                " Envel. 10      ", " Envel. DL      ", " Envel. C5      ",
                                " Envel. B5      "};
// The four margin lists run in parallel: the same index is the same setting and sends the same
// code, and just the inches shown differ. Index 4 reads 1.00, 1.25, 1.75 or 1.13 inch. They must
// keep equal lengths, since the row's codes and its highest value are taken from one list for all
// four.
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
// The first three entries must stay the ones offered in landscape, because row_items shortens this
// list from its end.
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
// These are indexes into kCommon3: 8 is the landscape No. 10 envelope, 1 is A4, and 5 is
// Executive, the last entry before the envelopes. They have to move with the list if a paper size
// is inserted.
constexpr int kLandscapeEnvelope = 8, kA4 = 1, kLastSheet = 5;

// A font's code: its pitch byte, then its two typeface bytes.
constexpr uint32_t font(uint8_t pitch, uint16_t typeface) {
  // The pitch lands above the 16 typeface bits, so font(0x0A, 0x0003) is 0x0A0003 and no two pairs
  // share a code.
  return uint32_t(pitch) << 16 | typeface;
}

}  // namespace

// kRows is constexpr and stores the addresses of these objects, which works because they have
// static storage duration.
const ValueList common0 = list(kCommon0), common1 = list(kCommon1), common2 = list(kCommon2),
                common3 = list(kCommon3), common4 = list(kCommon4), common4_1 = list(kCommon4_1),
                common4_2 = list(kCommon4_2), common4_3 = list(kCommon4_3),
                common5 = list(kCommon5), pcl0 = list(kPcl0), pcl2 = list(kPcl2),
                pcl3 = list(kPcl3), pcl4 = list(kPcl4), pcl5 = list(kPcl5), pcl7 = list(kPcl7),
                bidi = list(kBidi);

namespace {

// printCode's com_no (menu 0) and pcl_no (menu 1) are the command columns. The Default Setting
// and the alignment pattern send printer-language and job commands of their own (commands.cpp).
constexpr SettingRow kRows[] = {
    {.name = "defaults",
     .menu = 0,
     .row = 0,
     .list = &common0,
     .command_count = 2,
     .commands = {0, 1}},
    {.name = "quality",
     .menu = 0,
     .row = 1,
     .list = &common1,
     .variable = &QUALITY,
     .start = 0,
     .cfg_key = "Quality =",
     .command_count = 2,
     .commands = {2, 3},
     .param = {0x05, 0x00},
     .carrier = Carrier::byte,
     .codes = {0x00, 0x01},
     .reply_at = 9,
     .reply_other = 0},
    {.name = "bidirectional",
     .menu = 0,
     .row = 2,
     .list = &common2,
     .variable = &DIRECTION,
     .start = 1,
     .cfg_key = "Direction =",
     .command_count = 2,
     .commands = {4, 5},
     .param = {0x03, 0x01},
     .carrier = Carrier::byte,
     .codes = {0x00, 0x01},
     .reply_at = 10,
     .reply_other = 1},
    {.name = "paper",
     .menu = 0,
     .row = 3,
     .list = &common3,
     .variable = &PAPER,
     .start = 0,
     .cfg_key = "Paper =",
     .command_count = 13,
     .commands = {6, 7, 8, 9, 10, 11, 71, 72, 73, 74, 75, 76, 77},
     .param = {0x00, 0x31},
     .carrier = Carrier::byte,
     .codes = {0x02, 0x1A, 0x0C, 0x0D, 0x03, 0x01, 0x50, 0x59, 0x51, 0xAF, 0x5A, 0x5B, 0x63},
     .reply_at = 11},
    {.name = "top-margin",
     .menu = 0,
     .row = 4,
     .list = &common4,
     .variable = &TOF,
     .start = 1,
     .cfg_key = "Tof =",
     .command_count = 6,
     .commands = {12, 13, 14, 15, 16, 17},
     .param = {0x05, 0x01},
     .carrier = Carrier::byte,
     .codes = {0x00, 0x20, 0x30, 0x40, 0x60, 0xC0},
     .reply_at = 12},
    // The command's second parameter byte names the cartridge (commands.cpp fills it in).
    {.name = "ink-saver",
     .menu = 0,
     .row = 5,
     .cartridge = Cartridge::black,
     .list = &common5,
     .variable = &INKSAVER_MONO,
     .start = 0,
     .command_count = 3,
     .commands = {18, 19, 20},
     .param = {0x05, 0x04},
     .carrier = Carrier::byte,
     .codes = {0x01, 0x02, 0x03},
     .reply_at = 24},
    {.name = "ink-saver",
     .menu = 0,
     .row = 5,
     .cartridge = Cartridge::colour,
     .list = &common5,
     .variable = &INKSAVER_COLOR,
     .start = 0,
     .command_count = 3,
     .commands = {18, 19, 20},
     .param = {0x05, 0x04},
     .carrier = Carrier::byte,
     .codes = {0x01, 0x02, 0x03},
     .reply_at = 25},
    {.name = "selftest",
     .menu = 0,
     .row = 6,
     .command_count = 1,
     .commands = {21},
     .param = {0x05, 0x08},
     .carrier = Carrier::byte,
     .codes = {0xFF}},
    {.name = "transparency",
     .menu = 1,
     .row = 0,
     .list = &pcl0,
     .variable = &TRANSPARENCY,
     .start = 1,
     .cfg_key = "Transparency =",
     .command_count = 2,
     .commands = {22, 23},
     .param = {0x05, 0x06},
     .carrier = Carrier::byte,
     .codes = {0x02, 0x00},
     .reply_at = 13,
     .reply_other = 0},
    {.name = "font",
     .menu = 1,
     .row = 1,
     .list = &pcl2,
     .variable = &FONT,
     .start = 1,
     .cfg_key = "Font =",
     .command_count = 8,
     .commands = {24, 25, 26, 27, 28, 29, 30, 31},
     .carrier = Carrier::font,
     .codes = {font(0x0A, 0x0003), font(0x10, 0x0003), font(0x14, 0x0003), font(0x05, 0x0003),
               font(0x06, 0x0006), font(0x0C, 0x0006), font(0x18, 0x0006), font(0x00, 0x1005)},
     .reply_at = 14},
    {.name = "orientation",
     .menu = 1,
     .row = 2,
     .list = &pcl3,
     .variable = &ORIENTATION,
     .start = 0,
     .cfg_key = "Orientation =",
     .command_count = 2,
     .commands = {32, 33},
     .param = {0x00, 0x37},
     .carrier = Carrier::byte,
     .codes = {0x00, 0x01},
     .reply_at = 17,
     .reply_other = 1},
    {.name = "autowrap",
     .menu = 1,
     .row = 3,
     .list = &pcl4,
     .variable = &AUTOWRAP,
     .start = 1,
     .cfg_key = "Autowrap =",
     .command_count = 2,
     .commands = {34, 35},
     .param = {0x05, 0x02},
     .carrier = Carrier::byte,
     .codes = {0x01, 0x00},
     .reply_at = 18,
     .reply_other = 0},
    {.name = "cr",
     .menu = 1,
     .row = 4,
     .list = &pcl5,
     .variable = &CRDEF,
     .start = 0,
     .cfg_key = "Crdef =",
     .command_count = 2,
     .commands = {36, 37},
     .param = {0x00, 0x60},
     .carrier = Carrier::byte,
     .codes = {0x00, 0x01},
     .reply_at = 19,
     .reply_other = 1},
    // The typed count goes out as the low byte of the command's word.
    {.name = "lines",
     .menu = 1,
     .row = 5,
     .variable = &LINES,
     .start = 60,
     .cfg_key = "Lines =",
     .command_count = 1,
     .commands = {38},
     .param = {0x05, 0x07},
     .carrier = Carrier::word,
     .reply_at = 22,
     .is_count = true},
    // The command sends the symbol set's PCL identifier; the reply speaks codes of its own.
    {.name = "symbol-set",
     .menu = 1,
     .row = 6,
     .list = &pcl7,
     .variable = &CHARACTER,
     .start = 17,
     .cfg_key = "Character =",
     .command_count = 20,
     .commands = {39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58},
     .param = {0x00, 0x52},
     .carrier = Carrier::word,
     .codes = {0x0000, 0x0072, 0x0152, 0x01B2, 0x01D2, 0x0167, 0x01C7, 0x0215, 0x01E8, 0x0235,
               0x004E, 0x0035, 0x0311, 0x0371, 0x0355, 0x0155, 0x0195, 0x0115, 0x000E, 0x0156},
     .reply_at = 20,
     .reply_count = 20,
     .reply_codes = {kNoCode, 0x0004, 0x0009, 0x000B, 0x000E, 0x0013, 0x0015,
                     0x0024,  0x0025, 0x0026, 0x0027, 0x0035, 0x0053, 0x0055,
                     0x0073,  0x0093, 0x0115, 0x0155, 0x0175, 0x0195},
     .reply_other = 0},
    // The printer's region, which the factory default command names; it has no row.
    {.variable = &FACTORY_DEFAULTS,
     .start = 0,
     .reply_at = 7,
     .reply_count = 2,
     .reply_codes = {0, 1}},
    // The pattern of the alignment: never read back, No. 1 each time its list opens.
    {.name = "align", .menu = 2, .row = 2, .list = &bidi, .variable = &BIDI_SET, .start = 0},
};

// Draft prints no transparency; a transparency needs the letter quality.
constexpr Partner kPartners[] = {
    {0, 1, 1, 1, 0, 0, 1},  // Draft, while Transparency is Yes: Transparency No
    {1, 0, 0, 0, 1, 1, 0},  // Transparency Yes, while Quality is Draft: LQ
};

// Accepts a null row and a row without a name, neither of which matches, so callers can pass the
// result of option_row straight in. The name itself must not be null.
bool is(const SettingRow* r, const char* name) {
  return r && r->name && std::strcmp(r->name, name) == 0;
}

}  // namespace

// The span views the static table, so it and pointers to its rows stay valid for the whole run.
// Walking it meets both ink-saver rows and the nameless region row, which option_row would sort
// out.
std::span<const SettingRow> setting_rows() {
  return kRows;
}

// Two rows share the ink-saver's place, and the cartridge decides between them: INKCOLOR 1 takes
// the black one, every other value, an unknown cartridge included, the colour one. The result can
// therefore change when INKCOLOR does and should be looked up again rather than kept.
const SettingRow* option_row(int menu, int row) {
  const Cartridge in = INKCOLOR == 1 ? Cartridge::black : Cartridge::colour;
  for (const SettingRow& r : kRows)
    if (r.menu == menu && r.row == row && (r.cartridge == Cartridge::any || r.cartridge == in))
      return &r;
  return nullptr;
}

// The name only finds the place on the menu; option_row then picks the row for it. Returning the
// first match directly would give the black ink-saver row whatever cartridge is in.
const SettingRow* setting_named(const char* name) {
  for (const SettingRow& r : kRows)
    if (is(&r, name)) return option_row(r.menu, r.row);
  return nullptr;
}

// Picks the labels that fit the current paper and orientation; TOF itself is not changed. In
// portrait, Letter gets common4 and the No. 10 envelope common4_2, so TOF 4 reads 1.00 inch on one
// and 1.75 inch on the other.
const ValueList* top_margin_list() {
  // This test has to come first: the landscape envelope is 8, above kLastSheet, and would
  // otherwise get the portrait envelopes' list. In this branch A4 alone has its own list.
  if (ORIENTATION == 1 || PAPER == kLandscapeEnvelope)
    return PAPER == kA4 ? &common4_3 : &common4_1;
  return PAPER > kLastSheet ? &common4_2 : &common4;
}

// The list stored in the top-margin row is only the portrait sheet one, so code that shows labels
// should ask here and not read the row's list. Null means there is no such row or it has no list.
const ValueList* row_list(int menu, int row) {
  const SettingRow* r = option_row(menu, row);
  if (is(r, "top-margin")) return top_margin_list();
  return r ? r->list : nullptr;
}

// Null when there is no such row or it keeps no value, as with the self-test. For the ink-saver
// the variable depends on the cartridge, so the pointer should not be held across a change of
// INKCOLOR.
int16_t* row_variable(int menu, int row) {
  const SettingRow* r = option_row(menu, row);
  return r ? r->variable : nullptr;
}

// The number of values on offer now, which can be less than the list's length: the font row has 8
// labels but offers 3 when ORIENTATION is not 0. A row without a list, such as the typed line
// count, gives 0.
int row_items(int menu, int row) {
  const ValueList* l = row_list(menu, row);
  if (!l) return 0;
  if (is(option_row(menu, row), "font") && ORIENTATION != 0) return kLandscapeFonts;
  return l->count;
}

// True for the one row whose labels depend on other settings: a change of PAPER or ORIENTATION can
// alter its text while its value stays the same.
bool row_labels_vary(int menu, int row) {
  return is(option_row(menu, row), "top-margin");
}

// Prepares a row's variable before its list is shown, so that the selected value is one of those
// on offer. It writes to the setting itself, not to a copy.
void offer_row(int menu, int row) {
  const SettingRow* r = option_row(menu, row);
  if (!r || !r->variable) return;
  // The alignment pattern starts afresh, whatever was chosen last time.
  if (is(r, "align")) *r->variable = 0;
  const ValueList* l = row_list(menu, row);
  const int items = row_items(menu, row);
  // Acts only when the list is shortened. With FONT at 6 in landscape, 3 of 8 fonts are offered
  // and FONT drops to 0; at 2 it is kept. A full list leaves the variable as it is, and a typed
  // count has no list to compare with.
  if (l && items < l->count && *r->variable >= items) *r->variable = 0;
}

// Null for a missing list or an index outside it, so a value can be looked up without checking it
// first.
const char* value_label(const ValueList* l, int i) {
  return l && i >= 0 && i < l->count ? l->labels[i] : nullptr;
}

// Finds the rule for choosing this value, but does not check whether the partner setting is now in
// conflict; that is left to the caller. Draft, (0, 1, 1), finds the first rule, while LQ, (0, 1,
// 0), finds none. The values the rules switch to have no rules of their own, so one change cannot
// set off another.
const Partner* partner_of(int menu, int row, int value) {
  for (const Partner& p : kPartners)
    if (p.menu == menu && p.row == row && p.value == value) return &p;
  return nullptr;
}

// A list value is an index and starts at 0; a typed count has its own lower limit.
int lowest_value(const SettingRow& r) {
  return r.is_count ? kLinesHeldMin : 0;
}

// The last index of the row's full list, 12 for the 13 paper sizes. Orientation plays no part, so
// the font's limit is 7 even when row_items offers 3. A row with neither a count nor a list gives
// 0, which leaves 0 as its single value.
int highest_value(const SettingRow& r) {
  if (r.is_count) return kLinesHeldMax;
  return r.list ? r.list->count - 1 : 0;
}

}  // namespace panel
