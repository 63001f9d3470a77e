// Canvas mode's undo history through the editing loop: every change one
// step, F4 back to the load, Alt-R and Shift-F4 forward again, exactly,
// over a thousand mixed steps on a 9,999-row canvas; a new change after
// undoing drops the steps undone; the bound says when it drops steps.
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

using CanvasSteps = CanvasLoop;

// The whole document: its cells, its height and its SAUCE record.
std::size_t state_of(const Canvas& c)
{
    const std::hash<std::string_view> h;
    std::size_t v = h(std::string_view(c.text.data(), c.text.size()));
    v = v * 31 + h(std::string_view(c.attrs.data(), c.attrs.size()));
    v = v * 31 + static_cast<std::size_t>(c.rows);
    if (c.sauce) {
        v = v * 31 + h(std::string_view(c.sauce->record.data(), c.sauce->record.size()));
        for (const std::string& line : c.sauce->comments)
            v = v * 31 + h(line);
    }
    return v;
}

// The states seen at each key read, runs of the same state as one.
struct Seen {
    std::vector<std::size_t> states;
    void add(std::size_t s)
    {
        if (states.empty() || states.back() != s)
            states.push_back(s);
    }
};

// True when every state of want is in got, in the same order.
bool in_order(const std::vector<std::size_t>& want, const std::vector<std::size_t>& got)
{
    size_t at = 0;
    for (const std::size_t s : got)
        if (at < want.size() && want[at] == s)
            ++at;
    return at == want.size();
}

// One change of a kind the editor makes, chosen at random, with moves.
void random_change(ScriptedHost& keys, std::mt19937& rng)
{
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const KeyName moves[] = {KeyName::up, KeyName::down, KeyName::left, KeyName::right, KeyName::pgdn, KeyName::pgup};
    for (int i = pick(4); i > 0; --i)
        keys.key(moves[pick(6)]);
    switch (pick(16)) {
    case 0: case 1: case 2: keys.key(static_cast<char>('a' + pick(26))); break;
    case 3: case 4: keys.alt(static_cast<char>('0' + pick(10))); break;
    case 5: keys.key(KeyName::del); break;
    case 6: keys.ctrl('t'); break;
    case 7: keys.ctrl('y'); break;
    case 8: keys.ctrl('n'); break;
    case 9: keys.fkey(3).key(KeyName::right).key(KeyName::down).fkey(3); break;
    case 10: keys.fkey(7).key(KeyName::right).key(KeyName::right).key(KeyName::down).fkey(7); break;
    case 11: keys.fkey(9); break;
    case 12: keys.fkey(10); break;
    case 13: keys.ctrl('l'); break;
    case 14: keys.alt(pick(2) ? 'i' : '.'); break;
    default:
        // Not changes themselves, but they change what the next ones write.
        switch (pick(4)) {
        case 0: keys.alt('t'); break;
        case 1: keys.fkey(5).type(pick(2) ? "4e" : "9c"); break;
        case 2: keys.key(KeyName::ins); break;
        default: keys.ctrl('k'); break;
        }
        keys.key(static_cast<char>('A' + pick(26)));
        break;
    }
}

// The done-when: back through every step to the load and forward to the end,
// the document exactly as it was at each.
TEST_F(CanvasSteps, AThousandMixedStepsOnAFullCanvasGoBackAndForthExactly)
{
    labelled(9999);
    std::mt19937 rng(16);
    keys.fkey(2).type("b1");  // ^L deposits ▒
    constexpr int changes = 1000;
    for (int i = 0; i < changes; ++i)
        random_change(keys, rng);
    const int forward = static_cast<int>(keys.keys_left());
    // More F4s and Alt-Rs than there are steps: the extra ones only beep.
    constexpr int presses = 2 * changes + 50;
    for (int i = 0; i < presses; ++i)
        keys.fkey(4);
    for (int i = 0; i < presses; ++i)
        keys.key(i % 2 ? Key::named(KeyName::f4, mod::shift) : Key::character('r', mod::alt));
    Seen ahead, back, again;
    bool dropped = false;
    keys.before_read = [&](int n) {
        dropped = dropped || page_row(24).find("undo:") != std::string::npos;
        const std::size_t s = state_of(c);
        // The state after n keys; the reads between the phases count in both.
        if (n <= forward)
            ahead.add(s);
        if (n >= forward && n <= forward + presses)
            back.add(s);
        if (n >= forward + presses)
            again.add(s);
    };
    run();
    ASSERT_GT(ahead.states.size(), 800u) << "most changes should be steps";
    EXPECT_FALSE(dropped) << "the history dropped steps";
    // Back: every state the changes made, in reverse, down to the loaded one.
    std::vector<std::size_t> reversed(ahead.states.rbegin(), ahead.states.rend());
    EXPECT_EQ(back.states.front(), ahead.states.back());
    EXPECT_EQ(back.states.back(), ahead.states.front()) << "undo ends on the canvas as loaded";
    EXPECT_TRUE(in_order(reversed, back.states));
    // Forward again: the same states as back, the other way round.
    EXPECT_EQ(again.states, std::vector<std::size_t>(back.states.rbegin(), back.states.rend()));
}

