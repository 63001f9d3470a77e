#pragma once
// Test builds only: a canvas of another width than its file's, so that the
// end-to-end tests can show a canvas wider than the terminal before widths
// come from files.
#include "ansifile/document.h"

namespace tap {

// With TAPESTRIUM_TEST_WIDTH set to N (81 to 255) in a test build, d becomes
// N cells wide: its rows as they were, then blanks in 07. Otherwise, and in
// every other build, d stays as it is.
void widen_on_cue(Document& d);

}  // namespace tap
