#pragma once
// File names and other outside text made safe to print on a terminal.
#include <string>
#include <string_view>

#include "platform/bytesink.h"

namespace tap {

// The text with every byte that a terminal could take as a control shown as
// \xNN (lower-case hex): bytes below 0x20, 0x7F, C1 controls written in UTF-8
// (U+0080-U+009F), the bidirectional controls (U+202A-U+202E, U+2066-U+2069)
// and bytes that are not part of valid UTF-8. Printable
// UTF-8, backslashes included, is kept as it is where the terminal takes
// UTF-8 (codeset.h); elsewhere every byte from 0x80 up is escaped.
std::string printable_name(std::string_view name);
// The same put into out, allocating nothing: async-signal-safe.
void put_printable(ByteSink& out, std::string_view name);

}  // namespace tap
