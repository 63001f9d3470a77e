/*
 * Drives the code pickers and the help page with scripted keys, then checks the value returned,
 * the picture shown and the screen left behind. The entry tables go through Panels::run, which
 * compares the page after the call with the image SetUp took. The picture tests capture the page
 * from inside the call, just before a key is read, because the panel is gone again once the call
 * returns. Expected pictures start from that same image, with the panel text laid over it first,
 * then the field's digits and the mode indicator. Settings, page buffers and the video page are
 * globals, so SetUp prepares them again before each test.
 */
#include "ioedc/pickers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "tests/ioedc/panelcheck.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

using Keys = std::function<void(test::ScriptedHost&)>;

class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets run first so that nothing they restore can undo the values set below.
        reset_settings();
        reset_pagebufs();
        binit(2);
        insertx = 30;  // where start-up puts the mode indicator
        inserty = 24;
        nobeep = 1;
        test::fill_page_with_pattern();
        // Taken after the pattern is written, since this copy is both the reference for a restored
        // screen and the background of the expected panels.
        before = videopage();
    }
    // insert is a global that the entry tables switch, so it must not carry over into a later
    // test.
    void TearDown() override { insert = 0; }

    // Runs a panel on the keys; every key is read and the screen comes back.
    int run(const std::function<int()>& panel, const Keys& keys, const std::string& what)
    {
        test::ScriptedHost host;
        keys(host);
        const int result = panel();
        // A leftover key would mean the panel closed too early, and in the editor that key would
        // land in the text.
        EXPECT_EQ(host.keys_left(), 0u) << what << ": the entry ends on its own keys";
        EXPECT_EQ(test::first_difference(videopage(), before), "") << what << ": the screen comes back";
        // The panel must leave the current colours at background 7 and foreground 1, the two
        // halves of the panel attribute 0x71 (7 * 16 + 1).
        EXPECT_EQ(bback, 7) << what;
        EXPECT_EQ(bfore, 1) << what;
        return result;
    }

    // The screen and page buffer 0 as the panel waits for its key, one
    // Enter that ends it.
    struct WhileEdited {
        vscreen shown{};
        vscreen panel_page{};
    };
    static WhileEdited at_the_key(const std::function<void()>& panel)
    {
        test::ScriptedHost host;
        host.enter();
        WhileEdited at;
        // The callback runs before a key is read and overwrites the previous capture, so with a
        // single Enter queued it holds the finished panel with its field open. Both pages are
        // copied because the screen is put back before panel() returns.
        host.before_read = [&](int) {
            at.shown = videopage();
            at.panel_page = *sbuff[0];
        };
        panel();
        return at;
    }

    vscreen before{};
};

// One entry: the keys to send, the typing mode to start in, and the value the picker must return.
struct PickCase {
    const char* what;
    Keys keys;
    char mode;  // insert
    int want;
};

TEST_F(Panels, SpecialCharacterEntries)
{
    // The field starts as 00 and closes by itself after the second character, which is why c9
    // needs no Enter. A lone 5 replaces or pushes along the first 0, so both modes give 50. Right
    // skips the first digit, so 7 gives 07. Esc does not discard what was typed here: 5 then Esc
    // still returns 0x50.
    const PickCase cases[] = {
        {"Enter on the default", [](auto& h) { h.enter(); }, 0, 0},
        {"Esc on the default", [](auto& h) { h.esc(); }, 0, 0},
        {"c9", [](auto& h) { h.type("c9"); }, 0, 0xC9},
        {"C9", [](auto& h) { h.type("C9"); }, 0, 0xC9},
        {"ff", [](auto& h) { h.type("ff"); }, 0, 0xFF},
        {"01", [](auto& h) { h.type("01"); }, 0, 0x01},
        {"5 then Enter, overwrite", [](auto& h) { h.type("5").enter(); }, 0, 0x50},
        {"5 then Enter, insert", [](auto& h) { h.type("5").enter(); }, 1, 0x50},
        {"5 then Esc", [](auto& h) { h.type("5").esc(); }, 0, 0x50},
        {"5 then F2", [](auto& h) { h.type("5").fkey(2); }, 0, 0x50},
        {"Right then 7", [](auto& h) { h.key(KeyName::right).type("7"); }, 0, 0x07},
        {"^Y", [](auto& h) { h.ctrl('y'); }, 0, 0},
        {"blank then 5", [](auto& h) { h.type(" 5"); }, 0, 0x05},
        {"no hex digit", [](auto& h) { h.type("g1"); }, 0, 0},
    };
    for (const auto& c : cases) {
        // Set before run, because the panel reads the mode while the field is being edited.
        insert = c.mode;
        EXPECT_EQ(run(get_specchar, c.keys, c.what), c.want) << c.what;
    }
}

