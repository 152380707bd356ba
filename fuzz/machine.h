#pragma once
// Support for targets that run the programs' code on an emulated PC. The machine is built once
// for a whole run and kept: building one for every input (a megabyte of memory, the display
// planes, drives and ports) cost more than the input itself. What an input can leave behind is
// put back before the next one; these are the parts every such target shares.
#include <cstdint>

#include "pc/dos/dos_impl.h"
#include "pc/services.h"

// For a target's own checks, which are not under test: the fuzzer's coverage does not follow
// them and the sanitizer does not check their reads of memory they own.
#if defined(__clang__)
#define FUZZ_HELPER __attribute__((no_sanitize("address", "coverage")))
#else
#define FUZZ_HELPER
#endif

namespace fuzz_support {

// Closes every DOS handle above the five standard ones and returns how many were open, so that
// a target can count a file or device left open as a failure and the next input starts clean.
inline int close_program_handles() {
  int open = 0;
  for (uint16_t h = 5; h < pc::kHandles; ++h) {
    pc::Regs r;
    r.ax = 0x3E00;
    r.bx = h;
    pc::int21(r);
    if (!r.cf) ++open;
  }
  return open;
}

}  // namespace fuzz_support
