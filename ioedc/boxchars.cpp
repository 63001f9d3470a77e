#include "ioedc/boxchars.h"

namespace tap {

namespace {

constexpr char b(unsigned char byte) { return static_cast<char>(byte); }

// One character in all eleven members: the shade and block sets.
constexpr BOXCHARS uniform(unsigned char byte)
{
    const char c = b(byte);
    return {c, c, c, c, c, c, c, c, c, c, c};
}

}  // namespace

//                         bul      bh       bhc      bhlc     bur      bv       blvc     brvc     bll      bc       blr
const BOXCHARS single = {b(0xDA), b(0xC4), b(0xC2), b(0xC1), b(0xBF), b(0xB3), b(0xC3), b(0xB4), b(0xC0), b(0xC5), b(0xD9)};
const BOXCHARS duble  = {b(0xC9), b(0xCD), b(0xCB), b(0xCA), b(0xBB), b(0xBA), b(0xCC), b(0xB9), b(0xC8), b(0xCE), b(0xBC)};
const BOXCHARS sindub = {b(0xD5), b(0xCD), b(0xD1), b(0xCF), b(0xB8), b(0xB3), b(0xC6), b(0xB5), b(0xD4), b(0xD8), b(0xBE)};
const BOXCHARS dubsin = {b(0xD6), b(0xC4), b(0xD2), b(0xD0), b(0xB7), b(0xBA), b(0xC7), b(0xB6), b(0xD3), b(0xD7), b(0xBD)};
const BOXCHARS ascii  = {'+',     '-',     '+',     '+',     '+',     '|',     '+',     '+',     '+',     '+',     '+'};
const BOXCHARS half1 = uniform(0xB0);  // light shade
const BOXCHARS half2 = uniform(0xB1);  // medium shade
const BOXCHARS half3 = uniform(0xB2);  // dark shade
const BOXCHARS solid = uniform(0xDB);  // full block

const BOXCHARS* box = &single;

}  // namespace tap
