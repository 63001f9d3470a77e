#pragma once
// The line field editor: edits one fixed-width field in place on the screen.
#include <functional>
#include <string>

#include "platform/key.h"

namespace tap {

// Edits st (room for len + 1 bytes) at screen column x, row y (from 1), the
// cursor starting at *c. Returns the exit code (iolib/retcodes.h) of the key
// that ended the field; *c receives the final cursor column.
int getstring(int x, int y, int* c, char* st, int len);

// The same for a field wider than the screen allows: len characters edited
// in a view of width columns that scrolls sideways to keep the cursor in
// it. The cell left of the view (x - 1) marks text hidden to the left, to
// the right or both. With width >= len it is the call above.
int getstring(int x, int y, int* c, char* st, int len, int width);

// The field as it was just before ^Y blanked it and ended it.
struct ClearedField {
    std::string text;
    int col = 0;
};

// The same; when ^Y ends the field, *cleared receives what it took, so that
// the caller can put it back.
int getstring(int x, int y, int* c, char* st, int len, int width, ClearedField* cleared);

// Keys a caller binds beyond the field editor's own, each ending the field
// with the exit code its function gives, -1 for none: a key the field
// editor has no use for (an Alt or Shift combination, F11, the mouse ...),
// and the second key of ^Q (a letter in upper case, or a control code),
// asked before the field editor's own ^Q keys. Without a function, no key.
struct FieldKeys {
    int (*key)(const Key& k) = nullptr;
    int (*quick)(int second) = nullptr;
};

// The same as the first call, with keys bound beyond the table. A resize of
// the screen (a Key::resized(), only read where the console follows the
// screen) is handed to keys.key like any key the table leaves alone.
int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys);

// Keys a caller reads itself, asked of every key before the field editor
// looks at it: a key for which claims returns true (it may depend on the
// caller's state) ends the field with retcode::claimed and is left in taken.
// Without claims every key is the field editor's.
struct KeyClaim {
    std::function<bool(const Key&)> claims;
    Key taken{};
};

// The same as the call above, with keys claimed first.
int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys, KeyClaim& claim);

// What a caller asks of the field beyond the text: with attrs (the field's
// attribute bytes, beside st), its characters carry their colours: a typed
// character takes attr in its cell, and the characters that insert mode,
// Del and ^T move take their colours along (blanks coming in at the end
// take the last cell's colour).
// changed, when given, hears of every key that changed the text or its
// colours, with the cursor column from before and after it.
struct FieldEdits {
    char* attrs = nullptr;
    int attr = 0;
    std::function<void(int before, int after)> changed;
};

// The same as the call above, with the field's edits as asked.
int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys, KeyClaim& claim,
              const FieldEdits& edits);

// The part of a field its caller shows at x: width characters from column
// first on. The caller scrolls it (the rows around it with it): where the
// cursor leaves that part, the field ends with retcode::sideways.
struct FieldWindow {
    int first = 0;
    int width = 0;
};

// The same as the call above, showing only the window of the field; with a
// window as wide as the field, the call above.
int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys, KeyClaim& claim,
              const FieldEdits& edits, FieldWindow window);

}  // namespace tap
