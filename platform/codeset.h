#pragma once
// Whether the user's terminal takes UTF-8. Terminal programs follow the
// locale: UTF-8 when the codeset of LC_CTYPE (from the environment) is UTF-8.
// A terminal that does not read UTF-8 must never get a byte from 0x80 up:
// an 8-bit terminal reads 0x80-0x9F as controls (CSI, OSC, ...).

namespace tap {

// The locale's answer, unless set_terminal_utf8 gave one (--utf8, tests).
bool terminal_utf8();
void set_terminal_utf8(bool utf8);

// The codeset of the environment's LC_CTYPE is UTF-8. The program's own
// locale is left as it was.
bool locale_is_utf8();

}  // namespace tap
