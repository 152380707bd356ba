// INKDESK on the emulated PC. The poll clock is set ahead of the program's main, as the DOS
// run time's start-up table did.
#include "panel/entry/program_info.h"
#include "panel/panel.h"
#include "pc/run.h"

namespace {

int inkdesk(int argc, char** argv) {
  panel::init_clock();
  return panel::main(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  return pc::run_program(argc, argv, inkdesk, panel::kProgramInfo);
}
