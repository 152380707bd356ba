// A real USB printer: the mapping of what usblp reports onto the port, a missing device, and a
// device another program holds.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pc/lpt/endpoint.h"
#include "pc/lpt/usblp.h"

namespace {

// The lock files of a test go into a folder of its own.
class LockFolder {
 public:
  LockFolder() {
    char name[] = "/tmp/inkdesk_usblp_XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~LockFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

pc::UsblpSystem with_locks_in(const LockFolder& f, pc::UsblpSystem s) {
  s.lock_dir = f.path();
  return s;
}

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
  LockFolder locks;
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
    auto ep =
        pc::make_usblp_endpoint("/dev/usb/lp0", with_locks_in(locks, {busy_open, count_pause}));
    EXPECT_TRUE(ep->channel_open()) << c.refusals;
    EXPECT_EQ(ep->channel_status() == 0x8400, c.busy) << c.refusals;
    EXPECT_EQ(opens, c.opens) << c.refusals;
    EXPECT_EQ(pauses, c.pauses) << c.refusals;
    ep->channel_close();
  }
  // Each exchange and each BIOS call opens the device anew, and so tries anew.
  refusals = 1000;
  opens = 0;
  auto ep = pc::make_usblp_endpoint("/dev/usb/lp0", with_locks_in(locks, {busy_open, count_pause}));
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
  auto gone =
      pc::make_usblp_endpoint("/dev/usb/lp0", with_locks_in(locks, {missing_open, count_pause}));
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
  LockFolder locks;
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
    auto ep =
        pc::make_usblp_endpoint("/dev/usb/lp0", with_locks_in(locks, {failing_open, count_pause}));
    EXPECT_EQ(ep->link_problem(), "");
    ep->channel_open();
    ep->channel_status();
    ep->channel_close();
    EXPECT_EQ(ep->link_problem(), c.problem) << c.open_errno;
    // A BIOS call opens and closes by itself, and keeps its failure too.
    auto bios =
        pc::make_usblp_endpoint("/dev/usb/lp0", with_locks_in(locks, {failing_open, count_pause}));
    bios->status_register();
    EXPECT_EQ(bios->link_problem(), c.problem) << c.open_errno;
  }
  // The device ID query's ioctl, and a device that opens again after a failure.
  open_errno = EACCES;
  auto ep =
      pc::make_usblp_endpoint("/dev/usb/lp0", with_locks_in(locks, {failing_open, count_pause}));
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

// "auto": the first device whose ID names the model, through the seam's open, ioctl and device
// list. Each stand-in device is the writing end of a pipe (taking data, with nothing to read)
// under a name, with an ID and a status of its own.
struct FakeDevice {
  std::string path, id;  // id "": the ID ioctl fails
  int open_errno = 0;    // the open fails so
};
std::vector<FakeDevice> fake_devices;
std::map<int, const FakeDevice*> fake_fds;
std::vector<int> pipe_readers;

void forget_fakes() {
  for (int fd : pipe_readers) ::close(fd);
  pipe_readers.clear();
  fake_fds.clear();
}

std::vector<std::string> fake_list() {
  std::vector<std::string> v;
  for (const FakeDevice& d : fake_devices) v.push_back(d.path);
  return v;
}

int fake_open(const char* path, int flags) {
  for (const FakeDevice& d : fake_devices) {
    if (d.path != path) continue;
    if (d.open_errno) {
      errno = d.open_errno;
      return -1;
    }
    (void)flags;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    fake_fds[ends[1]] = &d;
    pipe_readers.push_back(ends[0]);
    return ends[1];
  }
  errno = ENOENT;
  return -1;
}

int fake_ioctl(int fd, unsigned long request, void* arg) {
  const FakeDevice* d = fake_fds.count(fd) ? fake_fds[fd] : nullptr;
  if (!d) return ::ioctl(fd, request, arg);
  if (request == 0x060b) {  // LPGETSTATUS: selected, no error
    *static_cast<int*>(arg) = 0x18;
    return 0;
  }
  if (d->id.empty()) {
    errno = EIO;
    return -1;
  }
  auto* out = static_cast<uint8_t*>(arg);
  const size_t n = d->id.size() + 2;
  out[0] = uint8_t(n >> 8), out[1] = uint8_t(n);
  std::copy(d->id.begin(), d->id.end(), out + 2);
  return 0;
}

void no_pause(unsigned) {}

const std::string kOurs = "MFG:Orvenna;MDL:Color Tessavolen 2740;CMD:PCL;";

TEST(LptUsblp, AutoTakesTheFirstDeviceThatNamesTheModel) {
  LockFolder locks;
  struct Case {
    const char* what;
    std::vector<FakeDevice> devices;
    const char* chosen;   // nullptr: none, the port error
    const char* problem;  // what the reason holds when none is chosen
  } cases[] = {
      {"ours alone", {{"/dev/usb/lp0", kOurs}}, "/dev/usb/lp0", ""},
      {"another model first",
       {{"/dev/usb/lp0", "MFG:Other;MDL:Inkjet 1000;"}, {"/dev/usb/lp1", kOurs}},
       "/dev/usb/lp1",
       ""},
      {"the key in other letters",
       {{"/dev/usb/lp3", "mfg:Orvenna;model:Color Tessavolen 2740;"}},
       "/dev/usb/lp3",
       ""},
      {"a busy one, then ours",
       {{"/dev/usb/lp0", kOurs, EBUSY}, {"/dev/usb/lp1", kOurs}},
       "/dev/usb/lp1",
       ""},
      {"none", {}, nullptr, "no printer: no USB printer device names the Color Tessavolen 2740"},
      {"only another model",
       {{"/dev/usb/lp0", "MDL:Color Tessavolen 27400;"}},
       nullptr,
       "no printer"},
      {"busy and refusing",
       {{"/dev/usb/lp0", kOurs, EBUSY}, {"/dev/usb/lp1", kOurs, EACCES}, {"/dev/usb/lp2", ""}},
       nullptr,
       "; /dev/usb/lp0: Device or resource busy; /dev/usb/lp1: Permission denied"},
  };
  for (const Case& c : cases) {
    fake_devices = c.devices;
    forget_fakes();
    auto ep = pc::make_usblp_endpoint(
        "auto", with_locks_in(locks, {fake_open, no_pause, fake_ioctl, fake_list}));
    const bool opened = ep->channel_open();
    EXPECT_EQ(opened, c.chosen != nullptr) << c.what;
    if (c.chosen) {
      EXPECT_EQ(ep->channel_status(), 0x8000) << c.what;
      uint8_t id[200] = {};
      const int n = ep->device_id(id, sizeof id);
      EXPECT_EQ(fake_fds.rbegin()->second->path, c.chosen) << c.what;
      EXPECT_GT(n, 2) << c.what;
    } else {
      EXPECT_EQ(ep->channel_status(), 0x1000) << c.what;
      EXPECT_NE(ep->link_problem().find(c.problem), std::string::npos)
          << c.what << ": " << ep->link_problem();
      EXPECT_EQ(bios_byte(ep->status_register()), 0x08) << c.what;
    }
    ep->channel_close();
  }
  // A printer plugged in later is found at the next exchange.
  fake_devices.clear();
  auto ep = pc::make_usblp_endpoint(
      "auto", with_locks_in(locks, {fake_open, no_pause, fake_ioctl, fake_list}));
  EXPECT_FALSE(ep->channel_open());
  fake_devices = {{"/dev/usb/lp0", kOurs}};
  EXPECT_TRUE(ep->channel_open());
  EXPECT_EQ(ep->channel_status(), 0x8000);
  ep->channel_close();
  forget_fakes();
}

// Two of the project's programs on one printer: while one is in an exchange, the other waits
// for it a bounded time, then sees the busy status; once it is over, the other goes on.
int lock_pauses = 0;
void count_lock_pause(unsigned ms) {
  EXPECT_EQ(ms, 50u);
  ++lock_pauses;
}

TEST(LptUsblp, AnExchangeHoldsTheLockThatOthersWaitForABoundedTime) {
  LockFolder locks;
  fake_devices = {{"/dev/usb/lp0", kOurs}};
  forget_fakes();
  const pc::UsblpSystem sys =
      with_locks_in(locks, {fake_open, count_lock_pause, fake_ioctl, fake_list});
  auto panel = pc::make_usblp_endpoint("/dev/usb/lp0", sys);
  auto inkctl = pc::make_usblp_endpoint("/dev/usb/lp0", sys);
  ASSERT_TRUE(panel->channel_open());
  lock_pauses = 0;
  EXPECT_TRUE(inkctl->channel_open());
  EXPECT_EQ(inkctl->channel_status(), 0x8400);
  EXPECT_EQ(lock_pauses, int(pc::kUsblpLockWaitMs / 50));
  EXPECT_EQ(inkctl->link_problem(), "/dev/usb/lp0: another program is using the printer");
  inkctl->channel_close();
  panel->channel_close();
  lock_pauses = 0;
  ASSERT_TRUE(inkctl->channel_open());
  EXPECT_EQ(inkctl->channel_status(), 0x8000);
  EXPECT_EQ(lock_pauses, 0);
  // The lock is a file of the device's name that every user's programs may open.
  struct stat st {};
  ASSERT_EQ(::stat((std::string(locks.path()) + "/inkdesk-lp0.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u);
  // Another process holding it is waited for in the same way.
  inkctl->channel_close();
  const int other = ::open((std::string(locks.path()) + "/inkdesk-lp0.lock").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_TRUE(panel->channel_open());
  EXPECT_EQ(panel->channel_status(), 0x8400);
  panel->channel_close();
  ::close(other);
  forget_fakes();
}

TEST(LptUsblp, TheModelIsTheIdsModelField) {
  for (const char* id : {"MDL:Color Tessavolen 2740;", "MFG:X;MODEL:Color Tessavolen 2740",
                         "Mdl:Color Tessavolen 2740;CMD:PCL;"})
    EXPECT_TRUE(pc::usblp_id_names_model(id)) << id;
  for (const char* id : {"", "MDL:Color Tessavolen 274;", "DES:Color Tessavolen 2740;",
                         "MDL: Color Tessavolen 2740;", "MDLColor Tessavolen 2740", ";;;:"})
    EXPECT_FALSE(pc::usblp_id_names_model(id)) << id;
}

}  // namespace
