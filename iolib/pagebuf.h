#pragma once
// Off-screen page buffers: a pool of up to ten text-page images.
#include <array>

#include "platform/textpage.h"

namespace tap {

extern std::array<vptr, 10> sbuff;  // the pool; entries 0 to buffers - 1 are allocated
extern int buffers;                 // number of pool buffers allocated so far
extern char monochrome;             // the adapter decision: always colour here
extern vptr crtscreen;              // the video page, set by the adapter decision
extern int bfore;                   // foreground of bclear and bwrite
extern int bback;                   // background of bclear and bwrite

void binit(int buff);
void savescreen(int i);
void restorescreen(int i);
void save2buff(char* buff);         // the video page into the caller's 4000 bytes
void copyscreen(int i, int j);
void bclear(int b);
void bwrite(int b, int x, int y, const char* st);
void cwrite(int b, int x, int y, const char* st, const char* co);
void border(int color);             // colour of the terminal area outside the page

// Frees every pool buffer and puts the pool, the adapter decision and the
// buffer colours back to their state at program start.
void reset_pagebufs();

}  // namespace tap
