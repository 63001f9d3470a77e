// The filter between curses and the terminal: colours sent only when the
// terminal lacks them, everything else passed on.
#include "platform/sgrfilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tap {
namespace {

// What curses sends for one frame: a cell, then the reset it ends with.
const std::string reset = "\033[39;49m\033(B\033[m";
// Selects foreground n in the 256-colour form: fg(231) is ESC [38;5;231m. bg does the same for the
// background with 48.
std::string fg(int n) { return "\033[38;5;" + std::to_string(n) + "m"; }
std::string bg(int n) { return "\033[48;5;" + std::to_string(n) + "m"; }

struct Case {
    const char* name;
    std::vector<std::string> frames;  // fed one after the other
    std::string last;                 // what the last one sends
};

// Feeds all frames to one filter, so what it remembers from the earlier ones shapes the last, and
// returns the last frame's output alone. An empty list gives an empty string.
std::string run(const std::vector<std::string>& frames)
{
    SgrFilter f;
    std::string out;
    for (const std::string& frame : frames) {
        out.clear();
        f.feed(frame, out);
    }
    return out;
}

TEST(SgrFilter, SendsOnlyTheColoursTheTerminalLacks)
{
    // Leaves the terminal at 231 on 16, the state the rows beginning with it build on: the filter
    // holds back the closing reset, as the first row's expected output shows.
    const std::string first = fg(231) + bg(16) + "a" + reset;
    // Colours wait until something needs them. In "another background" 231 is already set, so only
    // bg(19) goes out, after the cursor move and just before the 2. A held reset goes out as 39;49
    // before text, a line feed or an unknown sequence, while cursor moves and control strings
    // leave it waiting. In the split row the second write completes 38;5;231, which is already
    // set, so only bg(19) and z come out.
    const Case cases[] = {
        {"first frame: everything, once", {first}, "\033[m\033(B" + fg(231) + bg(16) + "a"},
        {"same colours again: text only", {first, fg(231) + bg(16) + "b" + reset}, "b"},
        {"another background", {first, "\033[24;16H" + fg(231) + bg(19) + "2" + reset}, "\033[24;16H" + bg(19) + "2"},
        {"two cells in two colours",
         {first, fg(231) + bg(16) + "c\033[24;16H" + fg(231) + bg(19) + "3\033[1;4H" + reset},
         "c\033[24;16H" + bg(19) + "3\033[1;4H"},
        {"erasing needs the background", {first, "\033[H" + fg(19) + bg(16) + "\033[K" + reset}, "\033[H" + fg(19) + "\033[K"},
        {"erasing in a new background", {first, "\033[H" + fg(19) + bg(19) + "\033[K" + reset},
         "\033[H" + fg(19) + bg(19) + "\033[K"},
        {"text in default colours", {first, "\033[Hx"}, "\033[H\033[39;49mx"},
        {"cursor moves need no colours", {first, "\033[5;5H\r\b\033[A"}, "\033[5;5H\r\b\033[A"},
        {"a line feed may scroll", {first, "\n"}, "\033[39;49m\n"},
        {"8-colour forms", {"\033[37m\033[44ma" + reset, "\033[37m\033[40mb" + reset}, "\033[40mb"},
        {"bright 16-colour forms", {"\033[97m\033[104ma" + reset, "\033[97m\033[104mb" + reset}, "b"},
        {"attributes are reset when curses resets them",
         {"\033(B\033[0;5m" + fg(227) + bg(16) + "B" + reset, fg(227) + bg(16) + "C"},
         "\033[m" + fg(227) + bg(16) + "C"},
        {"attributes are passed on", {first, "\033(B\033[0;5m" + fg(227) + bg(16) + "B"},
         "\033[0;5m" + fg(227) + bg(16) + "B"},
        {"leaving the alternate screen resets first", {first, reset + "\033[25;1H\033[?1049l\r"},
         "\033[25;1H\033[39;49m\033[?1049l\r"},
        {"after a screen switch, colours are sent again", {first, "\033[?1049h" + fg(231) + bg(16) + "a"},
         "\033[39;49m\033[?1049h\033[m\033(B" + fg(231) + bg(16) + "a"},
        {"unknown sequences pass", {first, "\033[6n"}, "\033[39;49m\033[6n"},
        {"control strings pass whole", {first, "\033]0;x\007\033P1\033\\"}, "\033]0;x\007\033P1\033\\"},
        {"a sequence split across writes", {first, "\033[38;5;23", "1m\033[48;5;19mz"}, bg(19) + "z"},
        {"UTF-8 text passes", {first, fg(231) + bg(16) + "\xe2\x96\x91" + reset}, "\xe2\x96\x91"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.frames), c.last) << c.name;
}

TEST(SgrFilter, ForgetsWhenTheTerminalWasWrittenByOthers)
{
    SgrFilter f;
    std::string out;
    f.feed(fg(231) + bg(16) + "a" + reset, out);
    // Without this call the second, identical frame would come out as just "a", like the table's
    // "same colours again" row.
    f.forget();
    out.clear();
    f.feed(fg(231) + bg(16) + "a" + reset, out);
    // The attribute and character set reset is sent again too, as on a first frame, since the
    // terminal's state is unknown once more.
    EXPECT_EQ(out, "\033[m\033(B" + fg(231) + bg(16) + "a");
}

}  // namespace
}  // namespace tap