TEST_F(Panels, ColorEntries)
{
    // The field starts as 07, so here the typing mode matters: 1 overwrites the 0 and gives 17,
    // but inserted it pushes the 7 out and gives 10. A result of 00 would be black on black and
    // comes back as 07; inserting 0 reaches that case through 00. Entries without a hex digit give
    // 0xF0, not the 0 that get_specchar returns.
    const PickCase cases[] = {
        {"Enter on the default", [](auto& h) { h.enter(); }, 0, 0x07},
        {"Esc on the default", [](auto& h) { h.esc(); }, 0, 0x07},
        {"1F", [](auto& h) { h.type("1F"); }, 0, 0x1F},
        {"4e", [](auto& h) { h.type("4e"); }, 0, 0x4E},
        {"8E keeps the blink bit", [](auto& h) { h.type("8E"); }, 0, 0x8E},
        {"00 becomes light grey", [](auto& h) { h.type("00"); }, 0, 0x07},
        {"1 then Enter, overwrite", [](auto& h) { h.type("1").enter(); }, 0, 0x17},
        {"1 then Enter, insert", [](auto& h) { h.type("1").enter(); }, 1, 0x10},
        {"0 then Enter, insert", [](auto& h) { h.type("0").enter(); }, 1, 0x07},
        {"^Y", [](auto& h) { h.ctrl('y'); }, 0, 0xF0},
        {"no hex digit", [](auto& h) { h.type("zz"); }, 0, 0xF0},
    };
    for (const auto& c : cases) {
        insert = c.mode;
        EXPECT_EQ(run(get_color, c.keys, c.what), c.want) << c.what;
    }
}

// Canvas mode's picker opens on the working colour (4E here), and Esc keeps it.
TEST_F(Panels, ColorEntriesFromTheWorkingColour)
{
    // Starting from 4E, an overwriting 1 gives 1E and an inserted 1 gives 14, the E falling off
    // the end. Esc drops a half-typed entry here and returns 4E, unlike in get_specchar, where the
    // typed digit counts.
    const PickCase cases[] = {
        {"Enter on the working colour", [](auto& h) { h.enter(); }, 0, 0x4E},
        {"Esc on the working colour", [](auto& h) { h.esc(); }, 0, 0x4E},
        {"1 then Esc keeps it", [](auto& h) { h.type("1").esc(); }, 0, 0x4E},
        {"1 then Enter, overwrite", [](auto& h) { h.type("1").enter(); }, 0, 0x1E},
        {"1 then Enter, insert", [](auto& h) { h.type("1").enter(); }, 1, 0x14},
        {"1F", [](auto& h) { h.type("1F"); }, 0, 0x1F},
        {"00 becomes light grey", [](auto& h) { h.type("00"); }, 0, 0x07},
        {"^Y", [](auto& h) { h.ctrl('y'); }, 0, 0xF0},
    };
    for (const auto& c : cases) {
        insert = c.mode;
        EXPECT_EQ(run([] { return get_color_from(0x4E); }, c.keys, c.what), c.want) << c.what;
    }
}

TEST_F(Panels, SpecialCharacterPanelWhileTheFieldIsEdited)
{
    const auto [shown, panel_page] = at_the_key([] { get_specchar(); });

    const vscreen want = test::with_panel(before, test::specchar_text());
    EXPECT_EQ(test::first_difference(panel_page, want), "") << "page buffer 0";
    // The field and the mode indicator are written to the screen only, so page buffer 0 is
    // compared before they are added to the expected image.
    vscreen on_screen = want;
    test::put_chars(on_screen, 26, 15, "00");
    test::put_mode_indicator(on_screen);
    EXPECT_EQ(test::first_difference(shown, on_screen), "") << "the screen";
}

