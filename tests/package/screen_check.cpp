// package-screen-check SNAP: the package test's look at a snap of the installed panel. Exit 0
// when its status box shows the printer ready, by the pixels against the toolkit's own font; 1
// and what differs otherwise; 2 when the snap cannot be read.
#include <cstdio>

#include "tests/e2e/e2e_screen.h"

int main(int argc, char** argv) {
  e2e::Image img;
  if (argc != 2 || !e2e::read_png(argv[1], &img)) {
    std::fprintf(stderr, "package-screen-check: no snap to read (%s)\n", argc > 1 ? argv[1] : "");
    return 2;
  }
  const ::testing::AssertionResult ready = e2e_screen::status_is(img, " Printer is Ready   ");
  if (!ready) {
    std::fprintf(stderr, "package-screen-check: not \"Printer is Ready\": %s\n", ready.message());
    return 1;
  }
  return 0;
}
