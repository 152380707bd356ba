#include "hbox/beeps.h"

#include "pc/services.h"

namespace hbox {

void beep_ok() {
  pc::tone(850, 100);
}

void beep_ng() {
  pc::tone(500, 150);
  pc::tone(2000, 150);
}

}  // namespace hbox