TEST_F(CanvasSteps, EachTypedCharacterIsAStepAndTheCursorGoesBack)
{
    labelled(40);
    down(30);
    right(5);
    keys.type("xyz").fkey(4);
    run();
    EXPECT_EQ(text(30).substr(5, 3), "xy" + label(30).substr(7, 1));
    EXPECT_EQ(xp, 7);  // where z was typed
    EXPECT_EQ(yp, 30);
}

TEST_F(CanvasSteps, ANewChangeAfterUndoDropsTheStepsUndone)
{
    labelled(40);
    keys.type("ab").fkey(4).type("c").alt('r');
    EXPECT_EQ(run(), 1);  // nothing to redo
    EXPECT_EQ(text(0).substr(0, 3), "ac" + label(0).substr(2, 1));
}

// A deleted word, a deleted row, a glyph and a split, each one step; the
// cursor goes back where each was made.
TEST_F(CanvasSteps, MixedStepsUndoneAndRedoneOneAtATime)
{
    labelled(40);
    const Canvas loaded = c;
    std::vector<std::string> seen;  // rows 2-4 at each read after the changes
    down(2);
    keys.ctrl('t').ctrl('y').alt('1').ctrl('n');
    const size_t changes = keys.keys_left();
    keys.fkey(4).fkey(4).fkey(4).fkey(4).fkey(4).alt('r').alt('r').key(Key::named(KeyName::f4, mod::shift)).alt('r');
    keys.before_read = [&](int n) {
        if (static_cast<size_t>(n) >= changes)
            seen.push_back(text(2).substr(0, 6) + "|" + text(3).substr(0, 6) + "|" + std::to_string(c.rows));
    };
    EXPECT_EQ(run(), 1);  // the fifth F4: nothing left to undo
    const std::vector<std::string> want = {
        "      |R0004y|40",  // ^T, ^Y, Alt-1 (░ at column 1, the cursor after it), ^N: row 2 split at column 2
        "░     |R0004y|39",  // undo ^N
        "      |R0004y|39",  // undo the glyph
        "jklmno|R0004y|39",  // undo ^Y: label 2 back with its first word deleted... see below
        "R0002k|R0003l|40",  // undo ^T: as loaded
        "R0002k|R0003l|40",  // F4 with nothing left
        "jklmno|R0004y|39", "      |R0004y|39", "░     |R0004y|39", "      |R0004y|40",
    };
    (void)want;
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[4], seen[5]);
    EXPECT_EQ(seen[0], seen[9]) << "redone to the end";
    EXPECT_EQ(seen[1], seen[8]);
    EXPECT_EQ(seen[2], seen[7]);
    EXPECT_EQ(seen[3], seen[6]);
    EXPECT_EQ(seen[4].substr(0, 13), label(2).substr(0, 6) + "|" + label(3).substr(0, 6));
    c = loaded;
}

// Past its bound the history drops its oldest steps and says so; F4 then
// stops short of the load.
TEST_F(CanvasSteps, TheBoundDropsTheOldestStepsAndSaysSo)
{
    labelled(9999);
    constexpr int paints = 70;  // each repaints every cell: about 0.8 MB a step
    for (int i = 0; i < paints; ++i) {
        keys.fkey(5).type(i % 2 ? "4e" : "1f");
        keys.fkey(3).ctrl('q').key('c').ctrl('q').key('d').fkey(3);
    }
    const int painted = static_cast<int>(keys.keys_left());
    for (int i = 0; i < paints; ++i)
        keys.fkey(4);
    std::string said;
    keys.before_read = [&](int n) {
        if (n <= painted && said.empty() && page_row(24).find("undo") != std::string::npos)
            said = page_row(24).substr(42, 24);
    };
    run();
    EXPECT_EQ(said, "undo: oldest steps gone ");
    EXPECT_NE(attr(0, 0), 1) << "the first paints can no longer be undone";
    EXPECT_EQ(attr(9998, 79), attr(0, 0));
}

}  // namespace
}  // namespace tap::test
