#pragma once
// Follows the terminal modes that a program switches in its output (SM/RM,
// DECSET/DECRST, keypad application mode), so that a test can name the ones
// it left different from a fresh terminal's.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tap::e2e {

class ModeLog {
public:
    void feed(std::string_view bytes);

    // Modes whose last setting differs from a fresh terminal's, e.g. "mode ?1049 set".
    std::vector<std::string> leftovers() const;
    // Whether mode ("?1006", "4") was last set; false when never switched.
    bool set(const std::string& mode) const;

private:
    enum class State { ground, escape, escape_intermediate, csi, string, string_escape };

    void escape_final(char c);
    void csi_final(char c);

    State state_ = State::ground;
    std::string params_;  // parameter bytes of the CSI being read
    bool intermediates_ = false;
    std::map<std::string, bool> modes_;  // "?25" or "4" -> set
    bool keypad_application_ = false;
};

}  // namespace tap::e2e
