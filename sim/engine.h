#pragma once
// The simulated Color Tessavolen 2740: the printer behind a parallel port, with inspection for
// tests. Its channel status words are those of util/channel_status.h (data waiting: 0x8002).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/keep.h"
#include "sim/parser.h"
#include "sim/printer.h"
#include "sim/replies.h"
#include "sim/spool.h"
#include "sim/state.h"

namespace sim {

enum class Path { forward, channel };

// One command the printer took, as it arrived.
struct Received {
  Path path;
  Bytes bytes;
  std::string what;  // "setting quality 01", "query options", "clean", "unknown", ...
};

class Engine final : public Printer {
 public:
  static constexpr size_t kMaxQueued = 4096;  // reverse-channel bytes kept for a reader
  static constexpr size_t kKeptCommands = 1000;

  explicit Engine(const EngineOptions& options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  uint8_t status_register() override;
  void forward(const uint8_t* data, size_t n) override;
  bool channel_open() override;
  void channel_close() override;
  uint16_t channel_status() override;
  int channel_write(const uint8_t* data, size_t n) override;
  int channel_read(uint8_t* buf, size_t max) override;
  int device_id(uint8_t* buf, size_t max) override;
  bool control(std::string_view words, std::string* reply) override;
  std::unique_ptr<Printer> share() override;

  // Inspection.
  const std::deque<Received>& received() const { return received_; }
  const std::deque<Job>& jobs() const { return spool_.jobs(); }
  const PrinterSettings& settings() const { return settings_; }
  const Conditions& conditions() const { return cond_; }
  bool hex_mode() const { return hex_mode_; }
  size_t queued() const;
  std::string status_text() const;

 private:
  class Sink;
  friend class Sink;
  class Words;  // the state and fault words (words.cpp)
  friend class Words;
  class Share;
  friend class Share;

  struct Late {
    Bytes bytes;
    int reads = 0;
  };
  // One program's side of the port: the commands it has half sent, its exchange, and the
  // reverse channel that only it reads. A reply goes to the channel of the program that asked;
  // a status packet sent unasked goes to every channel.
  struct Channel {
    Parser forward_parser, channel_parser;
    std::deque<Bytes> queue;  // reverse-channel packets, front partly read
    size_t front_read = 0;
    std::vector<Late> late;
    bool open = false;
    int id_reads = 0;  // device ID reads in this exchange (for late replies)
    size_t queued() const;
  };

  void power_on();
  void take(Path path, const uint8_t* data, size_t n);
  void on_packet(Path path, std::span<const uint8_t> raw);
  void on_esc_k(Path path, std::span<const uint8_t> raw, size_t count);
  void on_data(uint8_t b);
  void on_setting(std::span<const uint8_t> p, std::string* what);
  void on_query(std::span<const uint8_t> p, std::string* what);
  void on_job(std::span<const uint8_t> p, std::string* what);
  void log(Path path, std::span<const uint8_t> raw, std::string what);
  void hex_dump(uint8_t b);

  void queue_packet(Bytes b);  // to every channel
  static void queue_to(Channel& c, Bytes b);
  void greet(Channel& c);
  Bytes fault_packet() const;  // the packet of the fault that lasts; empty when none does
  void reply(Bytes b);
  Bytes shape(Bytes b);
  void fault_cleared();
  uint8_t next_random();

  bool word(std::string_view line, std::string* reply);
  Kept now_kept() const;
  void keep();  // saves what the printer keeps when it has changed

  std::unique_ptr<StateFile> state_;
  Kept kept_;  // as last saved

  PrinterSettings settings_;
  Conditions cond_;
  Spool spool_;
  Channel own_;
  Channel* ch_ = &own_;                    // the channel of the call under way
  std::vector<Channel*> channels_{&own_};  // own_ and every share's
  std::deque<Received> received_;
  bool hex_mode_ = false;
  uint64_t hex_count_ = 0;
  uint32_t random_ = 0;
  uint32_t seed_ = 0x27402740;
};

}  // namespace sim
