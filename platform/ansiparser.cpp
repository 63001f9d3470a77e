/*
 * Splits a byte stream into text runs, CR and LF, and escape sequences, and calls the sink for
 * each in stream order. At an ESC, feed first tries plain_csi, which reads a whole common sequence
 * from the bytes at hand without touching the parser's state; where that returns 0, begin_escape
 * starts the byte-by-byte machine of step and csi_byte. That machine's state lives in the parser,
 * so a sequence may be split over calls of feed, while a text run is reported in pieces, one for
 * each call. Both ways must report the same Csi for the same bytes, so a change to one needs its
 * match in the other.
 */
#include "platform/ansiparser.h"

#include <algorithm>

namespace tap::ansi {

namespace {

constexpr unsigned char esc_byte = 0x1B;

// Bytes that end a text run: ESC, CR and LF.
constexpr std::array<bool, 256> make_specials()
{
    std::array<bool, 256> t{};
    t[esc_byte] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr auto specials = make_specials();

constexpr bool is_intermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }

}  // namespace

void Parser::feed(std::string_view bytes, Sink& sink)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (state == State::ground) {
            const char* const run = p;
            while (p < end && !specials[static_cast<unsigned char>(*p)])
                ++p;
            if (p > run)
                sink.text(std::string_view(run, static_cast<size_t>(p - run)));
            if (p == end)
                break;
            const auto c = static_cast<unsigned char>(*p++);
            if (c != esc_byte)
                sink.control(c);
            else if (const size_t n = plain_csi(p, end, sink); n > 0)
                p += n;
            else
                begin_escape();
            continue;
        }
        if (step(static_cast<unsigned char>(*p), sink))
            ++p;
    }
}

void Parser::begin_escape()
{
    state = State::escape;
    length = 1;
    dropped = false;
}

// What step() and csi_byte() make of the same bytes, in one pass: the
// colours of ANSI art are such sequences, most of what a loader reads.
size_t Parser::plain_csi(const char* p, const char* end, Sink& sink)
{
    // A result of 0 promises that the sink was not called, so step can read the same bytes again
    // from here.
    if (p == end || *p != '[')
        return 0;
    // ESC and '[' are bytes 1 and 2; the final byte must come by the longest
    // sequence reported.
    const char* const last = p + std::min<std::ptrdiff_t>(end - p, max_sequence_bytes - 1);
    // p is byte 2, so the last q allowed, p + 62, is byte 64, the last one step takes before it
    // sets dropped.
    Csi s;
    for (const char* q = p + 1; q < last; ++q) {
        const auto c = static_cast<unsigned char>(*q);
        if (c >= '0' && c <= '9') {
            if (s.count == 0)
                s.count = 1;
            const int i = s.count - 1;
            if (i < max_params)
                s.param[i] = std::min(s.param[i] * 10 + (c - '0'), max_param_value);
        } else if (c == ';') {
            // A leading ';' ends an empty first parameter and opens the second, hence 0 to 2. Past
            // the 16th, count stays at 17, which makes the digits that follow go unstored; the
            // final byte brings it back to 16, so that Csi::get stays inside param.
            s.count = s.count == 0 ? 2 : std::min(s.count + 1, max_params + 1);
        } else if (c >= 0x40 && c <= 0x7E) {
            s.count = std::min(s.count, max_params);
            s.final = static_cast<char>(c);
            sink.csi(s);
            return static_cast<size_t>(q + 1 - p);
        } else {
            return 0;  // a marker, an intermediate, ':', or no sequence byte
        }
    }
    return 0;
}

bool Parser::step(unsigned char c, Sink& sink)
{
    if (c < 0x20 || c > 0x7E) {  // not a sequence byte: the sequence is abandoned
        state = State::ground;
        // feed looks at the same byte again in the ground state: ESC [ 3 LF reports only the LF,
        // and an ESC here starts a new sequence.
        return false;
    }
    if (++length > max_sequence_bytes)
        dropped = true;
    switch (state) {
    case State::escape:
        if (c == '[') {
            state = State::csi;
            seq = Csi{};
            in_sub = false;
        } else if (is_intermediate(c)) {
            state = State::escape_intermediate;
        } else {
            state = State::ground;
            if (!dropped)
                sink.esc(static_cast<char>(c));
        }
        break;
    case State::escape_intermediate:  // ESC ( B and the like: consumed, ignored
        if (!is_intermediate(c))
            state = State::ground;
        break;
    case State::csi:
        csi_byte(c, sink);
        break;
    case State::ground:
        break;
    }
    return true;
}

void Parser::csi_byte(unsigned char c, Sink& sink)
{
    // Taken before count changes: with no parameter yet it is 0, the one that a first digit or ':'
    // opens.
    const int i = std::max(seq.count - 1, 0);
    if (c >= '0' && c <= '9') {
        if (seq.count == 0)
            seq.count = 1;
        if (!in_sub && i < max_params)
            seq.param[i] = std::min(seq.param[i] * 10 + (c - '0'), max_param_value);
        else if (in_sub && sub_kept)
            seq.subval[seq.subs - 1] = std::min(seq.subval[seq.subs - 1] * 10 + (c - '0'), max_param_value);
    } else if (c == ';') {
        // Parameters past the last kept one are read but not stored.
        seq.count = seq.count == 0 ? 2 : std::min(seq.count + 1, max_params + 1);
        in_sub = false;
    } else if (c == ':') {
        if (seq.count == 0)
            seq.count = 1;
        sub_kept = false;
        if (i < max_params) {
            seq.sub[i] = true;
            if (seq.subs < max_subs) {
                // The start is set once, as a parameter's values lie side by side: 38:5:9;48:5:1
                // gives subval 5, 9, 5, 1, with sub_at 0 and 2 and sub_count 2 and 2.
                if (seq.sub_count[i] == 0)
                    seq.sub_at[i] = static_cast<std::uint8_t>(seq.subs);
                ++seq.sub_count[i];
                seq.subval[seq.subs++] = 0;
                sub_kept = true;
            }
        }
        in_sub = true;
    } else if (c >= '<' && c <= '?') {
        if (seq.marker == 0)
            seq.marker = static_cast<char>(c);
    } else if (is_intermediate(c)) {
        seq.intermediate = true;
    } else {  // final byte, 0x40-0x7E
        state = State::ground;
        if (!dropped) {
            seq.count = std::min(seq.count, max_params);
            seq.final = static_cast<char>(c);
            sink.csi(seq);
        }
    }
}

}  // namespace tap::ansi
