// With INK_KEEP_TRACES=<folder>, every end-to-end run's trace is also kept there as
// <suite>.<test>.<n>.trace (n counts the runs of one test), so that the runs of two builds can be
// compared line for line: the virtual clock makes each the same every time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace trace_archive {

inline void keep(const std::string& trace) {
  const char* dir = std::getenv("INK_KEEP_TRACES");
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!dir || !*dir || !t) return;
  static std::map<std::string, int> runs;
  const std::string name = std::string(t->test_suite_name()) + "." + t->name();
  std::string file = name + "." + std::to_string(++runs[name]) + ".trace";
  for (char& c : file)
    if (c == '/') c = '_';
  std::ofstream(std::string(dir) + "/" + file, std::ios::binary) << trace;
}

}  // namespace trace_archive
