/*
 * Reads program output byte by byte through a small state machine that tracks the designated sets,
 * the shift and the saved copies. The state lives in the object, so a sequence split between two
 * feed() calls is still followed.
 */
#include "tests/e2e/support/line_set_log.h"

namespace tap::e2e {

void LineSetLog::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (state_) {
        case State::ground:
            // A printable character counts when SO is in force and G1 is not '0'. Blanks are left
            // out by the 0x21 bound.
            if (c == 0x1b) state_ = State::escape;
            else if (c == 0x0e) shifted_out_ = true;
            else if (c == 0x0f) shifted_out_ = false;
            else if (u >= 0x21 && u <= 0x7e && shifted_out_ && sets_.g1 != '0') ++letters_for_lines_;
            break;
        case State::escape:
            // Two-byte sequences end here; the branches that expect more bytes override this.
            state_ = State::ground;
            if (c == '(') state_ = State::designate_g0;
            else if (c == ')') state_ = State::designate_g1;
            else if (c == '[') { state_ = State::csi; params_.clear(); }
            else if (c == '7') saved_ = sets_;
            else if (c == '8') sets_ = saved_;
            else if (c == 'c') sets_ = saved_ = saved_by_screen_ = Sets{};
            break;
        case State::designate_g0:
            sets_.g0 = c;
            state_ = State::ground;
            break;
        case State::designate_g1:
            sets_.g1 = c;
            state_ = State::ground;
            break;
        case State::csi:
            if (u >= 0x20 && u <= 0x3f) {
                params_ += c;
            } else {
                // Bytes outside the final range drop the sequence without acting on it.
                if (u >= 0x40 && u <= 0x7e) csi_final(c);
                state_ = State::ground;
            }
            break;
        }
    }
}

// ?1049h saves the cursor (with the sets) as ESC 7 does, in a slot of its
// own on xterm; ?1049l restores from it.
void LineSetLog::csi_final(char c) {
    if (params_ != "?1049") return;
    if (c == 'h') saved_by_screen_ = sets_;
    else if (c == 'l') sets_ = saved_by_screen_;
}

}  // namespace tap::e2e
