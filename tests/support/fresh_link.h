#pragma once
// For link tests that bring their own machine or none: the link is as the program starts it
// before and after each test, whatever ran before or failed half-way.
#include <gtest/gtest.h>

#include "panel/printer/reset.h"

namespace link_test {

class Fresh : public ::testing::Test {
 protected:
  void SetUp() override { panel::reset_link_for_tests(); }
  void TearDown() override { panel::reset_link_for_tests(); }
};

}  // namespace link_test
