// Whole installations in-process: both boxes with a port chosen, both boxes cleared, a
// start-up file that cannot be updated, and a target directory that exists already, with
// Overwrite and with Cancel. The port dialog and the completion screen are kept as goldens.
#include "installer/procedure.h"
#include "pc/dos/crt.h"
#include "tests/installer/inst_fixture.h"

namespace {

using namespace inst_test;

const std::string kNewAutoexec =
    "@ECHO OFF\r\nPATH C:\\DOS\r\nSET PATH=C:\\QX2740;%PATH%\r\nPROMPT $P$G\r\n";
const std::string kNewConfig =
    "FILES=20\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\nDEVICE=C:\\QX2740\\PORTLINK.SYS\r\n";

bool has_line(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

using Install = Installer;

TEST_F(Install, BothBoxesAndLpt2) {
  const size_t at = mark();
  then([this] {
    park_pointer();
    EXPECT_TRUE(golden::matches(m(), "inst_port_dialog"));
  });
  then_keys({kRight, kEnter});
  then([this] { EXPECT_TRUE(golden::matches(m(), "inst_complete")); });
  then_key(kEnter);
  m().keyboard().push(kEnter);  // on Start Install
  EXPECT_EQ(run(), 0);

  for (const char* f : {"INKDESK", "INKDESK.CFG", "PORTLINK.SYS"})
    EXPECT_TRUE(fs::is_regular_file(target() / f)) << f;
  for (const char* f : {"PKUNZ.MSG", "XXX.XXX", "CFG.OLD"})
    EXPECT_FALSE(fs::exists(target() / f)) << f;
  const std::string cfg = read_host_file(target() / "INKDESK.CFG");
  EXPECT_TRUE(has_line(cfg, "\r\n[PORT]\r\nLPT =           2\r\n")) << cfg;
  EXPECT_FALSE(has_line(cfg, "LPT =           1"));
  EXPECT_EQ(read_host_file(c() / "AUTOEXEC.BAT"), kNewAutoexec);
  EXPECT_EQ(read_host_file(c() / "AUTOEXEC.BAK"), kOldAutoexec);
  EXPECT_EQ(read_host_file(c() / "CONFIG.SYS"), kNewConfig);
  EXPECT_EQ(read_host_file(c() / "CONFIG.BAK"), kOldConfig);
  EXPECT_EQ(screens_test::count(since(at), kBeepNg), 0);
  EXPECT_EQ(screens_test::count(since(at), kBeepOk), 1);
}

TEST_F(Install, StartUpFileMessagesPileUpInTheHelpBoxAndAFailureDoesNotStopIt) {
  fs::remove(c() / "CONFIG.SYS");
  fs::create_directory(c() / "CONFIG.SYS");  // cannot be read as a file
  bool piled = false;
  watched_->on_pump = [&] {
    if (!result_line(inst::MSG_Bidi_Err, 4)) return;
    piled = golden::text_at(93, 360, inst::MSG_Path_OK, 0, 3) &&
            golden::text_at(85, 344, inst::MSG_Installing, 14, 3);
  };
  const size_t at = mark();
  then_key(letter('3'));
  then_key(letter('e'));
  m().keyboard().push(kEnter);
  EXPECT_EQ(run(), 0);
  watched_->on_pump = nullptr;
  EXPECT_TRUE(piled);
  EXPECT_EQ(screens_test::count(since(at), kBeepNg), 1);
  EXPECT_EQ(read_host_file(c() / "AUTOEXEC.BAT"), kNewAutoexec);
  EXPECT_TRUE(has_line(read_host_file(target() / "INKDESK.CFG"), "LPT =           3\r\n"));
}

TEST_F(Install, WithBothBoxesClearedNoStartUpFileIsTouched) {
  keys({letter('p'), letter('D')});
  bool messages = false;
  watched_->on_pump = [&] {
    messages = messages || result_line(inst::MSG_Path_OK, 0) || result_line(inst::MSG_Bidi_OK, 0);
  };
  then_click(300, 310);  // LPT 2, by the mouse
  then_click(300, 360);  // Exit
  m().keyboard().push(letter('s'));
  EXPECT_EQ(run(), 0);
  watched_->on_pump = nullptr;
  EXPECT_FALSE(messages);
  EXPECT_EQ(read_host_file(c() / "AUTOEXEC.BAT"), kOldAutoexec);
  EXPECT_EQ(read_host_file(c() / "CONFIG.SYS"), kOldConfig);
  EXPECT_FALSE(fs::exists(c() / "AUTOEXEC.BAK"));
  EXPECT_FALSE(fs::exists(c() / "CONFIG.BAK"));
  EXPECT_TRUE(has_line(read_host_file(target() / "INKDESK.CFG"), "LPT =           2\r\n"));
}

TEST_F(Install, ThePortDialogMovesItsSelectionAndOnlyAChoiceLeavesIt) {
  struct {
    std::vector<uint16_t> keys;  // the last one chooses
    int selected, port;          // the selection before it, the port chosen
  } const cases[] = {{{kLeft, kEnter}, 3, 3},
                     {{kShiftTab, kShiftTab, kEnter}, 2, 2},
                     {{kTab, kTab, kTab, kEnter}, 1, 1},
                     {{kRight, kEsc, letter('x'), kEnter}, 2, 2},
                     {{kTab, letter('3')}, 2, 3}};
  for (const auto& k : cases) {
    boot();
    for (size_t i = 0; i + 1 < k.keys.size(); ++i) then_key(k.keys[i]);
    then([sel = k.selected] {
      // The raised box sits on the selected button alone: a white upper-left edge.
      for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(golden::pixel(183 + 100 * (b - 1), 310) == 15, b == sel);
    });
    then_key(k.keys.back());
    then_key(kEnter);
    m().keyboard().push(kEnter);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(has_line(read_host_file(target() / "INKDESK.CFG"),
                         "LPT =           " + std::to_string(k.port) + "\r\n"))
        << k.port;
  }
}

// A directory installed into before, holding a file of the user's and an old configuration.
void earlier_install(const fs::path& dir) {
  dostest::write_file(dir / "MINE.TXT", "mine");
  dostest::write_file(dir / "INKDESK.CFG", "\r\n[PORT]\r\nLPT =           3\r\n");
}

TEST_F(Install, AnExistingDirectoryAsksAndOverwriteInstallsIntoIt) {
  // Enter on the preselected Overwrite, "o", and a click on it.
  const std::function<void()> overwrite[] = {[this] { then_key(kEnter); },
                                             [this] { then_key(letter('o')); },
                                             [this] { then_click(260, 287); }};
  int i = 0;
  for (const auto& choose : overwrite) {
    boot();
    earlier_install(target());
    const size_t at = mark();
    then([] {
      EXPECT_TRUE(golden::text_at(180, 170, inst::MSG_Warning[0], 4, 7));
      EXPECT_TRUE(golden::text_at(190, 200, inst::MSG_Warning[1], 0, 7));
      EXPECT_TRUE(golden::text_at(190, 240, "C:\\QX2740", 1, 7));
      EXPECT_TRUE(label_at(225, 280, inst::MSG_Overwrite, 0, 7, true));
      EXPECT_TRUE(label_at(355, 280, inst::MSG_Cancel, 8, 7, true));
    });
    choose();
    then_keys({letter('1'), kEsc});
    m().keyboard().push(kEnter);
    EXPECT_EQ(run(), 0) << i;
    EXPECT_EQ(read_host_file(target() / "MINE.TXT"), "mine") << i;
    EXPECT_EQ(read_host_file(target() / "PORTLINK.SYS"), "the driver") << i;
    EXPECT_TRUE(has_line(read_host_file(target() / "INKDESK.CFG"), "[PRINTER]")) << i;
    EXPECT_FALSE(fs::exists(target() / "PKUNZ.MSG")) << i;
    EXPECT_EQ(read_host_file(c() / "CONFIG.SYS"), kNewConfig) << i;
    EXPECT_EQ(screens_test::count(since(at), kBeepNg), 1) << i;
    ++i;
  }
}

TEST_F(Install, AnExistingDirectoryAndCancelChangeNothing) {
  // Esc, "c", Left then Enter, and a click on Cancel.
  const std::function<void()> cancel[] = {[this] { then_key(kEsc); },
                                          [this] { then_key(letter('C')); },
                                          [this] {
                                            then_keys({kLeft, kEnter});
                                          },
                                          [this] { then_click(380, 287); }};
  int i = 0;
  for (const auto& choose : cancel) {
    boot();
    earlier_install(target());
    const auto disk = disk_c();
    const int drive = pc::crt::getdisk();
    choose();
    keys({kEnter});
    EXPECT_EQ(disk_c(), disk) << i;
    EXPECT_EQ(read_host_file(target() / "INKDESK.CFG"), "\r\n[PORT]\r\nLPT =           3\r\n");
    EXPECT_EQ(golden::pixel(300, 200), 7) << i;  // the main window again
    EXPECT_EQ(inst::focused_item(), inst::kStart) << i;
    EXPECT_EQ(pc::crt::getdisk(), drive) << i;
    ++i;
  }
}

}  // namespace
