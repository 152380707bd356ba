#pragma once
// Splits the byte stream a printer receives into command packets (A5 LL LL payload), printer-
// language commands (ESC [ K count body) and plain data. The same parser serves the forward data
// lines and the reverse channel, so a command reads the same whichever road it takes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class ParserSink {
 public:
  virtual ~ParserSink() = default;
  virtual void packet(std::span<const uint8_t> raw) = 0;  // the whole packet, framing included
  virtual void esc_k(std::span<const uint8_t> raw, size_t count) = 0;  // raw holds at most 64 bytes
  virtual void data(uint8_t b) = 0;
};

class Parser {
 public:
  static constexpr size_t kMaxPayload = 64;  // longer "packets" are taken as data
  static constexpr size_t kMaxEscBody = 58;  // ESC [ K bodies beyond this are skipped

  void feed(uint8_t b, ParserSink& sink);
  void reset();
  bool idle() const { return state_ == State::data; }

 private:
  enum class State { data, packet_head, packet_body, esc_head, esc_body };
  void reject(ParserSink& sink);

  State state_ = State::data;
  std::vector<uint8_t> held_;
  size_t need_ = 0;       // packet: total length; ESC [ K: body bytes still to come
  size_t esc_count_ = 0;  // ESC [ K: the announced body length
};

}  // namespace sim
