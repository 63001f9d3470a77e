#pragma once
// The nine box-drawing character sets and the current one.

namespace tap {

struct BOX_CHARSET {
    char bul;   // upper-left corner
    char bh;    // horizontal piece
    char bhc;   // T-junction of a top edge (stem down)
    char bhlc;  // T-junction of a bottom edge (stem up)
    char bur;   // upper-right corner
    char bv;    // vertical piece
    char blvc;  // T-junction of a left edge (stem right)
    char brvc;  // T-junction of a right edge (stem left)
    char bll;   // lower-left corner
    char bc;    // cross
    char blr;   // lower-right corner
};
using BOXCHARS = BOX_CHARSET;

// The sets in picker order a to i.
extern const BOXCHARS single, duble, sindub, dubsin, ascii, half1, half2, half3, solid;

extern const BOXCHARS* box;  // the current set; starts as single

}  // namespace tap
