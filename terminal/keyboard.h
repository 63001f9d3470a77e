#pragma once
// Terminal input bytes to keys. Pure: fed bytes, and told when the escape
// delay has passed with nothing more arriving; the caller times it.
//
// Two tables decode keys: the strings the terminal's own description says its
// keys send (given as data), and a built-in table of the forms xterm, the
// Linux console, rxvt, screen and their kin send: the cursor, editing and
// function keys with their Shift, Alt and Ctrl forms, Alt with a character as
// Esc and the character, and mouse reports (SGR's, and X10's three bytes).
// Where both know a string, the terminal's own meaning wins (cons25's F1 is
// ESC [ M, elsewhere the start of a mouse report).
//
// A character typed in UTF-8 is its CP437 byte; one that CP437 lacks, or
// whose code is one of the line field editor's commands, is no key. What is
// read whole but makes no key here (focus reports, paste markers, unknown or
// cut-off sequences) comes out as Key::unknown(); an answer to a DECRQM
// question is kept for mode_report().
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace tap {

// A string the terminal's description gives for one of its keys.
struct KeyString {
    std::string bytes;  // what the terminal sends
    Key key;            // the key; an unknown one is not taken
};

// Where a terminal's shifted function keys fall when it sends them as the
// VT220's F13 to F20 (ESC [ 25 ~ to ESC [ 34 ~): from Shift-F1 on (the Linux
// console), or from Shift-F3 on (rxvt, whose Shift-F1 and Shift-F2 send what
// F11 and F12 send).
enum class ShiftedFkeys { from_f1, from_f3 };

class KeyDecoder {
public:
    // Only strings that cannot be typed otherwise are taken: those that
    // start with Esc, and DEL alone (cons25's Delete; Backspace is ^H
    // there). A string that is one Ctrl+letter stays that letter, so every
    // command stays at hand. For a string given twice the first counts.
    explicit KeyDecoder(std::vector<KeyString> terminal_keys = {}, ShiftedFkeys shifted = ShiftedFkeys::from_f1);

    // Decodes bytes; the keys they complete are appended to out.
    void feed(std::string_view bytes, std::vector<Key>& out);
    // The escape delay passed: a lone Esc is Esc, a cut-off sequence is an
    // unknown key, a cut-off UTF-8 character is dropped.
    void timeout(std::vector<Key>& out);
    // True while a key is half read: the caller should time the escape delay.
    bool pending() const { return state != State::ground || !held.empty(); }
    // SGR mouse reports count pixels, not cells: the terminal's SGR-Pixels
    // mode is on.
    void mouse_pixels(bool on) { pixels = on; }
    // The value of the terminal's last answer to a DECRQM question about
    // mode (ESC [ ? mode ; value $ y: 0 unknown, 1 set, 2 reset, 3 always
    // set, 4 always reset), taken once; none when the last was of another.
    std::optional<int> mode_report(int mode);

    // Conveniences for tables and tests.
    std::vector<Key> feed(std::string_view bytes);
    std::vector<Key> timeout();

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

    void byte(unsigned char b, std::vector<Key>& out);
    bool starts_terminal_key(unsigned char b) const;
    void terminal_byte(unsigned char b, std::vector<Key>& out);
    void replay_held(std::vector<Key>& out);
    void step(unsigned char b, std::vector<Key>& out);
    void ground(unsigned char b, std::vector<Key>& out);
    void escape(unsigned char b, std::vector<Key>& out);
    void start_utf8(unsigned char b);
    void utf8_byte(unsigned char b, std::vector<Key>& out);
    void sequence_byte(unsigned char b, std::vector<Key>& out);
    void mouse_byte(unsigned char b, std::vector<Key>& out);
    Key csi_key(unsigned char final) const;
    Key ss3_key(unsigned char final) const;
    Key tilde_key(int code, std::uint8_t mods) const;
    Key sgr_mouse(unsigned char final) const;
    bool take_mode_report();
    void finish(const Key& k, std::vector<Key>& out);
    void reset();

    std::vector<KeyString> terminal_keys;
    ShiftedFkeys shifted;
    bool pixels = false;
    int report_mode = -1, report_value = 0;  // the last mode report read
    std::string held;        // the start of a terminal key string, read so far

    State state = State::ground;
    bool alt = false;        // ESC came first: the key is an Alt combination
    std::string params;      // parameter and intermediate bytes of a sequence
    std::string utf8;        // the bytes of the UTF-8 character being read
    std::array<unsigned char, 3> report{};  // an X10 mouse report's bytes
    size_t report_bytes = 0;
};

}  // namespace tap
