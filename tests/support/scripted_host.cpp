/*
 * Feeds a program scripted keys in place of a real terminal. The constructor installs the object
 * as the host and the destructor clears it, so it must outlive the code under test. Tests queue
 * keys first, and readkey then hands them out in order.
 */
#include "tests/support/scripted_host.h"

#include <algorithm>

namespace tap::test {

ScriptedHost::ScriptedHost() { set_host(this); }
ScriptedHost::~ScriptedHost() { set_host(nullptr); }

ScriptKey::ScriptKey(int code) : key(Key::character(static_cast<unsigned char>(code)))
{
    if (code < 1 || code > 255)
        throw std::invalid_argument("a typed character's code is 1 to 255: " + std::to_string(code));
}

ScriptedHost& ScriptedHost::key(ScriptKey k)
{
    script.push_back(k.key);
    return *this;
}

ScriptedHost& ScriptedHost::resize(Geometry g)
{
    sizes.push_back(g);
    return key(Key::resized());
}

ScriptedHost& ScriptedHost::ctrl(char letter)
{
    // Both cases of a letter give the same code: 'e' becomes 'E' (69), and less '@' (64) that is
    // 5.
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return key(upper - '@');
}

ScriptedHost& ScriptedHost::mouse(MouseButton b, MouseAction a, int x, int y, std::uint8_t mods, bool pixels)
{
    Mouse m;
    m.pixels = pixels;
    m.button = b;
    m.action = a;
    m.x = x;
    m.y = y;
    return key(Key::mouse_event(m, mods));
}

ScriptedHost& ScriptedHost::type(std::string_view text)
{
    for (const char c : text)
        key(static_cast<unsigned char>(c));
    return *this;
}

Key ScriptedHost::readkey()
{
    // Runs before the check for an empty script, so a test still sees the page when
    // ScriptExhausted follows.
    if (before_read)
        before_read(reads);
    ++reads;
    if (script.empty())
        throw ScriptExhausted();
    const Key k = script.front();
    script.pop_front();
    // Sizes pair with resize keys in order, so such a key must be queued through resize(); a bare
    // Key::resized() would find no size here.
    if (k.kind == Key::Kind::resize) {
        screen_size = sizes.front();
        sizes.pop_front();
    }
    return k;
}

int ScriptedHost::beeps() const
{
    return static_cast<int>(std::count_if(tones.begin(), tones.end(), [](const auto& t) { return t.first == 200; }));
}

}  // namespace tap::test
