#pragma once
// A machine whose drive C: is a temporary folder, built once for a whole fuzz run (or its
// replay): building one for every input would cost more than the input.
#include "fuzz/temp_drive.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace fuzz_support {

class DriveMachine {
 public:
  // `more`: settings beside the virtual clock and the drive.
  explicit DriveMachine(const char* tag, const std::string& more = "")
      : drive_(tag),
        machine_(pc::Settings::parse("[clock]\nmode = virtual\n" + more +
                                     "[drive.C]\npath = " + drive_.root().string() + "\n")) {
    machine_.runtime().set_stderr_echo(false);
  }
  const std::filesystem::path& root() const { return drive_.root(); }
  pc::Machine& machine() { return machine_; }

 private:
  TempDrive drive_;
  pc::Machine machine_;
};

}  // namespace fuzz_support
