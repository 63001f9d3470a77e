#include "tests/support/scripted_host.h"

#include <algorithm>

namespace tap::test {

ScriptedHost::ScriptedHost() { set_host(this); }
ScriptedHost::~ScriptedHost() { set_host(nullptr); }

ScriptedHost& ScriptedHost::key(int code)
{
    script.push_back(code);
    return *this;
}

ScriptedHost& ScriptedHost::ext(int scan_code)
{
    script.push_back(0);
    script.push_back(scan_code);
    return *this;
}

ScriptedHost& ScriptedHost::ctrl(char letter)
{
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return key(upper - '@');
}

ScriptedHost& ScriptedHost::type(std::string_view text)
{
    for (const char c : text)
        key(static_cast<unsigned char>(c));
    return *this;
}

int ScriptedHost::readkey()
{
    if (before_read)
        before_read(reads);
    ++reads;
    if (script.empty())
        throw ScriptExhausted();
    const int k = script.front();
    script.pop_front();
    return k;
}

int ScriptedHost::beeps() const
{
    return static_cast<int>(std::count_if(tones.begin(), tones.end(), [](const auto& t) { return t.first == 200; }));
}

}  // namespace tap::test
