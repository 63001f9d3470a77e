#pragma once
// Shared set-up for the console I/O library tests: a scripted host, a clean
// page, the settings at their initial values and page buffers 0 and 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "iolib/getstring.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "tests/support/page.h"
#include "tests/support/key_print.h"
#include "tests/support/scripted_host.h"

namespace tap::test {

// A key script: typed characters' codes and named keys.
using Keys = std::vector<ScriptKey>;

struct FieldRun {
    int code;
    int col;
    std::string text;
};

class IolibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_settings();
        reset_pagebufs();
        binit(2);
        clear_page();
    }

    void script(const Keys& codes)
    {
        for (const ScriptKey& k : codes)
            keys.key(k);
    }

    // Runs getstring on text, stored in a buffer that extends well beyond the
    // field; fails the test if any byte after the field's NUL changed.
    FieldRun run_field(std::string_view text, int start, int len, int x = 1, int y = 1)
    {
        const size_t stored = std::max(text.size(), static_cast<size_t>(len)) + 1;
        std::vector<char> buf(stored + 16, static_cast<char>(0xA5));
        std::copy(text.begin(), text.end(), buf.begin());
        buf[text.size()] = '\0';
        const std::vector<char> before = buf;
        int c = start;
        const int code = getstring(x, y, &c, buf.data(), len);
        for (size_t i = static_cast<size_t>(len) + 1; i < buf.size(); ++i)
            if (buf[i] != before[i]) {
                ADD_FAILURE() << "byte " << i << " past the field was written";
                break;
            }
        return {code, c, std::string(buf.data())};
    }

    ScriptedHost keys;
};

inline std::string blanks(size_t n) { return std::string(n, ' '); }

// text followed by blanks up to width characters.
inline std::string padded(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

}  // namespace tap::test
