// The real inkdesk, headless, against the simulated printer: the status box and the ink gauge as
// the poll keeps them, and the start-up detection with its error dialog.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/e2e_screen.h"
#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e_screen;

TEST(PrinterStatus, ABlackCartridgeShowsReadyAndOneGreyBarAtItsLevel) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("wait 100\nsnap a.png\nkey Alt-X\n", "cartridge = black\nink = 4\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image a = snap(disk, "a.png");
  EXPECT_TRUE(status_is(a, " Printer is Ready   "));
  EXPECT_EQ(colour_at(a, 26, 240), 8);
  EXPECT_EQ(colour_at(a, 110, 240), 8);  // 30 + 20 * 4
  EXPECT_EQ(colour_at(a, 111, 240), 7);
  EXPECT_EQ(colour_at(a, 110, 226), 7);
}

TEST(PrinterStatus, AColourCartridgeShowsThreeBarsAtItsLowestLevel) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel("wait 100\nsnap a.png\nkey Alt-X\n", "ink = 6 5 3 7\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image a = snap(disk, "a.png");
  EXPECT_TRUE(status_is(a, " Printer is Ready   "));
  for (int y : {227, 236}) EXPECT_EQ(colour_at(a, 90, y), 3) << y;
  for (int y : {237, 246}) EXPECT_EQ(colour_at(a, 90, y), 5) << y;
  for (int y : {247, 256}) EXPECT_EQ(colour_at(a, 90, y), 14) << y;
  EXPECT_EQ(colour_at(a, 91, 240), 7);
}

TEST(PrinterStatus, PaperOutShowsWithinOnePollAndPaperInWithoutAQuery) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(
      "wait 100\nsim paper out\nwait 2100\nsnap out.png\n"
      "sim paper in\nwait 2100\nsnap in.png\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_TRUE(status_is(snap(disk, "out.png"), "    Out of paper    "));
  e2e::Image in = snap(disk, "in.png");
  EXPECT_TRUE(status_is(in, " Printer is Ready   "));
  EXPECT_EQ(colour_at(in, 100, 240), 5);  // the gauge is back
  const std::string t = between(r.trace, "out.png", "in.png");
  EXPECT_EQ(t.find("bidi"), std::string::npos) << t;
  EXPECT_EQ(count(t, " tone 850 100\n"), 1) << t;
}

TEST(PrinterStatus, JamErrorBytesAndRestartShowWhatThePrinterSays) {
  struct Case {
    const char *on, *off, *text;
  } cases[] = {
      {"jam on", "jam off", "     Paper jam      "},
      {"error 02", "error clear", "  Change cartridge  "},
      {"error 04", "error clear", " No print cartridge "},
      {"error 41", "error clear", "   Address Error    "},
      {"error 45", "error clear", " Motorola Exception "},
      {"error 4f", "error clear", "   Never Error      "},
      {"error 51", "error clear", "   Carrier Stall    "},
      {"error 53", "error clear", "    NVRAM Error     "},
      {"error 59", "error clear", "  Print Incomplete  "},
      {"error 7f", "error clear", " S/W Detected Error "},
      {"error df", "error clear", " S/W Detected Error "},
  };
  std::string script = "wait 100\n";
  int i = 0;
  for (const Case& k : cases) {
    script += std::string("sim ") + k.on + "\nwait 2100\nsnap e" + std::to_string(i) + ".png\n";
    script += std::string("sim ") + k.off + "\nwait 2100\nsnap r" + std::to_string(i) + ".png\n";
    ++i;
  }
  script += "sim ink 2 2 2 2\nsim power-cycle\nwait 2100\nsnap restart.png\nkey Alt-X\n";
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(script);
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  i = 0;
  for (const Case& k : cases) {
    e2e::Image e = snap(disk, std::string("e").append(std::to_string(i)) + ".png");
    EXPECT_TRUE(status_is(e, k.text)) << k.on;
    EXPECT_EQ(colour_at(e, 100, 240), 7) << k.on;  // an empty gauge while not ready
    EXPECT_TRUE(status_is(snap(disk, std::string("r").append(std::to_string(i)) + ".png"),
                          " Printer is Ready   "))
        << k.off;
    ++i;
  }
  // The restart has every detection query asked again, and the gauge shows the new level.
  const std::string t =
      r.trace.substr(r.trace.find(std::string(" snap r").append(std::to_string(i - 1))));
  for (const char* query : {"a5 00 06 50 03 03 01 0f 0f", "a5 00 04 50 e0 e7 ee",
                            "a5 00 03 50 04 0a", "a5 00 04 50 04 0c 00"})
    EXPECT_EQ(count(t, std::string(" bidi1 write ") + query + "\n"), 1) << query;
  e2e::Image restart = snap(disk, "restart.png");
  EXPECT_TRUE(status_is(restart, " Printer is Ready   "));
  EXPECT_EQ(colour_at(restart, 70, 240), 5);
  EXPECT_EQ(colour_at(restart, 71, 240), 7);
}

