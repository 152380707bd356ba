#include "pc/lpt/lpt.h"

#include <array>
#include <cstdio>

#include "pc/lpt/bidi.h"
#include "pc/lpt/endpoint.h"
#include "pc/machine.h"
#include "pc/trace.h"

namespace pc {

namespace {

// A USB printer's endpoint that says when its calls stop reaching the printer: once as they
// start to fail, not at every call of the polling panel.
class Told final : public Endpoint {
 public:
  Told(std::unique_ptr<Endpoint> ep, int port, const std::function<void(const std::string&)>* to)
      : ep_(std::move(ep)), port_(port), to_(to) {}
  uint8_t status_register() override { return told(ep_->status_register()); }
  void put_byte(uint8_t b) override {
    ep_->put_byte(b);
    told(0);
  }
  bool channel_open() override { return told(ep_->channel_open()); }
  void channel_close() override {
    ep_->channel_close();
    told(0);
  }
  uint16_t channel_status() override { return told(ep_->channel_status()); }
  int channel_write(const uint8_t* d, size_t n) override { return told(ep_->channel_write(d, n)); }
  int channel_read(uint8_t* b, size_t max) override { return told(ep_->channel_read(b, max)); }
  int device_id(uint8_t* b, size_t max) override { return told(ep_->device_id(b, max)); }
  std::string link_problem() const override { return ep_->link_problem(); }

 private:
  std::unique_ptr<Endpoint> ep_;
  int port_;
  const std::function<void(const std::string&)>* to_;
  std::string said_;

  template <class T>
  T told(T result) {
    const std::string why = ep_->link_problem();
    if (!why.empty() && said_.empty() && *to_) (*to_)("LPT" + std::to_string(port_) + ": " + why);
    said_ = why;
    return result;
  }
};

}  // namespace

struct Lpt::Impl {
  Machine& m;
  std::function<void(const std::string&)> report;
  std::array<std::shared_ptr<Endpoint>, 3> ep;
  std::array<Description, 3> described;
  std::array<Timeouts, 3> timeouts;
  std::string errors;
  bool state_errors = false;
  bool driver = false;
  explicit Impl(Machine& machine) : m(machine) {}

  void error(const std::string& text) {
    errors += text + "\n";
    std::fprintf(stderr, "inkpc: %s\n", text.c_str());
  }

  // The port words of the BIOS data area, and the printer count in the equipment word.
  void set_port_words() {
    uint8_t* mem = m.memory();
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      uint16_t w = ep[i] ? kPortAddress[i] : 0;
      mem[0x408 + 2 * i] = uint8_t(w);
      mem[0x409 + 2 * i] = uint8_t(w >> 8);
      count += ep[i] != nullptr;
    }
    mem[0x411] = uint8_t((mem[0x411] & 0x3F) | (count << 6));
  }
};

namespace {

std::string with_base(const Settings& s, const std::string& desc) {
  size_t colon = desc.find(':');
  if (colon == std::string::npos || colon + 1 >= desc.size()) return desc;
  std::string path = desc.substr(colon + 1);
  if (path.front() == '/' || s.base_dir().empty()) return desc;
  return desc.substr(0, colon + 1) + s.base_dir() + "/" + path;
}

// A [sim] file or folder; "none" (or nothing) keeps it in memory.
std::string sim_place(const Settings& s, std::string_view key) {
  return lower(s.get("sim", key)) == "none" ? std::string() : s.path("sim", key);
}

}  // namespace

