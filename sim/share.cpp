// Ports of their own on one engine, for the programs that share its printer (the daemon's
// clients): each call runs on the engine with the port's own channel, so what a program sends
// and what waits for it stay its own, while the engine's status packets reach every channel.
#include <vector>

#include "sim/engine.h"

namespace sim {

class Engine::Share final : public Printer {
 public:
  explicit Share(Engine& e) : e_(e) {
    e_.channels_.push_back(&channel_);
    e_.greet(channel_);
  }
  ~Share() override { std::erase(e_.channels_, &channel_); }
  Share(const Share&) = delete;
  Share& operator=(const Share&) = delete;

  uint8_t status_register() override {
    Use use(*this);
    return e_.status_register();
  }
  void forward(const uint8_t* data, size_t n) override {
    Use use(*this);
    e_.forward(data, n);
  }
  bool channel_open() override {
    Use use(*this);
    return e_.channel_open();
  }
  void channel_close() override {
    Use use(*this);
    e_.channel_close();
  }
  uint16_t channel_status() override {
    Use use(*this);
    return e_.channel_status();
  }
  int channel_write(const uint8_t* data, size_t n) override {
    Use use(*this);
    return e_.channel_write(data, n);
  }
  int channel_read(uint8_t* buf, size_t max) override {
    Use use(*this);
    return e_.channel_read(buf, max);
  }
  int device_id(uint8_t* buf, size_t max) override {
    Use use(*this);
    return e_.device_id(buf, max);
  }
  bool control(std::string_view words, std::string* reply) override {
    Use use(*this);
    return e_.control(words, reply);
  }

 private:
  // The engine works on this port's channel for the length of one call.
  struct Use {
    explicit Use(Share& s) : e(s.e_), was(s.e_.ch_) { e.ch_ = &s.channel_; }
    ~Use() { e.ch_ = was; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Engine& e;
    Channel* was;
  };

  Engine& e_;
  Channel channel_;
};

std::unique_ptr<Printer> Engine::share() {
  return std::make_unique<Share>(*this);
}

}  // namespace sim
