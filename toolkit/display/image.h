#pragma once
// Saved screen rectangles (image records) and scrolling.
#include <cstdint>

namespace tk {

int32_t himagesize(int x1, int y1, int x2, int y2);  // bytes, or -21
int hgetimage(int x1, int y1, int x2, int y2, void* image);
int hputimage(int x, int y, const void* image);
int hscrollpxy(int x1, int y1, int x2, int y2, int n);
int hbackscrollpxy(int x1, int y1, int x2, int y2, int n);

extern int16_t _clearblankline;  // 1: scrolling clears the uncovered band

}  // namespace tk
