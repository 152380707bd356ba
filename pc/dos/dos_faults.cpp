// Fault injection for tests: one chosen DOS call fails as a failing disk would make it fail, so
// that every step of a file update can be shown to leave the files whole.
#include "pc/dos/dos_impl.h"

namespace pc {

void Dos::fail_call(uint8_t ah, unsigned nth, uint16_t error) {
  impl_->fail_ah = ah;
  impl_->fail_countdown = nth;
  impl_->fail_error = error;
}

}  // namespace pc
