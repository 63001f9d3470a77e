#pragma once
// Follows which character set a terminal with two sets (G0, G1: ESC ( F,
// ESC ) F, shifted by SI and SO) prints in, as xterm and tmux keep them:
// saving the cursor (ESC 7, and entering the alternate screen by ?1049h)
// also saves the sets' designations, and restoring it (ESC 8, ?1049l) puts
// them back. libvterm does not keep the sets with a saved cursor, so this
// is what tells a test that a restore undid the line-drawing set.
#include <string>
#include <string_view>

namespace tap::e2e {

class LineSetLog {
public:
    void feed(std::string_view bytes);

    // Characters printed shifted out (SO) while G1 was not the line-drawing
    // set ('0'): line drawing that shows up as letters.
    int letters_for_lines() const { return letters_for_lines_; }

private:
    enum class State { ground, escape, designate_g0, designate_g1, csi };
    struct Sets {
        char g0 = 'B', g1 = 'B';  // ASCII in both, as a fresh terminal has them
    };
    void csi_final(char c);

    State state_ = State::ground;
    std::string params_;
    Sets sets_, saved_, saved_by_screen_;
    bool shifted_out_ = false;
    int letters_for_lines_ = 0;
};

}  // namespace tap::e2e