// The code table read off the panel itself: the group digit in column 6, the
// code with low digit k in column 9 + 2k.
TEST_F(Panels, SpecialCharacterTableShowsItsCodes)
{
    test::ScriptedHost host;
    host.enter();
    get_specchar();
    // The buffer is read after the picker has returned: restoring the screen leaves the panel
    // image in page buffer 0.
    const vscreen& panel_page = *sbuff[0];
    const int groups[] = {0x00, 0x10, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0};
    for (int i = 0; i < 10; ++i) {
        const int row = 5 + i;
        EXPECT_EQ(panel_page[static_cast<size_t>(cell_offset(6, row))], "0123456789ABCDEF"[groups[i] / 16]) << row;
        for (int k = 0; k < 16; ++k) {
            // Code 0 is drawn as 0x01, so the first two cells of the top row look the same.
            // Elsewhere the cell shows its own code: 0xB3 is group 5 with k = 3, at column 15 of
            // row 10.
            const int code = groups[i] + k == 0 ? 0x01 : groups[i] + k;
            EXPECT_EQ(panel_page[static_cast<size_t>(cell_offset(9 + 2 * k, row))], code) << "row " << row << " k " << k;
            EXPECT_EQ(panel_page[static_cast<size_t>(cell_offset(9 + 2 * k, row) + 1)], 0x71);
        }
    }
}

TEST_F(Panels, ColorPanelAndGridWhileTheFieldIsEdited)
{
    const auto [shown, panel_page] = at_the_key([] { get_color(); });

    const vscreen want = test::with_panel(before, test::color_text());
    EXPECT_EQ(test::first_difference(panel_page, want), "") << "page buffer 0 holds the panel without the grid";
    vscreen on_screen = want;
    // The grid has one row for each background 0 to 7 and one column for each foreground 0 to 15,
    // drawn straight on the screen over the panel. The digit in column 6 labels the row and keeps
    // the panel's own attribute.
    for (int b = 0; b < 8; ++b) {
        test::put_cell(on_screen, 6, 5 + b, static_cast<char>('0' + b), 0x71);
        for (int f = 0; f < 16; ++f)
            test::put_cell(on_screen, 9 + 2 * f, 5 + b, 'x', b * 16 + f);
    }
    test::put_chars(on_screen, 26, 13, "07");
    test::put_mode_indicator(on_screen);
    EXPECT_EQ(test::first_difference(shown, on_screen), "") << "the screen";
}

TEST_F(Panels, ColorGridCellShowsItsAttribute)
{
    const vscreen shown = at_the_key([] { get_color(); }).shown;
    // Attribute 0x4E splits into foreground 14 and background 4, so its cell is column 37, row 9.
    // The samples stay below 0x80 because the grid has no rows for the blink bit, although 8E can
    // be typed.
    for (const int attr : {0x00, 0x07, 0x1F, 0x4E, 0x70, 0x7F}) {
        const auto at = static_cast<size_t>(cell_offset(9 + 2 * (attr % 16), 5 + attr / 16));
        EXPECT_EQ(shown[at], 'x') << std::hex << attr;
        EXPECT_EQ(shown[at + 1], attr) << std::hex << attr;
    }
}

TEST_F(Panels, HelpCoversTheWholeScreenUntilAKey)
{
    test::ScriptedHost host;
    host.key('q');
    vscreen shown{};
    host.before_read = [&](int) { shown = videopage(); };
    do_help();

    // The expected background is a blank page in 0x71, not the pattern, so any pattern byte
    // showing around the help text fails the test.
    EXPECT_EQ(test::first_difference(shown, test::with_panel(test::blank_page(0x71), test::help_text())), "");
    std::string row24;
    for (int x = 5; x < 5 + 36; ++x)
        row24 += static_cast<char>(shown[static_cast<size_t>(cell_offset(x, 24))]);
    EXPECT_EQ(row24, "Press any key to continue editing...");
    EXPECT_EQ(test::first_difference(videopage(), before), "");
}

TEST_F(Panels, HelpReadsAnExtendedKeyWhole)
{
    // do_help returns nothing, so the wrapper hands run a dummy 0; what counts is run's check that
    // no key is left and the screen is restored.
    for (const Keys& keys : {Keys([](auto& h) { h.fkey(1); }), Keys([](auto& h) { h.key(KeyName::down); }),
                             Keys([](auto& h) { h.esc(); })})
        run([] { do_help(); return 0; }, keys, "help");
}

TEST_F(Panels, ExtendedKeysEndTheEntryWithNothingLeftOver)
{
    EXPECT_EQ(run(get_specchar, [](auto& h) { h.fkey(10); }, "F10 in the code field"), 0);
    EXPECT_EQ(run(get_color, [](auto& h) { h.key(KeyName::home); }, "Home in the colour field"), 0x07);
    // An unbound key neither ends the entry nor moves the cursor, so the 2 replaces the first
    // digit of 07 and Enter returns 0x27.
    EXPECT_EQ(run(get_color, [](auto& h) { h.key(Key::unknown()).type("2"); h.enter(); }, "unbound key then 2"), 0x27);
}

}  // namespace
}  // namespace tap
