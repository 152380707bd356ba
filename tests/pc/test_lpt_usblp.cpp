// A real USB printer: the mapping of what usblp reports onto the port, a missing device, and a
// device another program holds.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "pc/lpt/endpoint.h"
#include "pc/lpt/usblp.h"

namespace {

uint8_t bios_byte(uint8_t reg) {
  return uint8_t((reg & 0xF8) ^ 0x48);
}

TEST(LptUsblp, StatusMapsOntoTheBiosByte) {
  struct Case {
    int lp;  // LPGETSTATUS: 0x20 paper out, 0x10 selected, 0x08 not error
    uint8_t bios;
    uint16_t channel;
  } cases[] = {
      {0x18, 0x90, 0x8000},  // ready
      {0x30, 0x38, 0x8000},  // paper out, selected: the channel still talks
      {0x38, 0x38, 0x8000},  // paper out without the error bit is still an error
      {0x20, 0x28, 0x8000},  // paper out, not selected
      {0x10, 0x18, 0x8000},  // selected, error
      {0x08, 0x00, 0x8100},  // offline
      {0x00, 0x08, 0x8100},  // not selected, error
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bios_byte(pc::usblp_status_register(c.lp)), c.bios) << std::hex << c.lp;
    EXPECT_EQ(pc::usblp_channel_status(c.lp, false), c.channel) << std::hex << c.lp;
  }
  EXPECT_EQ(pc::usblp_channel_status(0x18, true), 0x8004);
}

TEST(LptUsblp, DeviceIdLengthComesFromItsPrefix) {
  struct Case {
    std::vector<uint8_t> reply;
    size_t bytes;
  } cases[] = {
      {{}, 0},
      {{0x00}, 0},
      {{0x00, 0x00, 'x'}, 0},
      {{0x00, 0x01, 'x'}, 0},
      {{0x00, 0x02, 'x'}, 2},
      {{0x00, 0x04, 'M', 'F', 'G', ':'}, 4},
      {{0x01, 0x00, 'M', 'F'}, 4},  // longer than the reply: clipped to it
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::usblp_id_bytes(c.reply.data(), c.reply.size()), c.bytes) << c.reply.size();
  EXPECT_EQ(pc::usblp_ioc_get_device_id(1024), 0x84005001UL);
  EXPECT_EQ(pc::usblp_ioc_get_device_id(200), 0x80C85001UL);
}

TEST(LptUsblp, MissingDeviceGivesThePortError) {
  std::string err;
  auto ep = pc::make_endpoint("usblp:/dev/usb/no-such-lp", "", &err);
  ASSERT_NE(ep, nullptr) << err;
  EXPECT_EQ(bios_byte(ep->status_register()), 0x08);
  EXPECT_FALSE(ep->channel_open());
  EXPECT_EQ(ep->channel_status(), 0x1000);
  uint8_t buf[4] = {1, 2, 3, 4};
  EXPECT_EQ(ep->channel_write(buf, 4), 0);
  EXPECT_EQ(ep->channel_read(buf, 4), 0);
  EXPECT_EQ(ep->device_id(buf, 4), 0);
  ep->put_byte('x');
  ep->channel_close();
}

// A stand-in for open(2): EBUSY for the first `refusals` opens, as while a spooler prints, then a
// device that opens (/dev/null, which has no printer status: the port error).
int refusals = 0, opens = 0, pauses = 0;

int busy_open(const char*, int flags) {
  if (++opens <= refusals) {
    errno = EBUSY;
    return -1;
  }
  return ::open("/dev/null", flags);
}

int missing_open(const char*, int) {
  ++opens;
  errno = ENOENT;
  return -1;
}

void count_pause(unsigned ms) {
  EXPECT_EQ(ms, pc::kUsblpBusyPauseMs);
  ++pauses;
}

