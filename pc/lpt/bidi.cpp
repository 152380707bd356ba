#include "pc/lpt/bidi.h"

#include <filesystem>
#include <fstream>
#include <span>

#include "pc/dos/dos.h"
#include "pc/lpt/endpoint.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/trace.h"
#include "util/text.h"

namespace pc {

namespace {

constexpr size_t kConfigMax = 64 * 1024;  // far beyond any real CONFIG.SYS

// Blanks around a key or a value: spaces and tabs, and at the end the CR of a CR LF line.
std::string_view unblanked(std::string_view s) {
  return util::trim_back(util::trim_front(s, " \t"));
}

// "device", "devicehigh", and devicehigh with its memory options before the "=".
bool is_device_key(std::string_view key) {
  std::string k = lower(unblanked(key));
  if (!k.empty() && k.back() == '?') k.pop_back();  // asked at boot: counts as loaded
  if (k == "device" || k == "devicehigh") return true;
  return k.starts_with("devicehigh") && (k[10] == ' ' || k[10] == '\t' || k[10] == '/');
}

class BidiHandle final : public DeviceHandle {
 public:
  BidiHandle(Machine& m, int port) : m_(m), port_(port), ep_(m.lpt().endpoint(port)) {
    open_ = ep_ && ep_->channel_open();
    tag_ = "bidi" + std::to_string(port);
  }
  ~BidiHandle() override {
    if (open_) ep_->channel_close();
  }

  int read(uint8_t* buf, size_t n) override {
    int got = 0;
    if (open_ && buf) got = code_ == 1 ? ep_->device_id(buf, n) : ep_->channel_read(buf, n);
    got = clamp(got, n);
    m_.trace().bytes(tag_ + " read", std::span<const uint8_t>(buf, size_t(got)));
    return got;
  }

  // Function code 1 (write-read) writes as well; the reply waits on the channel for a read.
  int write(const uint8_t* buf, size_t n) override {
    int put = open_ && buf ? clamp(ep_->channel_write(buf, n), n) : 0;
    m_.trace().bytes(tag_ + " write", std::span<const uint8_t>(buf, size_t(put)));
    return put;
  }

  int ioctl_read(uint8_t* buf, size_t n) override {
    if (!buf || n < 2) return -1;
    uint16_t st = open_ ? ep_->channel_status() : util::kChannelPortError;
    buf[0] = uint8_t(st);
    buf[1] = uint8_t(st >> 8);
    return 2;
  }

  // 6 bytes: a 0 word and the two time-outs in ticks; 2 bytes: the next transfer's function.
  int ioctl_write(const uint8_t* buf, size_t n) override {
    if (!buf) return -1;
    auto word = [buf](int i) { return uint16_t(buf[2 * i] | buf[2 * i + 1] << 8); };
    if (n == 6) {
      m_.lpt().note_timeouts(port_, word(1), word(2));
      return 6;
    }
    if (n == 2 && word(0) <= 1) {
      code_ = word(0);
      return 2;
    }
    return -1;
  }

 private:
  Machine& m_;
  int port_;
  std::shared_ptr<Endpoint> ep_;
  bool open_ = false;
  uint16_t code_ = 0;
  std::string tag_;

  static int clamp(int got, size_t n) { return got < 0 ? 0 : size_t(got) > n ? int(n) : got; }
};

}  // namespace

std::string portlink_line_path(std::string_view text) {
  size_t end = text.find('\x1A');  // DOS text ends at Ctrl-Z
  if (end != std::string_view::npos) text = text.substr(0, end);
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || !is_device_key(line.substr(0, eq))) continue;
    std::string_view value = unblanked(line.substr(eq + 1));
    size_t sp = value.find_first_of(" \t");
    std::string_view file = value.substr(0, sp);
    size_t sep = file.find_last_of("\\:");
    std::string_view base = sep == std::string_view::npos ? file : file.substr(sep + 1);
    if (lower(base) == "portlink.sys") return std::string(file);
  }
  return {};
}

bool install_portlink(Machine& m) {
  Dos& dos = m.dos();
  std::string host;
  if (!dos.resolve("C:\\CONFIG.SYS", &host)) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  std::string text(kConfigMax, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));

  std::string path = portlink_line_path(text);
  if (path.empty()) return false;
  // A path without a drive is taken from the boot drive's root, as at boot time.
  if (path.size() < 2 || path[1] != ':') path = (path.front() == '\\' ? "C:" : "C:\\") + path;
  std::error_code ec;
  if (!dos.resolve(path, &host) || !std::filesystem::is_regular_file(host, ec)) return false;

  add_bidi_devices(m);
  return true;
}

void add_bidi_devices(Machine& m) {
  for (int n = 1; n <= 3; ++n)
    m.dos().add_device("BIDI" + std::to_string(n), [&m, n] { return make_bidi_handle(m, n); });
}

std::unique_ptr<DeviceHandle> make_bidi_handle(Machine& m, int port) {
  return std::make_unique<BidiHandle>(m, port);
}

}  // namespace pc
