#pragma once
// Runs the editing loop over a canvas with a key script; End is appended.
// Every canvas row starts as a labelled row ("R0042" and letters, as wide as
// the canvas) in an attribute of its own, so moved rows and colours are easy
// to tell apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ansifile/canvas.h"
#include "app/edit.h"
#include "app/editor.h"
#include "app/startup.h"
#include "ioedc/boxchars.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/keycodes.h"
#include "platform/textpage.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {

class CanvasLoop : public ::testing::Test {
public:
    ScriptedHost keys;
    Canvas c;
    LoadedFile source;  // what the load of c left out
    int xp = 0;
    int yp = 0;

    void SetUp() override
    {
        clear_page();
        reset_settings();
        reset_pagebufs();
        startup_settings();
        colorsynch = 0;
        box = &single;
        set_bright_backgrounds(false);
        labelled(60);
        source = LoadedFile{};
        xp = 0;  // SetUp runs again for each case of a table
        yp = 0;
        keys.tones.clear();
        keys.before_read = nullptr;
    }
    void TearDown() override { set_bright_backgrounds(false); }

    void labelled(int rows, int width = 80)
    {
        c = blank_canvas(rows, width);
        for (int r = 0; r < rows; ++r) {
            const std::string t = label(r, width);
            t.copy(c.textrow(r), t.size());
            for (int col = 0; col < width; ++col)
                c.attrrow(r)[col] = static_cast<char>(r % 200 + 1);
        }
    }
    static std::string label(int r, int width = 80)
    {
        std::array<char, 8> head{};
        std::snprintf(head.data(), head.size(), "R%04d", r);
        std::string t = head.data();
        t.resize(std::min<size_t>(t.size(), static_cast<size_t>(width)));
        while (t.size() < static_cast<size_t>(width))
            t.push_back(static_cast<char>('a' + (r + t.size()) % 26));
        return t;
    }

    // Runs the loop to the End key; returns the beeps of the script's own keys.
    int run()
    {
        keys.key(KeyName::end);
        editcanvas(c, &xp, &yp, source);
        EXPECT_EQ(keys.keys_left(), 0u) << "the loop ended before the script did";
        return keys.beeps() - 1;  // End itself beeps once
    }

    // The canvas row shown on screen row 1 once the loop has ended.
    int toprow() const
    {
        const std::string r = page_text(1, 1, 5);
        return r[0] == 'R' ? std::stoi(r.substr(1)) : -1;
    }

    void down(int n) { for (int i = 0; i < n; ++i) keys.key(KeyName::down); }
    void up(int n) { for (int i = 0; i < n; ++i) keys.key(KeyName::up); }
    void right(int n) { for (int i = 0; i < n; ++i) keys.key(KeyName::right); }
    void quick(char second) { keys.ctrl('q').key(second); }

    std::string text(int r) { return std::string(c.textrow(r)); }
    unsigned char attr(int r, int col) { return static_cast<unsigned char>(c.attrrow(r)[col]); }
    char ch(int r, int col) { return c.textrow(r)[col]; }
    std::string padded(const std::string& t) const { return t + std::string(static_cast<size_t>(c.width) - t.size(), ' '); }
};

}  // namespace tap::test
