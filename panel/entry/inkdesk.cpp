// INKDESK on the emulated PC. The poll clock is set ahead of the program's main, as the DOS
// run time's start-up table did.
#include "panel/panel.h"
#include "pc/run.h"

namespace {

int inkdesk(int argc, char** argv) {
  panel::init_clock();
  return panel::main(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  pc::ProgramInfo info;
  info.summary = "the remote control panel of the Color Tessavolen 2740, on an emulated PC";
  info.printer = true;
  info.panel_disk = true;
  return pc::run_program(argc, argv, inkdesk, info);
}
