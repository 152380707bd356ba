// The parallel ports as the BIOS shows them: port words, interrupt 17h status bytes for each
// state of the simulated printer, printing a byte, and the simulator word commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/trace.h"

namespace {

pc::Settings settings(const std::string& extra = "") {
  return pc::Settings::parse("[lpt1]\nendpoint = sim\n[clock]\nmode = virtual\n" + extra);
}

uint8_t bios(int fn, int port, uint8_t al = 0) {
  pc::Regs r;
  r.ax = uint16_t(fn << 8 | al);
  r.dx = uint16_t(port);
  pc::int17(r);
  return r.ah();
}

std::string temp_dir() {
  std::string t = (std::filesystem::temp_directory_path() / "lpt_XXXXXX").string();
  return mkdtemp(t.data()) ? t : std::string();
}

TEST(LptBios, PortWordsFollowTheConfiguredEndpoints) {
  struct Case {
    const char* ini;
    uint16_t w1, w2, w3;
  } cases[] = {
      {"", 0x378, 0, 0},
      {"[lpt1]\nendpoint = none\n[lpt2]\nendpoint = sim\n", 0, 0x278, 0},
      {"[lpt2]\nendpoint = sim\n[lpt3]\nendpoint = sim\n", 0x378, 0x278, 0x3BC},
      {"[lpt1]\nendpoint = bogus\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    pc::Machine m(settings(c.ini));
    pc::CurrentMachine use(m);
    EXPECT_EQ(pc::peekw(0x40, 0x08), c.w1) << c.ini;
    EXPECT_EQ(pc::peekw(0x40, 0x0A), c.w2) << c.ini;
    EXPECT_EQ(pc::peekw(0x40, 0x0C), c.w3) << c.ini;
    int count = (c.w1 != 0) + (c.w2 != 0) + (c.w3 != 0);
    EXPECT_EQ(pc::peekw(0x40, 0x10) >> 14, count) << c.ini;
  }
}

TEST(LptBios, BadEndpointIsReportedAndLeftOut) {
  pc::Machine m(settings("[lpt2]\nendpoint = usblp:\n[sim]\npaper = sideways\n"));
  const std::string& e = m.lpt().setup_errors();
  EXPECT_NE(e.find("[lpt2]"), std::string::npos) << e;
  EXPECT_NE(e.find("[sim] paper = sideways"), std::string::npos) << e;
  EXPECT_EQ(m.lpt().endpoint(2), nullptr);
  EXPECT_NE(m.lpt().endpoint(1), nullptr);
}

// What a program may say stands behind a port: the endpoint with its path made whole, whether it
// is a simulated printer, and why a port was left out.
TEST(LptBios, EachPortDescribesItsEndpoint) {
  pc::Settings s = settings(
      "[lpt2]\nendpoint = file:cap.prn\n[lpt3]\nendpoint = sim:/nonexistent/tessasim.sock\n");
  const std::string dir = temp_dir();
  ASSERT_FALSE(dir.empty());
  s.set_base_dir(dir);
  {
    pc::Machine m(s);
    const pc::Lpt::Description sim = m.lpt().describe(1), file = m.lpt().describe(2),
                               gone = m.lpt().describe(3);
    EXPECT_EQ(sim.endpoint, "sim");
    EXPECT_TRUE(sim.simulated);
    EXPECT_EQ(file.endpoint, "file:" + dir + "/cap.prn");
    EXPECT_FALSE(file.simulated);
    EXPECT_EQ(file.problem, "");
    EXPECT_EQ(gone.endpoint, "sim:/nonexistent/tessasim.sock");
    EXPECT_TRUE(gone.simulated);  // what was asked for, though it could not be reached
    EXPECT_NE(gone.problem, "");
    EXPECT_EQ(m.lpt().describe(4).endpoint, "none");
    m.lpt().set_endpoint(2, nullptr);
    EXPECT_EQ(m.lpt().describe(2).endpoint, "none");
  }
  std::filesystem::remove_all(dir);
}

TEST(LptBios, StatusByteForEachSimulatorState) {
  struct Case {
    const char* words;
    uint8_t status;
  } cases[] = {
      {"", 0x90},
      {"paper out", 0x38},
      {"offline on", 0x10},
      {"jam on", 0x80},
      {"not-ready on", 0x80},
      {"cartridge none", 0x80},
      {"port-error on", 0x08},
  };
  for (const Case& c : cases) {
    pc::Machine m(settings());
    pc::CurrentMachine use(m);
    std::string reply;
    if (*c.words) {
      ASSERT_TRUE(m.lpt().control(c.words, &reply)) << reply;
    }
    EXPECT_EQ(bios(0x02, 0), c.status) << c.words;
    EXPECT_EQ(bios(0x01, 0), c.status) << c.words;
  }
}

TEST(LptBios, SimSectionSetsTheStartingStateInFileOrder) {
  pc::Machine m(settings("[sim]\npaper = out\npaper = in\ncartridge = none\n"));
  pc::CurrentMachine use(m);
  // The later "paper" line replaces the first one in place, so the order stays paper, cartridge.
  EXPECT_EQ(bios(0x02, 0), 0x80);
  EXPECT_EQ(m.lpt().setup_errors(), "");
}

TEST(LptBios, MissingPortLeavesTheRegistersAsTheyWere) {
  pc::Machine m(settings());
  pc::CurrentMachine use(m);
  for (int port : {1, 2, 3, 0x7F}) {
    pc::Regs r;
    r.ax = 0x0241;
    r.dx = uint16_t(port);
    pc::int17(r);
    EXPECT_EQ(r.ax, 0x0241) << port;
  }
  // A program that clears the port word loses the port, as with a real BIOS.
  pc::pokew(0x40, 0x08, 0);
  EXPECT_EQ(bios(0x02, 0), 0x02);
}

TEST(LptBios, PrintedBytesReachThePrinterAndTheTrace) {
  pc::Machine m(settings());
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  for (uint8_t b : {0x1B, 0x5B, 0x4B}) EXPECT_EQ(bios(0x00, 0, b), 0x90);
  EXPECT_EQ(m.trace().kept(), "0 lpt1 out 1b 5b 4b\n");
}

TEST(LptBios, BusyPrinterTimesOutAndTakesNothing) {
  pc::Machine m(settings("[sim]\npaper = out\n"));
  pc::CurrentMachine use(m);
  m.trace().keep_in_memory(true);
  EXPECT_EQ(bios(0x00, 0, 'A'), 0x39);
  EXPECT_EQ(m.trace().kept(), "");
}

TEST(LptBios, ControlGoesToTheFirstSimulator) {
  pc::Machine m(settings("[lpt1]\nendpoint = none\n[lpt3]\nendpoint = sim\n"));
  pc::CurrentMachine use(m);
  std::string reply;
  EXPECT_TRUE(m.lpt().control("paper out", &reply)) << reply;
  EXPECT_EQ(bios(0x02, 2), 0x38);
  EXPECT_FALSE(m.lpt().control("fly away", &reply));
  EXPECT_NE(reply.find("unknown"), std::string::npos) << reply;

  pc::Machine none(settings("[lpt1]\nendpoint = none\n"));
  EXPECT_FALSE(none.lpt().control("paper out", &reply));
  EXPECT_EQ(reply, "no simulated printer");
}

TEST(LptBios, FileEndpointAppendsForwardBytesRelativeToTheSettings) {
  std::string dir = temp_dir();
  ASSERT_FALSE(dir.empty());
  {
    std::ofstream(dir + "/cap.prn") << "old";
    pc::Settings s = settings("[lpt2]\nendpoint = file:cap.prn\n");
    s.set_base_dir(dir);
    pc::Machine m(s);
    pc::CurrentMachine use(m);
    EXPECT_EQ(bios(0x02, 1), 0x90);
    EXPECT_EQ(bios(0x00, 1, 'h'), 0x90);
    EXPECT_EQ(bios(0x00, 1, 'i'), 0x90);
    // No reverse channel: it opens and takes data, and never answers.
    auto ep = m.lpt().endpoint(2);
    ASSERT_TRUE(ep->channel_open());
    EXPECT_EQ(ep->channel_status(), 0x8000);
    const uint8_t pkt[] = {0xA5, 0x00};
    EXPECT_EQ(ep->channel_write(pkt, 2), 2);
    uint8_t buf[8];
    EXPECT_EQ(ep->channel_read(buf, sizeof buf), 0);
    EXPECT_EQ(ep->device_id(buf, sizeof buf), 0);
    ep->channel_close();
  }
  std::ifstream in(dir + "/cap.prn", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), std::string("oldhi\xA5\x00", 7));
  std::filesystem::remove_all(dir);
}

TEST(LptBios, MakeEndpointRefusesMalformedSpecs) {
  for (const char* desc : {"", "lpt", "sim:", "sim:/nonexistent/tessasim.sock",
                           "usblp:", "file:", "file:/nonexistent/dir/x.prn"}) {
    std::string err;
    EXPECT_EQ(pc::make_endpoint(desc, "", &err), nullptr) << desc;
    EXPECT_FALSE(err.empty()) << desc;
  }
  std::string err = "stale";
  EXPECT_EQ(pc::make_endpoint("none", "", &err), nullptr);
  EXPECT_EQ(err, "");
}

}  // namespace
