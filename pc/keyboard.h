#pragma once
// The BIOS keyboard: a type-ahead buffer of key words (scan code * 256 + character), the
// shift-flag byte and the first-generation services 00h-02h.
#include <cstdint>

#include "pc/services.h"

namespace pc {

class Machine;

class Keyboard {
 public:
  static constexpr int kCapacity = 15;  // the BIOS ring of 16 words holds 15 keys
  explicit Keyboard(Machine& m) : m_(m) {}

  // A key from the front-end or a test. false (and a beep in the trace, as the BIOS does) when
  // the buffer is full.
  bool push(uint16_t word);
  int pending() const { return count_; }
  void clear() { count_ = head_ = 0; }
  uint8_t shift_flags() const { return shift_; }
  void set_shift_flags(uint8_t f);  // also kept at 0040:0017, as the BIOS keeps it

  void int16(Regs& r);

 private:
  Machine& m_;
  uint16_t ring_[kCapacity] = {};
  int head_ = 0, count_ = 0;
  uint8_t shift_ = 0;
};

}  // namespace pc
