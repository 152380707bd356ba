// Paths for tools that write outside data onto a drive: no link on the way, wherever it leads,
// and names only as DOS spells them.
#include "pc/dos/names.h"
#include "tests/pc/test_dos_fixture.h"

namespace dostest {
namespace {

using Place = DosTest;

TEST_F(Place, NoLinkAnywhereOnTheWay) {
  write_file(c() / "OUT" / "inkdesk.cfg", "old");
  fs::create_directories(c() / "OUT" / "Sub");
  fs::create_directories(c() / "INSIDE");
  fs::create_directory_symlink(c() / "INSIDE", c() / "OUT" / "LINKDIR");
  fs::create_symlink(c() / "CONFIG.SYS", c() / "OUT" / "LINK.TXT");
  fs::create_symlink(c() / "GONE.TXT", c() / "OUT" / "DANGLE.TXT");
  pc::Dos::Placement p;
  uint16_t err = 99;
  ASSERT_TRUE(dos().resolve_for_writing("C:\\OUT\\INKDESK.CFG", &p, &err));
  EXPECT_EQ(p.host, (fs::canonical(c()) / "OUT" / "inkdesk.cfg").string());
  EXPECT_TRUE(p.exists);
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(dos().resolve_for_writing("C:\\OUT\\SUB\\new.txt", &p, &err));
  EXPECT_EQ(p.host, (fs::canonical(c()) / "OUT" / "Sub" / "NEW.TXT").string());
  EXPECT_FALSE(p.exists);
  ASSERT_TRUE(dos().resolve_for_writing("C:\\OUT\\SUB", &p, &err));
  EXPECT_TRUE(p.is_dir);

  struct Case {
    const char* dos;
    uint16_t error;
  };
  const Case cases[] = {
      {"C:\\OUT\\LINKDIR\\X.TXT", 5},  // a link that stays inside the drive is refused too
      {"C:\\OUT\\linkdir", 5},        {"C:\\OUT\\LINK.TXT", 5},     {"C:\\OUT\\DANGLE.TXT", 5},
      {"C:\\OUT\\..\\X.TXT", 3},      {"C:\\OUT\\NODIR\\X.TXT", 3},
  };
  for (const Case& k : cases) {
    EXPECT_FALSE(dos().resolve_for_writing(k.dos, &p, &err)) << k.dos;
    EXPECT_EQ(err, k.error) << k.dos;
  }
  dos().add_device("BIDI1", [] { return std::unique_ptr<pc::DeviceHandle>(); });
  EXPECT_FALSE(dos().resolve_for_writing("C:\\OUT\\BIDI1", &p, &err));
  EXPECT_EQ(err, 5);
}

TEST(DosNames, SpelledAsTheyStand) {
  struct Case {
    const char* name;
    bool spelled;
  };
  const Case cases[] = {
      {"INKDESK.CFG", true},
      {"inkdesk", true},
      {"PortLink.Sys", true},
      {"A", true},
      {"\xb0\xa1.TXT", true},  // a Hangul name in the code page
      {"VERYLONGNAME.TXT", false},
      {"NAME.TEXT", false},
      {"A.B.C", false},
      {".HIDDEN", false},
      {"NAME.", false},
      {"A B", false},
      {"A:B", false},
      {"A\\B", false},
      {"A*", false},
      {"", false},
      {"..", false},
  };
  for (const Case& k : cases) EXPECT_EQ(pc::dos_spells(k.name), k.spelled) << k.name;
}

}  // namespace
}  // namespace dostest
