#pragma once
// The ANSI console driver: bytes rendered onto a surface at a cursor, in an
// attribute, as an ANSI console shows them. The tokenizer (ansiparser.h) and
// the interpreter (ansiinterp.h) do the work; the interpreter's header lists
// what is rendered. The cursor and attribute belong to the caller: the
// console hands over its own, so both always see the same ones.
#include <string_view>

#include "platform/ansiinterp.h"
#include "platform/ansiparser.h"
#include "platform/consolestate.h"

namespace tap::ansi {

class Driver {
public:
    Driver(Surface& surface, con::State& st) : interp(surface, st) {}

    // Renders bytes; a sequence cut off at the end is completed by the next call.
    void write(std::string_view bytes)
    {
        interp.clamp_cursor();
        parser.feed(bytes, interp);
    }
    // Forgets a half-read escape sequence, reverse and conceal, and the saved
    // cursor position: the next write starts from the state's attribute.
    void reset()
    {
        parser.reset();
        interp.reset_modes();
    }
    // Rows scrolled off the top of the surface since the last reset().
    Interpreter::Scrolled scrolled_off() const { return interp.scrolled_off(); }
    // 256-colour and RGB colours taken to VGA ones since the last reset().
    long mapped_colours() const { return interp.mapped_colours(); }
    // Console rules (the default) or those of ANSI art viewers; iCE colours.
    void set_rules(const Rules& r) { interp.set_rules(r); }

    // The cursor and attribute it renders at.
    const con::State& state() const { return interp.state(); }

private:
    Parser parser;
    Interpreter interp;
};

}  // namespace tap::ansi
