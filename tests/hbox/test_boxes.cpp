// Box routines: every edge and corner colour, on a screen filled with a colour no box uses.
#include <gtest/gtest.h>

#include "hbox/hbox.h"
#include "tests/support/golden.h"
#include "toolkit/display/surface.h"

namespace {

using golden::pixel;
constexpr int kGround = 2;  // green: no box routine draws it here

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.graphics();
    tk::hsolidbarpxy(0, 0, 639, 479, kGround);
  }
  golden::Screen screen_;
};

struct Spot {
  int x, y, colour;
};

void expect_spots(std::initializer_list<Spot> spots) {
  for (const Spot& s : spots)
    EXPECT_EQ(pixel(s.x, s.y), s.colour) << "at (" << s.x << ", " << s.y << ")";
}

TEST_F(Boxes, RaisedBoxHasWhiteUpperLeftAndBlackLowerRightEdges) {
  hbox::hbox3a(10, 10, 20, 20, 7);
  for (int i = 10; i <= 19; ++i) {
    EXPECT_EQ(pixel(i, 10), 15) << "top " << i;
    EXPECT_EQ(pixel(10, i), 15) << "left " << i;
  }
  for (int i = 10; i <= 20; ++i) {
    EXPECT_EQ(pixel(20, i), 0) << "right " << i;
    EXPECT_EQ(pixel(i, 20), 0) << "bottom " << i;
  }
  // The right and bottom edges come last, so both off corners end black.
  expect_spots({{20, 10, 0},
                {10, 20, 0},
                {15, 15, 7},
                {11, 19, 7},
                {9, 10, kGround},
                {21, 20, kGround},
                {15, 21, kGround},
                {15, 9, kGround}});
}

TEST_F(Boxes, SunkenBoxSwapsTheEdgesAndUsesTheCompanionColour) {
  hbox::hbox3b(30, 30, 50, 40, 3);
  expect_spots({{30, 30, 0},
                {30, 39, 0},
                {49, 30, 0},
                {50, 30, 11},
                {50, 40, 11},
                {30, 40, 11},
                {40, 35, 3}});
}

TEST_F(Boxes, CompanionIsTheBrightOrDarkFormOfTheColour) {
  struct Case {
    int colour, companion;
  };
  int y = 10;
  for (Case c : {Case{7, 15}, Case{3, 11}, Case{1, 9}, Case{15, 7}, Case{8, 0}, Case{0, 8}}) {
    hbox::hbox3a(100, y, 110, y + 6, c.colour);
    EXPECT_EQ(pixel(100, y + 3), c.companion) << "colour " << c.colour;
    EXPECT_EQ(pixel(105, y + 3), c.colour) << "colour " << c.colour;
    y += 10;
  }
}

TEST_F(Boxes, FrameIsOnePixelWithTheLowerRightCornerOnTheBottomLine) {
  hbox::hbox00(25, 225, 172, 258, 8);
  expect_spots({{25, 225, 8},
                {25, 257, 8},
                {172, 225, 8},
                {172, 257, 8},
                {25, 258, 8},
                {172, 258, 8},
                {100, 225, 8},
                {100, 258, 8},
                {100, 240, kGround},
                {26, 226, kGround},
                {173, 258, kGround},
                {25, 259, kGround}});
}

TEST_F(Boxes, InputFieldHasARaisedSixPixelBorderAroundTheField) {
  hbox::hbox1a(541, 220, 591, 249, 1);
  const int mid = 234;
  // Left side outside in: outline, white, grey, grey, grey, inner outline, field.
  const int left[] = {0, 15, 7, 7, 7, 0, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(pixel(541 + k, mid), left[k]) << "left inset " << k;
  // Right side outside in: outline, grey, grey, grey, white, inner outline, field.
  const int right[] = {0, 7, 7, 7, 15, 0, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(pixel(591 - k, mid), right[k]) << "right inset " << k;
  expect_spots({{541, 220, 0},
                {591, 249, 0},
                {542, 221, 15},
                {590, 221, 15},
                {542, 248, 15},
                {545, 245, 15},
                {587, 245, 15},
                {587, 224, 15},
                {566, 249, 0},
                {566, 245, 15},
                {566, 244, 0},
                {566, 243, 1},
                {566, 225, 0},
                {566, 226, 1}});
}

TEST_F(Boxes, RidgeFrameHasFiveOutlinesFromBlackToWhiteAndBack) {
  hbox::hbox1b(200, 200, 260, 240, 3);
  const int ridge[] = {0, 8, 15, 8, 0};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(pixel(200 + k, 220), ridge[k]) << "left " << k;
    EXPECT_EQ(pixel(230, 200 + k), ridge[k]) << "top " << k;
    EXPECT_EQ(pixel(260 - k, 220), ridge[k]) << "right " << k;
    EXPECT_EQ(pixel(230, 240 - k), ridge[k]) << "bottom " << k;
    // The top line stops short: the right line owns that corner, the bottom line its own.
    EXPECT_EQ(pixel(260 - k, 200 + k), ridge[k]) << "corner " << k;
  }
  EXPECT_EQ(pixel(230, 220), 3);
}

TEST_F(Boxes, EtchedFramesDrawTwoOutlinesWhoseLaterSidesWinTheCorners) {
  struct Case {
    void (*box)(int, int, int, int, int);
    int light, dark;
  };
  int y = 300;
  for (Case c : {Case{hbox::hbox4a, 15, 0}, Case{hbox::hbox4b, 0, 15}}) {
    c.box(300, y, 340, y + 30, 9);
    expect_spots({{300, y + 15, c.light},
                  {301, y + 15, c.dark},
                  {320, y, c.light},
                  {320, y + 1, c.dark},
                  {340, y + 15, c.dark},
                  {339, y + 15, c.light},
                  {320, y + 30, c.dark},
                  {320, y + 29, c.light},
                  {302, y + 15, 9},
                  // Later sides win the corners they share.
                  {340, y, c.dark},
                  {300, y + 30, c.dark},
                  {339, y + 1, c.light},
                  {301, y + 1, c.dark},
                  {300, y, c.light}});
    y += 50;
  }
}

}  // namespace
