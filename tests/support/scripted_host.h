#pragma once
// A host for tests: keys come from a script, sounds and waits are recorded.
// A script that runs out of keys throws, so a test fails instead of hanging.
#include <initializer_list>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/keycodes.h"

namespace tap::test {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedHost : public Host {
public:
    ScriptedHost();   // installs itself as the host
    ~ScriptedHost() override;  // puts the default host back
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    ScriptedHost& key(int code);                 // one code byte
    ScriptedHost& ext(int scan_code);            // an extended key: 0, then the scan code
    ScriptedHost& fkey(int n) { return ext(scan::fkey(n)); }
    ScriptedHost& ctrl(char letter);             // ^A to ^Z
    ScriptedHost& type(std::string_view text);   // each byte as a key
    ScriptedHost& enter() { return key(13); }
    ScriptedHost& esc() { return key(27); }

    int readkey() override;
    void present(const ScreenFrame& frame) override
    {
        ++presents;
        presented = {frame.cursor_x, frame.cursor_y, frame.border, frame.bright_backgrounds};
        presented_page = frame.page;
    }
    void bell() override { ++bells; }
    void tone(int hz, int ms) override { tones.emplace_back(hz, ms); }
    void sleep(int ms) override { sleeps.push_back(ms); }

    size_t keys_left() const { return script.size(); }
    int beeps() const;  // tones of 200 Hz (beep)

    // Called before each key is handed out, with the number of keys read so far:
    // lets a test look at the page at the moment the program waits.
    std::function<void(int)> before_read;

    int bells = 0;
    int presents = 0;
    // The last frame handed over: cursor x and y, border, bright backgrounds; its page.
    std::tuple<int, int, int, bool> presented{};
    vscreen presented_page{};
    std::vector<std::pair<int, int>> tones;
    std::vector<int> sleeps;

private:
    std::deque<int> script;
    int reads = 0;
};

}  // namespace tap::test
