// Temporary placeholders so the tree links while the devices are written; each owner deletes its
// part of this file when its device lands.
#include "pc/clock.h"
#include "pc/dos/dos.h"
#include "pc/keyboard.h"
#include "pc/lpt/lpt.h"
#include "pc/machine.h"
#include "pc/runtime.h"
#include "pc/trace.h"
#include "pc/video.h"
#include "pc/windows.h"

namespace pc {
}  // namespace pc
