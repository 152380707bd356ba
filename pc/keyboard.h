#pragma once
// The BIOS keyboard: a type-ahead buffer of key words (scan code * 256 + character), the
// shift-flag byte and the first-generation services 00h-02h. Each key keeps the Shift, Ctrl and
// Alt keys that were down when it was pressed: the programs read a key and then look at the
// shift flags (the Hangul input decides ㄱ or ㄲ by Shift), which on the real machine still
// showed the keys held for it. Host events reach the machine only at interrupt points, often
// after the modifier is up again, so taking a key out of the buffer shows its own modifiers
// until the host reports the next change.
#include <cstdint>

#include "pc/services.h"

namespace pc {

class Machine;

class Keyboard {
 public:
  static constexpr int kCapacity = 15;  // the BIOS ring of 16 words holds 15 keys
  explicit Keyboard(Machine& m) : m_(m) {}

  // A key from the front-end or a test, with the Shift, Ctrl and Alt bits (0-3) held for it;
  // without them, those of the current shift flags. false (and a beep in the trace, as the BIOS
  // does) when the buffer is full.
  bool push(uint16_t word, uint8_t held);
  bool push(uint16_t word) { return push(word, shift_); }
  int pending() const { return count_; }
  void clear() { count_ = head_ = 0; }
  uint8_t shift_flags() const { return shift_; }
  void set_shift_flags(uint8_t f);  // also kept at 0040:0017, as the BIOS keeps it

  void int16(Regs& r);

 private:
  Machine& m_;
  static constexpr uint8_t kHeldBits = 0x0F;  // right and left Shift, Ctrl, Alt
  struct Entry {
    uint16_t word;
    uint8_t held;
  };
  Entry ring_[kCapacity] = {};
  int head_ = 0, count_ = 0;
  uint8_t shift_ = 0;
};

}  // namespace pc
