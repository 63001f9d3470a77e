#pragma once
// The tokenizer of the ANSI driver: turns bytes into text runs, line controls
// (CR, LF) and escape sequences for an interpreter. Memory is bounded: at most
// max_params parameters are kept, each clamped to max_param_value, and a
// sequence longer than max_sequence_bytes is consumed whole but not reported.
// A byte that cannot be part of a sequence (a control, or 0x7F and above)
// ends the sequence unreported and is then handled as itself, so a broken
// sequence never swallows the text after it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tap::ansi {

inline constexpr int max_params = 16;
inline constexpr int max_param_value = 9999;
inline constexpr int max_sequence_bytes = 64;
inline constexpr int max_subs = 16;  // ':' sub-parameters kept, over all parameters

// A control sequence: ESC [ parameters intermediates final.
struct Csi {
    std::array<int, max_params> param{};  // an omitted parameter is 0
    std::array<bool, max_params> sub{};   // the parameter carried ':' sub-parameters
    // Those kept, in order: parameter i's are sub_count[i] values from
    // subval[sub_at[i]] on (an empty one is 0).
    std::array<int, max_subs> subval{};
    std::array<std::uint8_t, max_params> sub_at{};
    std::array<std::uint8_t, max_params> sub_count{};
    int subs = 0;
    int count = 0;                        // parameters given; ESC[m has none
    char marker = 0;                      // private marker '<', '=', '>' or '?'; 0 for none
    bool intermediate = false;            // bytes 0x20-0x2F before the final byte
    char final = 0;

    // Parameter i, or fallback when it is omitted or 0.
    int get(int i, int fallback) const { return i < count && param[i] != 0 ? param[i] : fallback; }
};

// What the tokenizer reports to.
class Sink {
public:
    virtual void text(std::string_view run) = 0;  // bytes to draw, controls other than CR/LF included
    virtual void control(unsigned char c) = 0;    // CR or LF
    virtual void csi(const Csi& seq) = 0;
    virtual void esc(char final) = 0;             // ESC and one final byte (0x30-0x7E)

protected:
    ~Sink() = default;
};

class Parser {
public:
    // Reports the events of bytes; a sequence cut off at the end carries over
    // to the next call.
    void feed(std::string_view bytes, Sink& sink);
    void reset() { state = State::ground; }
    bool in_sequence() const { return state != State::ground; }

private:
    enum class State : std::uint8_t { ground, escape, escape_intermediate, csi };

    void begin_escape();
    // A sequence of parameters and ';' alone, read whole where all of it is
    // in the bytes at hand (from the byte after ESC up to end); the bytes it
    // took, or 0 to leave it to step().
    size_t plain_csi(const char* p, const char* end, Sink& sink);
    // Takes one byte of a sequence; false when the byte ends it unconsumed.
    bool step(unsigned char c, Sink& sink);
    void csi_byte(unsigned char c, Sink& sink);

    State state = State::ground;
    Csi seq;
    int length = 0;        // bytes of the sequence so far, ESC included
    bool dropped = false;  // longer than max_sequence_bytes
    bool in_sub = false;   // digits now belong to a ':' sub-parameter
    bool sub_kept = false; // and that sub-parameter is the last of subval
};

}  // namespace tap::ansi
