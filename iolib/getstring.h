#pragma once
// The line field editor: edits one fixed-width field in place on the screen.

namespace tap {

// Edits st (room for len + 1 bytes) at screen column x, row y (from 1), the
// cursor starting at *c. Returns the exit code (iolib/retcodes.h) of the key
// that ended the field; *c receives the final cursor column.
int getstring(int x, int y, int* c, char* st, int len);

}  // namespace tap
