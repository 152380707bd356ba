// The help viewer on the started panel: its rows, scrolling and its ends, the mouse zones, what
// it leaves behind, bad files, and the shipped help text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "panel/messages.h"
#include "panel/panel.h"
#include "panel/printer/status.h"
#include "panel/viewer.h"
#include "tests/panel/test_screens_fixture.h"
#include "tests/support/golden.h"

namespace {

using golden::pixel;
using golden::text_at;
using namespace screens_test;

constexpr uint16_t kPgUp = 0x4900, kPgDn = 0x5100;

std::string numbered(int lines) {
  std::string s;
  char row[32];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(row, sizeof row, "row %03d\r\n", i);
    s += row;
  }
  return s;
}

class Viewer : public Screens {
 protected:
  // Opens the viewer on the bytes; the steps queued before run inside it.
  int view(const std::string& bytes) {
    write_data("TEST.HLP", bytes);
    return panel::view_txt("TEST.HLP");
  }
  // Row r's text is shown in visible line k (0-5).
  static ::testing::AssertionResult shows(int k, const std::string& text) {
    return text_at(60, 335 + 15 * k, text, 15, 1);
  }
  static bool plain_help_box() {
    return pixel(25, 329) == 0 && pixel(614, 429) == 11 && pixel(100, 380) == 3 &&
           pixel(27, 331) == 3 && pixel(605, 335) == 3;
  }
  int beeps(size_t at) { return count(since(at), " tone 850 100\n"); }
};

TEST_F(Viewer, AMissingOrUnreadableFileIsReportedAndTheScreenStays) {
  std::filesystem::create_directories(screen_.dir() + "/QX2740/FOLDER.HLP");
  // A device's name is no file, even with a file of that name in the folder.
  for (const char* file : {"CON", "NUL.HLP", "BIDI1"}) write_data(file, "row 1\r\n");
  for (const char* name : {"NOSUCH.HLP", "FOLDER.HLP", "CON", "nul.hlp", "BIDI1", "CLOCK$"}) {
    const auto before = display_memory();
    const size_t at = mark();
    EXPECT_EQ(panel::view_txt(name), 0);
    EXPECT_EQ(since(at).find(" tone 500 150\n"), since(at).find(" tone "));
    EXPECT_TRUE(text_at(70, 408, panel::MSG_Result_Filenot, 4, 3));
    const auto after = display_memory();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; x += 8) {
        if (y >= 408 && y < 424 && x >= 64 && x < 70 + 8 * 16) continue;  // the result line
        ASSERT_EQ(after[size_t(y * 80 + x / 8)], before[size_t(y * 80 + x / 8)])
            << name << " " << x << "," << y;
      }
    panel::result_msg(panel::MSG_Result_Clear, 0);
  }
}

TEST_F(Viewer, ShortFilesOnlyBeepAtBothEnds) {
  const size_t at = mark();
  then_check([] {
    EXPECT_TRUE(shows(0, "row 000"));
    EXPECT_TRUE(shows(5, "row 005"));
  });
  then_keys({kDown, kPgDn, kUp, kPgUp});
  then_check([this, at] {
    EXPECT_EQ(beeps(at), 4);
    EXPECT_EQ(count(since(at), " tone 500 "), 0);  // the confirmation tone, not the error tone
    EXPECT_TRUE(shows(0, "row 000"));
  });
  then_key(kEsc);
  EXPECT_EQ(view(numbered(6)), 0);
}

TEST_F(Viewer, ALongFileIsReadUpTo201RowsAndEndsThere) {
  const size_t at = mark();
  for (int i = 0; i < 39; ++i) then_key(kPgDn);  // 195 rows down, five a page
  then_check([this, at] {
    EXPECT_TRUE(shows(5, "row 200"));
    EXPECT_TRUE(shows(0, "row 195"));
    EXPECT_EQ(beeps(at), 0);
  });
  then_key(kDown);
  then_key(kPgDn);
  then_check([this, at] {
    EXPECT_EQ(beeps(at), 2);
    EXPECT_TRUE(shows(5, "row 200"));
  });
  then_key(kUp);
  then_check([] { EXPECT_TRUE(shows(5, "row 199")); });
  then_key(kPgUp);
  then_check([] { EXPECT_TRUE(shows(0, "row 189")); });
  then_key(kEsc);
  EXPECT_EQ(view(numbered(300)), 0);
}

