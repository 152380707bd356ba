#include "pc/lpt/endpoint.h"

#include <cstdio>

#include "pc/lpt/usblp.h"
#include "sim/printer.h"
#include "sim/unix_socket.h"

namespace pc {

namespace {

// The simulated printer, in this process or in a tessasim daemon. A daemon that cannot be
// reached (gone, or refusing this client) is said once on standard error when it starts to fail,
// not at every call of the polling panel; the port meanwhile reads as failed.
class SimEndpoint final : public Endpoint {
 public:
  explicit SimEndpoint(std::unique_ptr<sim::Printer> p) : p_(std::move(p)) {}
  uint8_t status_register() override { return told(p_->status_register()); }
  void put_byte(uint8_t b) override {
    p_->forward(&b, 1);
    told(0);
  }
  bool channel_open() override { return told(p_->channel_open()); }
  void channel_close() override {
    p_->channel_close();
    told(0);
  }
  uint16_t channel_status() override { return told(p_->channel_status()); }
  int channel_write(const uint8_t* data, size_t n) override {
    return told(p_->channel_write(data, n));
  }
  int channel_read(uint8_t* buf, size_t max) override { return told(p_->channel_read(buf, max)); }
  int device_id(uint8_t* buf, size_t max) override { return told(p_->device_id(buf, max)); }
  bool control(std::string_view words, std::string* reply) override {
    return told(p_->control(words, reply));
  }
  bool is_simulator() const override { return true; }
  std::string link_problem() const override { return p_->link_problem(); }

 private:
  std::unique_ptr<sim::Printer> p_;
  bool failing_ = false;

  template <class T>
  T told(T result) {
    const std::string why = p_->link_problem();
    if (!why.empty() && !failing_) std::fprintf(stderr, "inkpc: %s\n", why.c_str());
    failing_ = !why.empty();
    return result;
  }
};

// Forward data captured to a host file. There is no reverse channel: the channel opens and
// takes data (captured too) like a printer that never answers, so reads and the device ID are
// empty and the status stays "ready, nothing waiting".
class FileEndpoint final : public Endpoint {
 public:
  explicit FileEndpoint(std::FILE* f) : f_(f) {}
  ~FileEndpoint() override { std::fclose(f_); }
  uint8_t status_register() override { return ok_ ? kRegisterReady : kRegisterFault; }
  void put_byte(uint8_t b) override { append(&b, 1); }
  bool channel_open() override { return true; }
  void channel_close() override {}
  uint16_t channel_status() override { return ok_ ? util::kChannelReady : util::kChannelPortError; }
  int channel_write(const uint8_t* data, size_t n) override { return append(data, n); }
  int channel_read(uint8_t*, size_t) override { return 0; }
  int device_id(uint8_t*, size_t) override { return 0; }

 private:
  std::FILE* f_;
  bool ok_ = true;
  int append(const uint8_t* data, size_t n) {
    if (!ok_) return 0;
    size_t put = std::fwrite(data, 1, n, f_);
    // Flushed at once so the capture is complete whenever someone looks at it.
    if (put != n || std::fflush(f_) != 0) ok_ = false;
    return int(put);
  }
};

}  // namespace

std::unique_ptr<Endpoint> make_endpoint(const std::string& desc, const std::string& sim_output_dir,
                                        std::string* error, const std::string& sim_state_file) {
  std::string err;
  std::unique_ptr<Endpoint> ep;
  auto arg = [&](std::string_view prefix) { return desc.substr(prefix.size()); };
  if (desc == "none") {
    // No port at all.
  } else if (desc == "sim") {
    sim::EngineOptions o;
    o.output_dir = sim_output_dir;
    o.state_file = sim_state_file;
    auto p = sim::make_engine(o);
    if (p)
      ep = std::make_unique<SimEndpoint>(std::move(p));
    else
      err = "the simulated printer could not start";
  } else if (desc.starts_with("sim:")) {
    const std::string socket = arg("sim:").empty() ? sim::default_socket_path() : arg("sim:");
    auto p = sim::connect_remote(socket, &err);
    if (p)
      ep = std::make_unique<SimEndpoint>(std::move(p));
    else if (err.empty())
      err = "cannot reach " + socket;
  } else if (desc == "auto") {
    ep = make_usblp_endpoint(desc);
  } else if (desc.starts_with("usblp:")) {
    if (arg("usblp:").empty())
      err = "usblp: needs a device path";
    else
      ep = make_usblp_endpoint(arg("usblp:"));
  } else if (desc.starts_with("file:")) {
    std::string path = arg("file:");
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    if (f)
      ep = std::make_unique<FileEndpoint>(f);
    else
      err = path.empty() ? "file: needs a path" : "cannot open " + path + " for appending";
  } else {
    err = "unknown endpoint \"" + desc +
          "\" (auto, sim, sim:<socket>, usblp:<device>, file:<path>, none)";
  }
  if (error) *error = err;
  return ep;
}

}  // namespace pc
