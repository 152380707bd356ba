#pragma once
// The read-only text viewer inside the help box, for the installer's read-me.
namespace inst {

// Shows txt_file from invocation_path; returns once the user closes it (Esc, a right click, a
// click outside the box, or one of the main window's hot letters P, D, I, S, C, which it takes).
void view_txt(const char* txt_file);

}  // namespace inst
