// INKINST on the emulated PC.
#include "installer/entry/program_info.h"
#include "installer/inst.h"
#include "pc/run.h"

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, inst::main, inst::kProgramInfo);
}
