#include "sim/parser.h"

namespace sim {

void Parser::reset() {
  state_ = State::data;
  held_.clear();
  need_ = 0;
  esc_count_ = 0;
}

// Not a command after all: the first held byte is data, the rest is looked at again.
void Parser::reject(ParserSink& sink) {
  std::vector<uint8_t> bytes;
  bytes.swap(held_);
  state_ = State::data;
  sink.data(bytes[0]);
  for (size_t i = 1; i < bytes.size(); ++i) feed(bytes[i], sink);
}

void Parser::feed(uint8_t b, ParserSink& sink) {
  switch (state_) {
    case State::data:
      if (b == 0xA5) {
        held_.assign(1, b);
        state_ = State::packet_head;
      } else if (b == 0x1B) {
        held_.assign(1, b);
        state_ = State::esc_head;
      } else {
        sink.data(b);
      }
      return;
    case State::packet_head: {
      held_.push_back(b);
      if (held_.size() == 2 && b != 0) return reject(sink);
      if (held_.size() < 4) return;
      const size_t len = held_[2];
      const uint8_t kind = held_[3];
      if (len == 0 || len > kMaxPayload || (kind != 0x40 && kind != 0x50)) return reject(sink);
      need_ = 3 + len;
      state_ = State::packet_body;
      break;
    }
    case State::packet_body:
      held_.push_back(b);
      break;
    case State::esc_head:
      held_.push_back(b);
      if (held_.size() == 2 && b != 0x5B) return reject(sink);
      if (held_.size() == 3 && b != 0x4B) return reject(sink);
      if (held_.size() < 5) return;
      esc_count_ = held_[3] | (held_[4] << 8);
      need_ = esc_count_;
      state_ = State::esc_body;
      break;
    case State::esc_body:
      if (held_.size() < 5 + kMaxEscBody) held_.push_back(b);
      --need_;
      break;
  }
  if (state_ == State::packet_body && held_.size() == need_) {
    sink.packet(held_);
    reset();
  } else if (state_ == State::esc_body && need_ == 0) {
    const size_t count = esc_count_;
    std::vector<uint8_t> raw;
    raw.swap(held_);
    reset();
    sink.esc_k(raw, count);
  }
}

}  // namespace sim
