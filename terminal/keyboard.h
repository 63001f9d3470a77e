#pragma once
// Terminal input bytes to DOS key codes. Pure: fed bytes, and told when the
// escape delay has passed with nothing more arriving; the caller times it.
//
// Two tables decode keys: the strings the terminal's own description says its
// keys send (given as data), and a built-in table of the forms xterm, the
// Linux console, rxvt, screen and their kin send. Where both know a string,
// the terminal's own meaning wins (cons25's F1 is ESC [ M, elsewhere the
// start of a mouse report).
//
// An extended key comes out as 0 then its scan code. Keys the PC keyboard map
// has no code for here (Alt combinations, F11, F12, modified cursor and
// function keys, keypad 5, mouse and focus reports, paste markers, unknown
// sequences) come out as 0, scan::Unbound; of the Alt letters only Alt-I and
// Alt-S have their PC codes (scan::AltI, scan::AltS).
#include <string>
#include <string_view>
#include <vector>

namespace tap {

// A string the terminal's description gives for one of its keys.
struct KeyString {
    std::string bytes;       // what the terminal sends
    std::vector<int> codes;  // the DOS codes of the key: {0, scan} or {8}
};

class KeyDecoder {
public:
    // Only strings that cannot be typed otherwise are taken: those that
    // start with Esc, and DEL alone (cons25's Delete; Backspace is ^H
    // there). A string that is one Ctrl+letter stays that letter, so every
    // command stays at hand. For a string given twice the first counts.
    explicit KeyDecoder(std::vector<KeyString> terminal_keys = {});

    // Decodes bytes; codes of the keys they complete are appended to out.
    void feed(std::string_view bytes, std::vector<int>& out);
    // The escape delay passed: a lone Esc is Esc, a cut-off sequence is an
    // unbound key, a cut-off UTF-8 character is dropped.
    void timeout(std::vector<int>& out);
    // True while a key is half read: the caller should time the escape delay.
    bool pending() const { return state != State::ground || !held.empty(); }

    // Conveniences for tables and tests.
    std::vector<int> feed(std::string_view bytes);
    std::vector<int> timeout();

    // Longest escape sequence kept; a longer one is dropped whole.
    static constexpr size_t max_sequence = 32;

private:
    enum class State {
        ground,
        escape,      // ESC seen
        escape2,     // ESC ESC seen: Alt+Esc, or Alt with a sequence
        csi,         // ESC [ and parameters
        ss3,         // ESC O and parameters
        mouse,       // ESC [ M: three raw report bytes follow
        utf8,        // inside a multi-byte character
        discard,     // a runaway sequence: dropped up to its final byte
    };

    void byte(unsigned char b, std::vector<int>& out);
    bool starts_terminal_key(unsigned char b) const;
    void terminal_byte(unsigned char b, std::vector<int>& out);
    void replay_held(std::vector<int>& out);
    void step(unsigned char b, std::vector<int>& out);
    void ground(unsigned char b, std::vector<int>& out);
    void start_utf8(unsigned char b);
    void utf8_byte(unsigned char b, std::vector<int>& out);
    void sequence_byte(unsigned char b, std::vector<int>& out);
    void finish_csi(unsigned char final, std::vector<int>& out);
    void finish_ss3(unsigned char final, std::vector<int>& out);
    void unbound(std::vector<int>& out);
    void reset();

    std::vector<KeyString> terminal_keys;
    std::string held;        // the start of a terminal key string, read so far

    State state = State::ground;
    bool alt = false;        // ESC came first: the key is an Alt combination
    std::string params;      // parameter and intermediate bytes of a sequence
    std::string utf8;        // the bytes of the UTF-8 character being read
    int mouse_left = 0;
};

}  // namespace tap
