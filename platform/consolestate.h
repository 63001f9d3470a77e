#pragma once
// The console's cursor and text attribute. The console owns the one that
// standard output and console output share; the ANSI driver renders at it.
namespace tap::con {

struct State {
    int x = 1;                  // cursor column, 1-80
    int y = 1;                  // cursor row, from 1
    unsigned char attr = 0x07;  // attribute of console and standard output
};

}  // namespace tap::con
