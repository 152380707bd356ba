// Installations that cannot go on, as a table: each ends in the main window with its message on
// the result line and one error beep, and leaves drive C: and its start-up files as they were.
#include <fstream>
#include <random>

#include "installer/procedure.h"
#include "pc/dos/crt.h"
#include "tests/installer/inst_fixture.h"

namespace {

using namespace inst_test;

// A panel large enough that a drive short of room fills up while it is unpacked.
std::string big_panel() {
  std::mt19937 rng(7);
  std::string s(400000, '\0');
  for (char& ch : s) ch = char(rng());
  return s;
}

// The archive with the entry's data changed after packing: its CRC no longer matches.
void spoil_data(const fs::path& zip, const std::string& data) {
  std::string bytes = read_host_file(zip);
  const size_t at = bytes.find(data);
  ASSERT_NE(at, std::string::npos);
  bytes[at] ^= 0x20;
  dostest::write_file(zip, bytes);
}

struct Case {
  const char* what;
  std::string c_keys, more_ini;   // machine settings: [drive.C] keys, then more sections
  const char* path;               // Install_path; nullptr: the default
  std::function<void()> prepare;  // on the booted machine
  const char* message;
};

class Failures : public Installer {
 protected:
  void SetUp() override {}  // each case boots its own machine
  void run_case(const Case& k) {
    boot(k.c_keys, k.more_ini);
    if (k.path) std::strcpy(inst::Install_path, k.path);
    if (k.prepare) k.prepare();
    const auto disk = disk_c();
    const int drive = pc::crt::getdisk();
    const size_t at = mark();
    keys({kEnter});  // Start Install has the focus
    EXPECT_TRUE(result_line(k.message, 4)) << k.what;
    EXPECT_EQ(screens_test::count(since(at), kBeepNg), 1) << k.what;
    EXPECT_EQ(screens_test::count(since(at), kBeepOk), 0) << k.what;
    EXPECT_EQ(disk_c(), disk) << k.what;
    EXPECT_EQ(read_host_file(c() / "AUTOEXEC.BAT"), kOldAutoexec) << k.what;
    EXPECT_EQ(read_host_file(c() / "CONFIG.SYS"), kOldConfig) << k.what;
    EXPECT_EQ(pc::crt::getdisk(), drive) << k.what;
    EXPECT_EQ(inst::focused_item(), inst::kStart) << k.what;
  }
  void archive(const std::vector<ziptest::Item>& items) {
    ASSERT_TRUE(ziptest::make_zip(a() / "inkdesk.zip", items));
  }
};

TEST_F(Failures, EachStopsWithItsMessageAndChangesNothing) {
  static const fs::path zip = "inkdesk.zip";
  const Case cases[] = {
      {"a full disk", "free = 300000\n", "", nullptr, nullptr, inst::MSG_Not_Space},
      {"a removable target", "", "", "D:\\INK",
       [this] {
         fs::create_directories(disk_a_->path() / "d");
         m().dos().add_drive('D', (disk_a_->path() / "d").string(), true);
       },
       inst::MSG_Cant_Dir},
      {"a drive that does not exist", "", "", "E:\\INK", nullptr, inst::MSG_Cant_Dir},
      {"a file where the directory would go", "", "", nullptr,
       [this] { dostest::write_file(target(), "a file"); }, inst::MSG_Cant_Dir},
      {"a missing parent directory", "", "", "C:\\NO\\INK", nullptr, inst::MSG_Cant_Dir},
      {"too little memory for the tool", "", "[memory]\nfree = 49999\n", nullptr, nullptr,
       inst::MSG_Not_Memory},
      {"a missing archive", "", "", nullptr, [this] { fs::remove(a() / zip); },
       inst::MSG_Unzip_Err},
      {"a missing tool", "", "", nullptr, [this] { fs::remove(a() / "pkunzjr"); },
       inst::MSG_Unzip_Err},
      {"a tool that is killed", "", "", nullptr,
       [this] {
         dostest::write_file(a() / "pkunzjr", "#!/bin/sh\nkill -9 $$\n");
         fs::permissions(a() / "pkunzjr", fs::perms::owner_all);
       },
       inst::MSG_Unzip_Err},
      {"an archive that is no archive", "", "", nullptr,
       [this] { dostest::write_file(a() / zip, std::string(3000, 'Z')); }, inst::MSG_Unzip_Err},
      {"a truncated archive", "", "", nullptr,
       [this] {
         const std::string z = read_host_file(a() / zip);
         dostest::write_file(a() / zip, z.substr(0, z.size() / 2));
       },
       inst::MSG_Unzip_Err},
      {"a CRC error in the second file", "", "", nullptr,
       [this] {
         archive({{"INKDESK.CFG", "\r\n[PORT]\r\nLPT =           1\r\n"},
                  {"PORTLINK.SYS", "the driver, stored", 0100644, true}});
         spoil_data(a() / zip, "the driver, stored");
       },
       inst::MSG_Unzip_Err},
      {"a CRC error after a folder was unpacked", "", "", nullptr,
       [this] {
         archive({{"SUB/DEEP/A.TXT", "unpacked"},
                  {"PORTLINK.SYS", "the driver, stored", 0100644, true}});
         spoil_data(a() / zip, "the driver, stored");
       },
       inst::MSG_Unzip_Err},
      {"an archive with a name outside the target", "", "", nullptr,
       [this] {
         archive({{"INKDESK.CFG", "cfg"}, {"..\\AUTOEXEC.BAT", "ECHO evil\r\n"}});
       },
       inst::MSG_Unzip_Err},
      {"a disk that fills up while unpacking", "quota = 360000\n", "", nullptr,
       [this] {
         archive({{"INKDESK.CFG", "cfg"}, {"INKDESK", big_panel()}});
       },
       inst::MSG_Unzip_Err},
  };
  for (const Case& k : cases) run_case(k);
}

// A reinstall over C:\QX2740 (Overwrite) that cannot unpack every entry: a drive that fills up
// after any number of bytes (past what the space check asks for), or an entry whose data is
// damaged. The installed panel, its settings and the user's own file stay as they were, byte for
// byte, with no temporary left; a drive with room for the whole archive installs it.
TEST_F(Failures, AReinstallThatFailsAnywhereLeavesTheInstalledPanelAsItWas) {
  const std::string random = big_panel();
  const std::vector<ziptest::Item> items = {
      {"INKDESK.CFG", asset("installer/inkdesk.cfg"), 0100644, true},
      {"INKDESK", random.substr(0, 340000), 0100755, true},
      {"PORTLINK.SYS", random.substr(340000, 30000), 0100644, true},
      {"SAMPLE.TXT", random.substr(370000, 30000), 0100644, true}};
  // The unzip tool unpacks no more than the free space the drive reports, in whole clusters, and
  // the space check asks for more than 300000 bytes of it; pkunzjr's own tests go byte by byte.
  constexpr long long kPassesTheSpaceCheck = 340000, kCluster = 65536;
  long long whole = 0;
  for (const auto& item : items) whole += (long long)item.data.size();
  std::vector<long long> rooms;
  for (long long room = kPassesTheSpaceCheck; room < whole; room += 3001) rooms.push_back(room);
  // Start Install and Overwrite, then port 3 and Exit when it completes (the run's status), or a
  // stop in the main window.
  auto reinstall = [&](long long room, const ziptest::Item* spoilt, bool completes = false) {
    boot(room < 0 ? "" : "quota = " + std::to_string(room) + "\n");
    archive(items);
    if (spoilt) spoil_data(a() / "inkdesk.zip", spoilt->data);
    dostest::write_file(target() / "INKDESK", "the panel installed before");
    dostest::write_file(target() / "INKDESK.CFG",
                        "\r\n[PRINTER]\r\nLines =         66\r\n"
                        "\r\n[PORT]\r\nLPT =           2\r\n");
    dostest::write_file(target() / "PORTLINK.SYS", "the driver installed before");
    dostest::write_file(target() / "MINE.TXT", "mine");
    const auto before = ziptest::contents(c());
    then_key(kEnter);
    if (completes)
      then_keys({letter('3'), kEnter});
    else
      then_stop();
    m().keyboard().push(kEnter);
    EXPECT_EQ(run(), completes ? 0 : -1) << room;
    return before;
  };
  for (long long room : rooms) {
    const auto before = reinstall(room, nullptr);
    ASSERT_TRUE(result_line(inst::MSG_Unzip_Err, 4)) << room;
    ASSERT_EQ(ziptest::contents(c()), before) << room;
  }
  for (const auto& item : items) {
    const auto before = reinstall(-1, &item);
    EXPECT_TRUE(result_line(inst::MSG_Unzip_Err, 4)) << item.name;
    EXPECT_EQ(ziptest::contents(c()), before) << item.name;
  }

  reinstall(whole + kCluster, nullptr, true);
  for (size_t i = 1; i < items.size(); ++i)  // all but the configuration, which has its port
    EXPECT_EQ(read_host_file(target() / items[i].name), items[i].data) << items[i].name;
  EXPECT_NE(read_host_file(target() / "INKDESK.CFG").find("LPT =           3\r\n"),
            std::string::npos);
  EXPECT_EQ(read_host_file(target() / "MINE.TXT"), "mine");
}

}  // namespace