Lpt::Lpt(Machine& m, const Settings& s) : impl_(std::make_unique<Impl>(m)) {
  const std::string output = sim_place(s, "output"), state = sim_place(s, "state");
  for (int i = 0; i < 3; ++i) {
    std::string section = "lpt" + std::to_string(i + 1);
    std::string desc = s.get(section, "endpoint", i == 0 ? "auto" : "none");
    std::string err;
    const std::string full = with_base(s, desc);
    auto ep = make_endpoint(full, output, &err, state);
    const bool sim = ep ? ep->is_simulator() : desc == "sim" || desc.starts_with("sim:");
    impl_->described[i] = {full, sim, err};
    if (!err.empty()) {
      impl_->error("[" + section + "] endpoint = " + desc + ": " + err + "; the port is left out");
      continue;
    }
    if (ep && (desc == "auto" || desc.starts_with("usblp:")))
      ep = std::make_unique<Told>(std::move(ep), i + 1, &impl_->report);
    // Only the in-process engine takes its starting state from the settings; a daemon has its own.
    if (ep && desc == "sim") {
      for (const auto& [key, value] : s.section("sim")) {
        if (key == "output" || key == "state") continue;
        std::string words = key + " " + value, reply;
        if (!ep->control(words, &reply)) {
          impl_->error("[sim] " + key + " = " + value + ": " + reply);
          impl_->state_errors = true;
        }
      }
    }
    impl_->ep[i] = std::move(ep);
  }
  impl_->set_port_words();
  impl_->driver = install_portlink(m);
}

Lpt::~Lpt() = default;

void Lpt::int17(Regs& r) {
  Machine& m = impl_->m;
  m.interrupt_point();
  uint16_t port = r.dx;
  // As a BIOS does for a port whose word is 0: nothing happens, AH comes back as it went in.
  if (port > 2) return;
  const uint8_t* mem = m.memory();
  if ((mem[0x408 + 2 * port] | mem[0x409 + 2 * port]) == 0) return;
  Endpoint* ep = impl_->ep[port].get();
  if (!ep) return;
  auto bios_status = [ep] { return uint8_t((ep->status_register() & 0xF8) ^ 0x48); };
  switch (r.ah()) {
    case 0x00: {
      uint8_t st = bios_status();
      // A busy printer never takes the byte: the BIOS gives up with its time-out bit.
      if (!(st & 0x80)) {
        r.set_ah(uint8_t((st & 0xF8) | 0x01));
        return;
      }
      ep->put_byte(r.al());
      m.note_work();
      m.trace().byte_run("lpt" + std::to_string(port + 1) + " out", r.al());
      r.set_ah(bios_status());
      return;
    }
    case 0x01:
    case 0x02:
      r.set_ah(bios_status());
      return;
    default:
      return;
  }
}

bool Lpt::control(std::string_view words, std::string* reply) {
  for (auto& ep : impl_->ep)
    if (ep && ep->is_simulator()) return ep->control(words, reply);
  if (reply) *reply = "no simulated printer";
  return false;
}

std::shared_ptr<Endpoint> Lpt::endpoint(int n) const {
  return n >= 1 && n <= 3 ? impl_->ep[n - 1] : nullptr;
}

Lpt::Description Lpt::describe(int n) const {
  return n >= 1 && n <= 3 ? impl_->described[n - 1] : Description{"none", false, ""};
}

void Lpt::set_endpoint(int n, std::shared_ptr<Endpoint> ep) {
  if (n < 1 || n > 3) return;
  impl_->described[n - 1] = {ep ? "custom" : "none", ep && ep->is_simulator(), ""};
  impl_->ep[n - 1] = std::move(ep);
  impl_->set_port_words();
}

void Lpt::report_link_problems(std::function<void(const std::string&)> report) {
  impl_->report = std::move(report);
}

const std::string& Lpt::setup_errors() const {
  return impl_->errors;
}

bool Lpt::state_errors() const {
  return impl_->state_errors;
}

bool Lpt::driver_loaded() const {
  return impl_->driver;
}

Lpt::Timeouts Lpt::timeouts(int n) const {
  return n >= 1 && n <= 3 ? impl_->timeouts[n - 1] : Timeouts{};
}

void Lpt::note_timeouts(int n, uint16_t first, uint16_t second) {
  if (n >= 1 && n <= 3) impl_->timeouts[n - 1] = {true, first, second};
}

}  // namespace pc

namespace pc {
void int17(Regs& r) {
  current().lpt().int17(r);
}
}  // namespace pc
