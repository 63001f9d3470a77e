/*
 * Splits program output into escape sequences and records the last setting of each mode switched
 * by them. feed() walks the bytes, escape_final() handles the short sequences and csi_final() the
 * h and l ones; leftovers() then compares the record with a fresh terminal. Parser state survives
 * between calls, so output may be fed in chunks of any size.
 */
#include "tests/e2e/support/mode_log.h"

namespace tap::e2e {

namespace {

constexpr char kEsc = 0x1b;
constexpr char kBel = 0x07;

// Autowrap and the visible cursor are on in a fresh terminal; every other
// mode is off.
bool default_of(const std::string& mode) { return mode == "?7" || mode == "?25"; }

}  // namespace

void ModeLog::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (state_) {
        case State::ground:
            if (c == kEsc) state_ = State::escape;
            break;
        case State::escape:
            if (c == '[') {
                state_ = State::csi;
                params_.clear();
                intermediates_ = false;
            } else if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
                // The body of a string sequence, such as a window title, is skipped so that its
                // text is not taken for modes.
                state_ = State::string;
            } else if (u >= 0x20 && u <= 0x2f) {
                state_ = State::escape_intermediate;
            } else {
                escape_final(c);
                // A second ESC starts a new sequence instead of ending this one.
                state_ = c == kEsc ? State::escape : State::ground;
            }
            break;
        case State::escape_intermediate:
            // Swallows the final byte, such as the B of ESC ( B, which must not reach
            // escape_final().
            if (u >= 0x30 && u <= 0x7e) state_ = State::ground;
            break;
        case State::csi:
            if (u >= 0x30 && u <= 0x3f) {
                params_ += c;
            } else if (u >= 0x20 && u <= 0x2f) {
                // Remembered because an intermediate byte makes h or l a different control, which
                // csi_final() then ignores.
                intermediates_ = true;
            } else if (u >= 0x40 && u <= 0x7e) {
                csi_final(c);
                state_ = State::ground;
            } else if (c == kEsc) {
                // An ESC abandons the unfinished sequence; other control bytes leave it open.
                state_ = State::escape;
            }
            break;
        case State::string:
            if (c == kBel) state_ = State::ground;
            else if (c == kEsc) state_ = State::string_escape;
            break;
        case State::string_escape:
            // Only a backslash after the ESC completes the string terminator.
            state_ = c == '\\' ? State::ground : State::string;
            break;
        }
    }
}

void ModeLog::escape_final(char c) {
    if (c == '=') keypad_application_ = true;
    else if (c == '>') keypad_application_ = false;
    else if (c == 'c') {  // full reset
        // An absent mode counts as default, so clearing the map is the reset.
        modes_.clear();
        keypad_application_ = false;
    }
}

void ModeLog::csi_final(char c) {
    if ((c != 'h' && c != 'l') || intermediates_) return;
    std::string_view params = params_;
    std::string prefix;
    if (!params.empty() && params.front() == '?') {
        prefix = "?";
        params.remove_prefix(1);
    } else if (!params.empty() && (params.front() < '0' || params.front() > '9')) {
        return;  // another private leader: not a mode switch
    }
    // One sequence may switch several modes: "?1049;25" with h sets both "?1049" and "?25". The
    // prefix goes on each number, which keeps "?4" apart from "4".
    while (!params.empty()) {
        const auto end = params.find(';');
        const std::string_view number = params.substr(0, end);
        if (!number.empty()) modes_[prefix + std::string(number)] = c == 'h';
        if (end == std::string_view::npos) break;
        params.remove_prefix(end + 1);
    }
}

bool ModeLog::set(const std::string& mode) const {
    const auto it = modes_.find(mode);
    return it != modes_.end() && it->second;
}

std::vector<std::string> ModeLog::leftovers() const {
    std::vector<std::string> left;
    // "?25" last reset is reported as "mode ?25 reset"; last set, it matches the default and is
    // left out.
    for (const auto& [mode, set] : modes_)
        if (set != default_of(mode)) left.push_back("mode " + mode + (set ? " set" : " reset"));
    if (keypad_application_) left.emplace_back("keypad application mode");
    return left;
}

}  // namespace tap::e2e
