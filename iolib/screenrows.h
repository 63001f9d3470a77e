#pragma once
// The editing screen's rows, counted from the bottom of the page: the key
// row is the last, the status line the one above it, and the rows above a
// blank one are the work's. On the PC's 25 rows: 1-22, 23 blank, 24 and 25;
// canvas mode's page is as tall as the terminal.
#include "platform/console.h"

namespace tap {

inline int keyrow() { return con::rows(); }
inline int statusrow() { return con::rows() - 1; }
// Screen rows for the work, from row 1.
inline int workrows() { return con::rows() - 3; }

}  // namespace tap
