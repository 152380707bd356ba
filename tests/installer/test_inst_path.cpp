// The path field: what a typed path becomes, which paths are refused with their message and
// tone, Esc, and the editor settings the field uses.
#include <string>
#include <vector>

#include "installer/path_entry.h"
#include "tests/installer/inst_fixture.h"
#include "toolkit/display/attr.h"

namespace {

using namespace inst_test;

struct Typed {
  std::string text;
  const char* kept;  // Install_path afterwards; nullptr: refused, the old path stays
};

std::vector<Typed> cases() {
  std::vector<Typed> t = {
      {"C:\\NEW", "C:\\NEW"},
      {"d:\\apps\\ink\\", "D:\\APPS\\INK"},  // upper case, the trailing "\" goes
      {"C:\\X", "C:\\X"},                    // the shortest accepted
      {"Z:\\PROGRA~1\\INK.V2", "Z:\\PROGRA~1\\INK.V2"},
      {"C:\\LONGDIRECTORYNAME", "C:\\LONGDIRECTORYNAME"},  // DOS cuts it, as it always did
      {"C:\\", nullptr},                                   // too short
      {"C:", nullptr},
      {"A:\\INK", nullptr},  // the floppy drives
      {"B:\\INK", nullptr},
      {"1:\\INK", nullptr},
      {"CX\\INK", nullptr},  // no drive: it would land on the installer's own disk
      {"C:INK\\X", nullptr},
      {"C:\\\\", nullptr},  // the root after its "\" goes
      {"C:\\A\\\\B", nullptr},
      {"C:\\..\\X", nullptr},
      {"C:\\A\\.", nullptr},
      {"C:\\MY INK", nullptr},  // a blank would split the unzip tool's command tail
      {"C:\\A\"B", nullptr},
      {"C:\\A.B.C", nullptr},
      {"C:\\.INK", nullptr},
      {"C:\\INK.", nullptr},
      {"C:\\A:B", nullptr},
      {"C:\\CON", nullptr},  // devices answer to their names in every directory
      {"C:\\nul\\INK", nullptr},
      {"C:\\INK\\LPT1.DIR", nullptr},
      {"C:\\CLOCK$", nullptr},
      {"C:\\BIDI2", nullptr},  // the driver the installation loads makes this one
      {"C:\\CONS\\LPT4", "C:\\CONS\\LPT4"},
      {"C:\\A%B", nullptr},  // AUTOEXEC.BAT's PATH line would read it as a variable
      {"C:\\INK%", nullptr},
  };
  for (char bad : std::string("/*+=|[];?<>,"))
    t.push_back({std::string("C:\\IN") + bad + "K", nullptr});
  return t;
}

using PathField = Installer;

TEST_F(PathField, TypedPathsAreKeptOrRefusedWithTheirMessageAndTone) {
  for (const Typed& c : cases()) {
    std::strcpy(inst::Install_path, "C:\\OLD");
    const size_t at = mark();
    then_type(c.text);
    then_key(kEnter);
    keys({letter('I')});
    const std::string shown = c.kept ? c.kept : "C:\\OLD";
    EXPECT_STREQ(inst::Install_path, shown.c_str()) << c.text;
    EXPECT_TRUE(golden::text_at(205, 210, shown, 15, 8)) << c.text;
    EXPECT_TRUE(result_line(c.kept ? inst::MSG_Clear : inst::MSG_Inval_Dir, c.kept ? 0 : 4))
        << c.text;
    const std::string tones = c.kept ? "" : " tone 500 150\n tone 2000 150\n";
    std::string heard;
    for (size_t p = since(at).find(" tone "); p != std::string::npos;
         p = since(at).find(" tone ", p + 1))
      heard += since(at).substr(p, since(at).find('\n', p) - p + 1);
    EXPECT_EQ(heard, tones) << c.text;
    EXPECT_EQ(inst::focused_item(), inst::kStart);
  }
}

TEST_F(PathField, TheFieldHoldsFortyCharacters) {
  then_type("C:\\" + std::string(45, 'A'));
  then_key(kEnter);
  keys({letter('i')});
  EXPECT_EQ(std::strlen(inst::Install_path), 40u);
  EXPECT_EQ(std::string(inst::Install_path).substr(0, 3), "C:\\");
}

TEST_F(PathField, EscKeepsThePathWithoutAMessage) {
  const size_t at = mark();
  then_type("D:\\ELSE");
  then_key(kEsc);
  keys({letter('I')});
  EXPECT_STREQ(inst::Install_path, "C:\\QX2740");
  EXPECT_TRUE(golden::text_at(205, 210, "C:\\QX2740", 15, 8));
  EXPECT_TRUE(result_line(inst::MSG_Clear, 0));
  EXPECT_EQ(since(at).find(" tone "), std::string::npos);
}

TEST_F(PathField, EditsWithTheFrameCursorAndNoHangulInput) {
  tk::_hangulmode = 1;
  then([] {
    EXPECT_EQ(tk::_cursorattr[0], tk::hsetframe);
    EXPECT_EQ(tk::_cursorattr[1], tk::hsetframe);
    EXPECT_EQ(tk::_cursorcolor, 14);
    EXPECT_EQ(tk::_hangulmode, 0);
    EXPECT_EQ(tk::_key.delafter, 7);
    EXPECT_EQ(golden::pixel(201, 211), 1);  // the field is blue while it is edited
  });
  // Ctrl-G cuts the path at the cursor: Home, three to the right, then the new end.
  then_keys({0x4700, kRight, kRight, kRight, 0x2207});
  then_type("INK");
  then_key(kEnter);
  keys({letter('I')});
  EXPECT_STREQ(inst::Install_path, "C:\\INK");
  EXPECT_EQ(tk::_hangulmode, 0);
  EXPECT_EQ(golden::pixel(201, 211), 8);
}

TEST(PathRoutines, DirectoryOfTheProgramAndTrailingBackslashes) {
  struct {
    const char* argv0;
    const char* dir;
  } const programs[] = {{"A:\\INKINST.EXE", "A:\\"},
                        {"A:\\DISK1\\INKINST.EXE", "A:\\DISK1\\"},
                        {"A:INKINST.EXE", "A:"},
                        {"INKINST.EXE", ""},
                        {nullptr, ""}};
  for (const auto& p : programs) {
    inst::get_environment(p.argv0);
    EXPECT_STREQ(inst::invocation_path, p.dir) << (p.argv0 ? p.argv0 : "null");
  }
  // A name longer than the buffer is cut, never written past it.
  inst::get_environment(("A:\\" + std::string(200, 'X')).c_str());
  EXPECT_STREQ(inst::invocation_path, "A:\\");
  char path[81] = "c:\\qx2740";
  inst::AddBackSlashToPath(path);
  inst::AddBackSlashToPath(path);
  EXPECT_STREQ(path, "c:\\qx2740\\");
  inst::DelBackSlashFromPath(path);
  EXPECT_STREQ(path, "C:\\QX2740");
  char field[30];
  inst::extract_last_field(field, sizeof field, "A:\\SUB/INKINST.EXE");
  EXPECT_STREQ(field, "INKINST.EXE");
}

}  // namespace
