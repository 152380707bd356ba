// Bevelled boxes and labelled text shared by the panel and the installer.
#pragma once

#include "hbox/window_frame.h"

namespace hbox {

// Every box takes its two inclusive corners and a colour number 0-15.
void hbox3a(int px1, int py1, int px2, int py2, int color);  // raised panel
void hbox3b(int px1, int py1, int px2, int py2, int color);  // sunken panel
void hbox00(int px1, int py1, int px2, int py2, int color);  // one-pixel frame
void hbox1a(int px1, int py1, int px2, int py2, int color);  // input field, 6-pixel border
void hbox1b(int px1, int py1, int px2, int py2, int color);  // 5-line ridge frame
void hbox4a(int px1, int py1, int px2, int py2, int color);  // etched, raised outside
void hbox4b(int px1, int py1, int px2, int py2, int color);  // etched, sunken outside

// One line of text at (left, top) on the background found under its first cell; no format
// interpretation.
void Outprintf(int left, int top, const char* text, int color);
// A label with its "~" removed; flag 1 repaints the hot letter (the one after the "~") in red.
// Labels are cut to 29 characters; only the first "~" marks a hot letter.
void Outprintf2(int left, int top, const char* text, int color, int flag);
// The same with a work buffer of size bytes (at most 64): the installer's labels hold 49.
void Outprintf2(int left, int top, const char* text, int color, int flag, int size);
// Up to num characters of src from the 1-based position start (num 0: to the end) into dest.
char* midstr(char* dest, const char* src, int start, int num);

}  // namespace hbox