TEST_F(Viewer, ALineLongerThanARowGoesOnInTheNext) {
  then_check([] {
    EXPECT_TRUE(shows(0, std::string(64, 'a')));
    EXPECT_TRUE(shows(1, std::string(36, 'b') + std::string(28, ' ')));
    EXPECT_TRUE(shows(2, "next"));
  });
  then_key(kEsc);
  EXPECT_EQ(view(std::string(64, 'a') + std::string(36, 'b') + "\r\nnext\r\n"), 0);
}

TEST_F(Viewer, MouseZonesScrollCloseOrDoNothing) {
  enum Effect { up, down, nothing, closes0, closes1 };
  struct Case {
    int x, y, button;
    Effect effect;
  } cases[] = {
      {100, 331, 0, up},      {612, 369, 0, up},      {100, 391, 0, down},
      {26, 429, 0, down},     {100, 380, 0, nothing}, {25, 350, 0, nothing},  // the box's edge
      {500, 10, 0, nothing},  {531, 20, 0, nothing},  {500, 27, 0, closes1},
      {626, 34, 0, closes1},  {24, 380, 0, closes0},  {616, 380, 0, closes0},
      {300, 330, 0, nothing}, {300, 329, 0, closes0}, {300, 430, 0, nothing},
      {300, 431, 0, closes0}, {100, 350, 1, closes0}, {300, 200, 1, closes0},
      {540, 10, 0, closes0},
  };
  for (const Case& c : cases) {
    then_key(kDown);
    then_key(kDown);  // rows 2-7 shown
    then_click(c.x, c.y, c.button);
    const bool stays = c.effect == up || c.effect == down || c.effect == nothing;
    if (stays) {
      then([this] { m().mouse().host_motion(620, 470); });  // the pointer off the text
      then_check([c] {
        const char* top = c.effect == up ? "row 001" : c.effect == down ? "row 003" : "row 002";
        EXPECT_TRUE(shows(0, top)) << c.x << "," << c.y;
      });
      then_key(kEsc);
    }
    user_->spare = 0;
    const int result = view(numbered(20));
    EXPECT_EQ(result, c.effect == closes1 ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(user_->spare, 0) << c.x << "," << c.y << ": it did not close by itself";
    EXPECT_TRUE(plain_help_box()) << c.x << "," << c.y;
    park_pointer();
  }
}

TEST_F(Viewer, EscF2AndARightClickPutThePlainHelpBoxBack) {
  then_key(kEsc);
  EXPECT_EQ(view(numbered(10)), 0);
  EXPECT_TRUE(plain_help_box());
  then_key(kF2);
  EXPECT_EQ(view(numbered(10)), 1);
  EXPECT_TRUE(plain_help_box());
  then_click(300, 380, 1);
  EXPECT_EQ(view(numbered(10)), 0);
  EXPECT_TRUE(plain_help_box());
}

// Tabs, carriage returns, other control codes, high bytes, NULs, long lines and no line end at
// the end, crafted and at random: whatever shows stays in the text cells of its row, and nothing
// else on the screen changes while the rows scroll through.
TEST_F(Viewer, AnyBytesStayInsideTheirRows) {
  std::string crafted = "\t\t\t\t\t\t\t\t\t\tX\r\n";
  crafted += std::string(300, 'w') + "\n";
  crafted += "cr\rcr\rcr" + std::string(60, 'c') + "\r\n";
  crafted += std::string("\x0c\x1b[K\x7f\x08\x07 bell", 13) + "\n";
  crafted += std::string("nul\0after", 9) + "\n";
  for (int i = 0; i < 8; ++i) crafted += std::string(63, char(0x80 + i * 16)) + "\n";
  crafted += std::string(70, '\t') + "end without a line end";
  std::vector<std::string> files = {crafted};
  std::mt19937 rng(2740);
  const char kPicks[] = "\t\r\n\x1a\x7f\x80\xff a~";
  for (int f = 0; f < 30; ++f) {
    std::string bytes(rng() % 3000, ' ');
    for (char& c : bytes) c = rng() % 2 ? char(rng()) : kPicks[rng() % (sizeof kPicks - 1)];
    files.push_back(bytes);
  }

  std::vector<uint8_t> empty;
  then_check([&empty] { empty = display_memory(); });
  then_key(kEsc);
  view("");

  // Changed bytes only are looked at pixel by pixel.
  auto outside_cells_unchanged = [&empty] {
    const auto now = display_memory();
    for (size_t i = 0; i < now.size(); ++i) {
      const uint8_t diff = uint8_t(now[i] ^ empty[i]);
      const int y = int(i % 38400 / 80), xb = int(i % 80) * 8;
      for (int b = 0; b < 8 && diff; ++b) {
        const int x = xb + b;
        const bool cells = x >= 60 && x < 60 + 8 * 64 && y >= 335 && y < 426;
        if ((diff & (0x80 >> b)) && !cells)
          return ::testing::AssertionFailure() << "pixel " << x << "," << y;
      }
    }
    return ::testing::AssertionSuccess();
  };
  const uint16_t kMoves[] = {kDown, kPgDn, kUp, kPgUp};
  for (size_t f = 0; f < files.size(); ++f) {
    for (int step = 0; step < 12; ++step) {
      then_key(step < 6 ? (step % 2 ? kPgDn : kDown) : kMoves[rng() % 4]);
      then_check([&, f, step] { ASSERT_TRUE(outside_cells_unchanged()) << f << " " << step; });
    }
    then_key(kEsc);
    EXPECT_EQ(view(files[f]), 0) << f;
  }
}

TEST_F(Viewer, TheShippedHelpFitsTheViewer) {
  copy_asset("panel/inkdesk.hlp", "INKDESK.HLP");
  then_check([] { EXPECT_TRUE(golden::matches(pc::current(), "help_viewer")); });
  then_key(kEsc);
  m().keyboard().push(kF1);  // from the main window, its buttons dimmed meanwhile
  EXPECT_TRUE(panel::main_pass());

  // One row a line, within the 201 rows, and it covers what the panel shows.
  const std::string text =
      read_host_file(std::string(INK_SOURCE_DIR) + "/assets/panel/inkdesk.hlp");
  int lines = 0;
  size_t from = 0;
  for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2, ++lines)
    EXPECT_LE(end - from, 63u) << "line " << lines + 1;
  EXPECT_EQ(from, text.size()) << "every line ends with CR LF";
  EXPECT_LE(lines, 201);
  std::string folded = text;
  for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto mentions = [&folded](std::string label) {
    label.erase(std::remove(label.begin(), label.end(), '~'), label.end());
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    for (char& c : label) c = char(std::tolower(static_cast<unsigned char>(c)));
    return label.empty() || folded.find(label) != std::string::npos;
  };
  for (const char* b : {"Printer Settings", "Print Setup", "Print Cartridge", "Exit"})
    EXPECT_TRUE(mentions(b)) << b;
  for (int menu : {0, 1, 2, 4})
    for (const char* row : panel::s_menu[menu]) EXPECT_TRUE(mentions(row)) << row;
  for (int code : {0, 1, 2, 3, 4, 5, 6, 12, 14, 15})
    EXPECT_TRUE(mentions(panel::MSG_Printer_Status[code])) << code;
  for (const char* k : {"F1", "F2", "Alt-P", "Alt-X", "Esc", "PgDn", "Tab"})
    EXPECT_TRUE(mentions(k)) << k;
}

}  // namespace
