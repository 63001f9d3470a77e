#include "platform/ansidriver.h"

#include "platform/console.h"
#include "platform/textpage.h"

namespace tap::ansi {

namespace {

Parser& parser()
{
    static Parser p;
    return p;
}

Interpreter& interpreter()
{
    static Interpreter i(videopage());
    return i;
}

}  // namespace

void write(std::string_view bytes)
{
    // The console shares the cursor and attribute: take them, render, hand back.
    auto& st = con::state();
    auto& in = interpreter();
    in.load(st.x, st.y, st.attr);
    parser().feed(bytes, in);
    st.x = in.x();
    st.y = in.y();
    st.attr = in.attr();
}

void reset()
{
    parser().reset();
    interpreter().reset_modes();
}

}  // namespace tap::ansi
