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
#include "platform/key.h"

namespace tap::test {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// One key of a script: a typed character's code (1 to 255: 'a', 13,
// ctrl('E')), a named key without modifiers, or any key.
struct ScriptKey {
    ScriptKey(int code);  // NOLINT: a table of keys reads as codes and names
    ScriptKey(KeyName name) : key(Key::named(name)) {}  // NOLINT
    ScriptKey(const Key& k) : key(k) {}  // NOLINT
    Key key;
};

class ScriptedHost : public Host {
public:
    ScriptedHost();   // installs itself as the host
    ~ScriptedHost() override;  // puts the default host back
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    ScriptedHost& key(ScriptKey k);              // one key
    ScriptedHost& fkey(int n) { return key(fkey_name(n)); }  // F1 to F12
    ScriptedHost& alt(char c) { return key(Key::character(static_cast<unsigned char>(c), mod::alt)); }
    ScriptedHost& ctrl(char letter);             // ^A to ^Z
    ScriptedHost& type(std::string_view text);   // each byte as a key
    ScriptedHost& enter() { return key(13); }
    ScriptedHost& esc() { return key(27); }
    // The screen takes size g when the script comes to it, and a Key::resized()
    // is read there (the console asks for resizes in canvas mode only).
    ScriptedHost& resize(Geometry g);

    Key readkey() override;
    void present(const Frame& frame) override
    {
        ++presents;
        presented = {frame.cursor_x, frame.cursor_y, frame.border, frame.bright_backgrounds};
        presented_page = frame.page;
    }
    Geometry screen() override { return screen_size; }
    void bell() override { ++bells; }
    void tone(int hz, int ms) override { tones.emplace_back(hz, ms); }
    void sleep(int ms) override { sleeps.push_back(ms); }
    void report_mouse(bool on) override
    {
        if (on != mouse_reports)
            mouse_switches.push_back(on);
        mouse_reports = on;
    }
    CellSize cell_pixels() override { return cell_size; }

    // A mouse event as the terminal reports it: button, action, column and
    // row from 1 (pixels from 1 with pixels).
    ScriptedHost& mouse(MouseButton b, MouseAction a, int x, int y, std::uint8_t mods = 0, bool pixels = false);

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
    Geometry screen_size;  // what screen() says
    std::vector<std::pair<int, int>> tones;
    std::vector<int> sleeps;
    bool mouse_reports = false;        // as the program last asked
    std::vector<bool> mouse_switches;  // each time it asked for a change
    CellSize cell_size{};              // what cell_pixels() answers

private:
    std::deque<Key> script;
    std::deque<Geometry> sizes;  // one for each Key::resized() in the script
    int reads = 0;
};

}  // namespace tap::test
