#pragma once
// The screen as text, for comparing two moments of it.
#include <string>
#include <vector>

#include "tests/e2e/support/session.h"

namespace tap::e2e {

// Every cell of the screen with its colours, a line per row (its text, then
// its colour runs), and the cursor: two equal images are screens no one
// could tell apart. With seen_only, a blank's foreground (which nothing
// shows) is left out.
std::vector<std::string> screen_image(const Session& s, int rows = Session::kRows, bool seen_only = false);

}  // namespace tap::e2e
