#pragma once
// The toolkit's key codes in the panel's namespace, and the two pseudo codes the panel's loops
// give a click on a main button and on a row or entry.
#include "hbox/press.h"
#include "toolkit/input/keys.h"

namespace panel {

using namespace tk::keys;

constexpr int kClickButton = 224;
using hbox::kClickRow;

}  // namespace panel
