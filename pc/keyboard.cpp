#include "pc/keyboard.h"

#include "pc/machine.h"
#include "pc/trace.h"

namespace pc {

bool Keyboard::push(uint16_t word, uint8_t held) {
  if (count_ == kCapacity) {
    // The BIOS beeps when its buffer overflows and drops the key.
    m_.trace().event("tone 800 50");
    return false;
  }
  ring_[(head_ + count_) % kCapacity] = {word, uint8_t(held & kHeldBits)};
  ++count_;
  return true;
}

void Keyboard::set_shift_flags(uint8_t f) {
  shift_ = f;
  m_.memory()[0x417] = f;
}

void Keyboard::int16(Regs& r) {
  switch (r.ah()) {
    case 0x00:
      m_.interrupt_point();
      while (count_ == 0) m_.idle();
      r.ax = ring_[head_].word;
      set_shift_flags(uint8_t((shift_ & ~kHeldBits) | ring_[head_].held));
      head_ = (head_ + 1) % kCapacity;
      --count_;
      break;
    case 0x01:
      m_.interrupt_point();
      if (count_ == 0) {
        m_.idle();
      }
      if (count_ == 0) {
        r.cf = true;  // ZF set: nothing waiting
      } else {
        r.cf = false;
        r.ax = ring_[head_].word;
      }
      break;
    case 0x02:
      r.set_al(shift_);
      break;
    default:
      break;
  }
}

void int16(Regs& r) {
  current().keyboard().int16(r);
}

}  // namespace pc
