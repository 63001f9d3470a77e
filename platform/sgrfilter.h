#pragma once
// Between curses and the terminal: drops colour changes the terminal does not
// need. Curses puts the terminal back to plain text after every frame and
// sets both colours again for the next one, even when they are what the
// terminal already shows; a typed letter would cost two resets and two
// colour settings more than it changes. The filter keeps the colours curses
// believes in apart from the ones the terminal has, and before anything
// whose look depends on them (text, erasing, scrolling) sends only the
// difference. Sequences it does not know pass unchanged and make it forget
// what the terminal has, so it never guesses.
#include <string>
#include <string_view>

namespace tap {

class SgrFilter {
public:
    // Appends to out the bytes the terminal needs for bytes. A sequence cut
    // off at the end is completed by the next call.
    void feed(std::string_view bytes, std::string& out);
    // Someone else wrote to the terminal (a suspend, a resize): what it
    // shows is no longer known.
    void forget();

    static constexpr int unknown = -2;
    static constexpr int plain = -1;  // the terminal's default colour

private:
    struct Colours {
        int fg = unknown, bg = unknown;
        std::string fg_seq, bg_seq;  // the sequences that set them
        int attrs = unknown;         // plain, or unknown (some attribute set)
        std::string attrs_seq;       // the sequence that set them
    };

    void sequence(std::string_view seq, std::string& out);
    void sgr(std::string_view seq, std::string_view params, std::string& out);
    void sync(std::string& out);

    Colours believed{plain, plain, {}, {}, plain, {}};  // what curses thinks
    Colours actual;                                     // what the terminal has
    char believed_g0 = 'B';  // the character set designated as G0
    char actual_g0 = 0;      // 0: not known
    std::string reset_seq = "\033[m";
    std::string carry;  // an incomplete sequence from the last call
};

}  // namespace tap
