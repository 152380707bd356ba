#pragma once
// Keyboard routines on the BIOS keyboard service: a key code is the character code when the key
// has one, else scan code * 256; 0 when nothing waits (getkey only).
namespace tk {

int _bioskey(int cmd);
int getkey();
int getxch();
int keypressed();
int shiftstatus(int mask);

}  // namespace tk
