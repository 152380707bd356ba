// INKINST on the emulated PC.
#include "installer/inst.h"
#include "pc/run.h"

int main(int argc, char** argv) {
  pc::ProgramInfo info;
  info.summary =
      "the installer of the Color Tessavolen 2740's control panel, on an emulated PC; it "
      "installs from the distribution disk A: onto your emulated C:";
  return pc::run_program(argc, argv, inst::main, info);
}