TEST(PrinterStatus, AnOfflineNotReadyOrFailedPortShowsNotReadyWhileTheChannelIsInUse) {
  const char* const faults[] = {"offline", "not-ready", "port-error"};
  std::string script = "wait 100\n";
  for (const char* f : faults) {
    script += std::string("sim ") + f + " on\nwait 2100\nsnap " + f + "-on.png\n";
    script += std::string("sim ") + f + " off\nwait 2100\nsnap " + f + "-off.png\n";
  }
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(script + "key Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  for (const char* f : faults) {
    e2e::Image on = snap(disk, std::string(f) + "-on.png");
    EXPECT_TRUE(status_is(on, " Printer not Ready  ")) << f;
    EXPECT_EQ(colour_at(on, 100, 240), 7) << f;
    e2e::Image off = snap(disk, std::string(f) + "-off.png");
    EXPECT_TRUE(status_is(off, " Printer is Ready   ")) << f;
    EXPECT_EQ(colour_at(off, 100, 240), 5) << f;
  }
}

TEST(PrinterStatus, AnUnansweredOptionsQueryIsACommunicationErrorUntilItIsAnswered) {
  e2e::Disk disk;
  e2e::Run r = disk.run_panel(
      "wait 100\nsim mute options\nsim power-cycle\nwait 2100\nsnap silent.png\n"
      "sim mute none\nwait 2100\nsnap back.png\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image silent = snap(disk, "silent.png");
  EXPECT_TRUE(status_is(silent, " Communication Error"));
  EXPECT_EQ(colour_at(silent, 100, 240), 7);
  EXPECT_TRUE(status_is(snap(disk, "back.png"), " Printer is Ready   "));
  // One options query at start-up, then three in the failing poll, 15 s each.
  const std::string before = r.trace.substr(0, r.trace.find(" snap silent.png"));
  EXPECT_EQ(count(before, " bidi1 write a5 00 04 50 e0 e7 ee\n"), 1 + 3);
}

// While a query goes unanswered the panel still takes the user's key at once: Down four seconds
// into the silence moves the current button within a quarter of a second.
TEST(PrinterStatus, AKeyIsActedOnAtOnceWhileAQueryGoesUnanswered) {
  for (const char* query : {"options", "cartridge"}) {
    e2e::Disk disk;
    e2e::Run r = disk.run_panel("wait 100\nsim mute " + std::string(query) +
                                "\nsim power-cycle\nwait 2500\nsnap a.png\nwait 4000\nkey "
                                "Down\nwait 250\nsnap b.png\nkey Alt-X\n");
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    EXPECT_TRUE(e2e::button_current(snap(disk, "a.png"), 0)) << query;
    e2e::Image b = snap(disk, "b.png");
    EXPECT_TRUE(e2e::button_current(b, 1)) << query;
    EXPECT_TRUE(status_is(b, " Communication Error")) << query;
    const long a_ms = time_of(r.trace, "snap a.png"), b_ms = time_of(r.trace, "snap b.png");
    EXPECT_LE(b_ms - a_ms, 4000 + 250 + 250) << query << "\n" << r.trace;
  }
}

// inkdesk.cfg as the user left it; Cancel must leave it so.
const char kConfig[] =
    "\r\n[PRINTER]\r\nQuality =       1\r\nLines =         70\r\n\r\n[PORT]\r\nLPT =           "
    "1\r\n";

void without_driver(const e2e::Disk& disk) {
  e2e::write_file(disk.c() / "CONFIG.SYS", "FILES=20\r\nBUFFERS=20\r\n");
}

TEST(PrinterStart, NoDriverGivesTheDriverErrorAfterThreeConnectsAndIgnoreGoesOnWithoutIt) {
  e2e::Disk disk;
  without_driver(disk);
  e2e::Run r = disk.run_panel(
      "wait 1000\nsnap dialog.png\nkey i\nwait 2100\nsnap later.png\n"
      "key Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  e2e::Image dialog = snap(disk, "dialog.png");
  EXPECT_TRUE(text_at(dialog, 170, 170, "Device driver error..!           ", 4));
  EXPECT_TRUE(text_at(dialog, 170, 190, "Check PORTLINK.sys in config.sys.", 4));
  // Three connects, each released after 15 ms and followed by 200 ms, then the error tone.
  EXPECT_EQ(time_of(r.trace, " tone 500 150") - time_of(r.trace, " mode 12"), 3 * (15 + 200))
      << r.trace;
  EXPECT_EQ(count(r.trace, " tone 500 150\n"), 1);
  // The panel starts "not ready"; the first poll, due at once after the dialog, asks the BIOS
  // port status (all it asks from now on) and shows ready: two redraws.
  EXPECT_TRUE(status_is(snap(disk, "later.png"), " Printer is Ready   "));
  EXPECT_EQ(count(r.trace, " tone 850 100\n"), 2);
  EXPECT_EQ(r.trace.find("bidi"), std::string::npos);
}

TEST(PrinterStart, RetryRunsTheDetectionAgain) {
  e2e::Disk disk;
  without_driver(disk);
  e2e::Run r = disk.run_panel("wait 1000\nkey r\nwait 1000\nkey I\nwait 10\nkey Alt-X\n");
  ASSERT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_EQ(count(r.trace, " tone 500 150\n"), 2) << r.trace;
}

TEST(PrinterStart, CancelEscOrACancelClickEndWithStatusZeroAndTheConfigurationUntouched) {
  for (const char* end : {"key c\n", "key C\n", "key Esc\n", "click 415 312\n",
                          "key Tab\nkey "
                          "Tab\nkey Enter\n"}) {
    e2e::Disk disk;
    without_driver(disk);
    e2e::write_file(disk.panel_dir() / "inkdesk.cfg", kConfig);
    e2e::Run r = disk.run_panel(std::string("wait 1000\n") + end + "wait 1000\nkey Alt-X\n");
    EXPECT_EQ(r.status, 0) << end << r.stderr_text;
    EXPECT_NE(r.trace.find(" exit 0\n"), std::string::npos) << end;
    EXPECT_EQ(e2e::read_file(disk.panel_dir() / "inkdesk.cfg"), kConfig) << end;
    EXPECT_EQ(count(r.trace, " tone 850 100\n"), 0) << end;  // the main window never came
  }
}

TEST(PrinterStart, AWrongDeviceIdIsReportedAndAnOutOfPaperPrinterPasses) {
  {
    e2e::Disk disk;
    e2e::Run r = disk.run_panel(
        "wait 1000\nsnap dialog.png\nkey i\nwait 10\nsnap main.png\n"
        "key Alt-X\n",
        "id = MFG:Other;MDL:Laser 9;\n");
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    e2e::Image dialog = snap(disk, "dialog.png");
    EXPECT_TRUE(text_at(dialog, 170, 170, "Unknown printer ID....      ", 4));
    EXPECT_TRUE(text_at(dialog, 170, 190, "Check the connected printer.", 4));
    EXPECT_TRUE(status_is(snap(disk, "main.png"), " Unknown Printer ID "));
  }
  {
    e2e::Disk disk;
    e2e::Run r = disk.run_panel("wait 2100\nsnap main.png\nkey Alt-X\n", "paper = out\n");
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    EXPECT_EQ(count(r.trace, " tone 500 150\n"), 0);
    EXPECT_TRUE(status_is(snap(disk, "main.png"), "    Out of paper    "));
  }
}

}  // namespace
