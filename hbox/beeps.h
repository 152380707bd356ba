#pragma once
// The two tones both programs answer with: the confirmation, and the two-tone error beep.
namespace hbox {

void beep_ok();  // 850 Hz for 100 ms
void beep_ng();  // 500 Hz for 150 ms, then 2000 Hz for 150 ms

}  // namespace hbox
