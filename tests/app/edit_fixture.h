#pragma once
// Runs the editing loop on the workspace with a key script; End is appended.
#include <gtest/gtest.h>

#include <string>

#include "ansifile/workspace.h"
#include "app/edit.h"
#include "app/editor.h"
#include "app/startup.h"
#include "ioedc/boxchars.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/keycodes.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {

class EditLoop : public ::testing::Test {
protected:
    ScriptedHost keys;
    int xp = 0;
    int yp = 0;

    void SetUp() override
    {
        clear_page();
        screen.fill(0);
        colormap.fill(15);
        reset_settings();
        reset_pagebufs();
        startup_settings();
        colorsynch = 0;
        box = &single;
    }

    // Runs the loop to the End key; returns the beeps of the script's own keys.
    int run()
    {
        keys.key(KeyName::end);
        const WorkspacePolicy policy;
        edit(workspace(), policy, &xp, &yp);
        EXPECT_EQ(keys.keys_left(), 0u) << "the loop ended before the script did";
        return keys.beeps() - 1;  // End itself beeps once
    }

public:
    void down(int n) { for (int i = 0; i < n; ++i) keys.key(KeyName::down); }
    void right(int n) { for (int i = 0; i < n; ++i) keys.key(KeyName::right); }

protected:
    static std::string text(int r) { return std::string(row(screen, r)); }
    static unsigned char attr(int r, int c) { return static_cast<unsigned char>(colormap[r * ws_stride + c]); }
    static void settext(int r, const std::string& t) { t.copy(row(screen, r), t.size()); row(screen, r)[t.size()] = 0; }
    static std::string padded(const std::string& t) { return t + std::string(80 - t.size(), ' '); }
};

}  // namespace tap::test
