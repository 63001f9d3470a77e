#pragma once
// Program-wide settings of the line field editor, read whenever it needs them.

namespace tap {

extern char insert;     // 1 insert mode, 0 overwrite; Ins and ^V toggle it
extern int insertx;     // screen column of the INSERT/OVERWRITE indicator
extern int inserty;     // screen row of the indicator
extern int colx;        // screen column of the column display; 0 switches it off
extern int coly;        // screen row of the column display
extern int trimblanks;  // non-zero: trailing blanks are cut when a field ends
extern int colons;      // non-zero: a colon marks each side of the field
extern int nobeep;      // non-zero: no beep when the cursor runs past the field

// Puts every setting back to its value at program start.
void reset_settings();

}  // namespace tap