TEST(LptUsblp, ABusyDeviceIsTriedAgainAShortPauseApartThenReadsBusy) {
  const int tries = pc::kUsblpBusyTries;
  struct Case {
    int refusals;
    bool busy;
    int opens, pauses;
  } cases[] = {
      {0, false, 1, 0},
      {1, false, 2, 1},
      {tries - 1, false, tries, tries - 1},
      {tries, true, tries, tries - 1},
      {1000, true, tries, tries - 1},
  };
  for (const Case& c : cases) {
    refusals = c.refusals;
    opens = pauses = 0;
    auto ep = pc::make_usblp_endpoint("/dev/usb/lp0", {busy_open, count_pause});
    EXPECT_TRUE(ep->channel_open()) << c.refusals;
    EXPECT_EQ(ep->channel_status() == 0x8400, c.busy) << c.refusals;
    EXPECT_EQ(opens, c.opens) << c.refusals;
    EXPECT_EQ(pauses, c.pauses) << c.refusals;
    ep->channel_close();
  }
  // Each exchange and each BIOS call opens the device anew, and so tries anew.
  refusals = 1000;
  opens = 0;
  auto ep = pc::make_usblp_endpoint("/dev/usb/lp0", {busy_open, count_pause});
  EXPECT_EQ(bios_byte(ep->status_register()), 0x10);  // busy, selected
  EXPECT_EQ(opens, tries);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(ep->channel_open());
    EXPECT_EQ(ep->channel_status(), 0x8400);
    ep->channel_close();
  }
  EXPECT_EQ(opens, 3 * tries);

  // A device that is not there is no busy one: one try, and the port error.
  opens = pauses = 0;
  auto gone = pc::make_usblp_endpoint("/dev/usb/lp0", {missing_open, count_pause});
  EXPECT_FALSE(gone->channel_open());
  EXPECT_EQ(gone->channel_status(), 0x1000);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(pauses, 0);
}

// What the endpoint keeps of a failure for the caller to say: the device and errno's reason,
// from the open or from an ioctl, until the device opens again.
int open_errno = 0;

int failing_open(const char*, int flags) {
  if (open_errno == 0) return ::open("/dev/null", flags);  // opens, but is no printer
  errno = open_errno;
  return -1;
}

TEST(LptUsblp, AFailureIsKeptWithTheDeviceAndTheSystemsReason) {
  struct Case {
    int open_errno;
    const char* problem;
  } cases[] = {
      {EACCES, "/dev/usb/lp0: Permission denied"},
      {ENOENT, "/dev/usb/lp0: No such file or directory"},
      {ENODEV, "/dev/usb/lp0: No such device"},
      {EBUSY, "/dev/usb/lp0: Device or resource busy"},
      {0, "/dev/usb/lp0: Inappropriate ioctl for device"},  // LPGETSTATUS refused
  };
  for (const Case& c : cases) {
    open_errno = c.open_errno;
    auto ep = pc::make_usblp_endpoint("/dev/usb/lp0", {failing_open, count_pause});
    EXPECT_EQ(ep->link_problem(), "");
    ep->channel_open();
    ep->channel_status();
    ep->channel_close();
    EXPECT_EQ(ep->link_problem(), c.problem) << c.open_errno;
    // A BIOS call opens and closes by itself, and keeps its failure too.
    auto bios = pc::make_usblp_endpoint("/dev/usb/lp0", {failing_open, count_pause});
    bios->status_register();
    EXPECT_EQ(bios->link_problem(), c.problem) << c.open_errno;
  }
  // The device ID query's ioctl, and a device that opens again after a failure.
  open_errno = EACCES;
  auto ep = pc::make_usblp_endpoint("/dev/usb/lp0", {failing_open, count_pause});
  EXPECT_FALSE(ep->channel_open());
  EXPECT_EQ(ep->link_problem(), "/dev/usb/lp0: Permission denied");
  open_errno = 0;
  ASSERT_TRUE(ep->channel_open());
  EXPECT_EQ(ep->link_problem(), "");
  uint8_t buf[8] = {};
  EXPECT_EQ(ep->channel_write(buf, sizeof buf), 8);
  EXPECT_EQ(ep->channel_read(buf, sizeof buf), 0);  // nothing to read is no failure
  EXPECT_EQ(ep->link_problem(), "");
  EXPECT_EQ(ep->device_id(buf, sizeof buf), 0);
  EXPECT_EQ(ep->link_problem(), "/dev/usb/lp0: Inappropriate ioctl for device");
  ep->channel_close();
}

}  // namespace
