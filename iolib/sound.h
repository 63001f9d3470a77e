#pragma once

namespace tap {

void beep();  // 200 Hz for 250 ms, whatever nobeep holds
void stub();  // a one-second two-tone warble

}  // namespace tap
