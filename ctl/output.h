#pragma once
// Standard output, where every answer goes. A write that fails is remembered, so that the command
// ends as failed and says so once, however much it wrote after.
#include <string_view>

namespace ctl {

// Writes text and flushes it; false when it did not all get out.
bool put_out(std::string_view text);

// Flushes and closes standard output at the end of the program: a write that failed, now or
// before, is said on standard error and turns a successful status into kExitFailed.
int close_output(int status);
// Whether a write to standard output has failed.
bool output_lost();

}  // namespace ctl
