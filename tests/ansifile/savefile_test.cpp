// savefile: the name prompt on row 25, the default name, and saving that
// never loses the old file or the work.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ansifile/encoder.h"
#include "ansifile/writer.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// Records row 25 at every key read and lets a test act at that moment.
class WatchingHost : public test::ScriptedHost {
public:
    // The row is recorded and on_key runs before the scripted key is handed over, so a test sees
    // the screen as it stands while the program waits, and what it changes then is in place before
    // the key takes effect.
    int readkey() override
    {
        bottom_rows.push_back(test::page_row(25));
        // Most tests leave on_key unset, and calling an empty std::function would throw.
        if (on_key)
            on_key(bottom_rows.back());
        return ScriptedHost::readkey();
    }
    // One entry per key read: index 0 is the prompt before anything is typed, index n the row
    // after n keys.
    std::vector<std::string> bottom_rows;
    std::function<void(const std::string& bottom_row)> on_key;
};

// Subdirectories and temporary files are listed too, so comparing the whole list also proves that
// nothing was left behind. directory_iterator gives no fixed order, hence the sort.
std::vector<std::string> files_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The prompt text takes 20 columns and 4 blanks follow, so the 14-cell field starts at offset 24.
std::string field_of(const std::string& bottom_row) { return bottom_row.substr(24, 14); }

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        binit(2);  // chooses the video page, as start-up does
        test::clear_page();
        test::clear_workspace();
        insert = 0;
        nobeep = 1;
        trimblanks = 0;
        // Two rows in different colours give the saved image both text and attribute changes to
        // carry.
        test::set_row(0, "Hello", 0x1E);
        test::set_row(1, "world", 0x07);
    }

    test::ScratchDir dir;
    WatchingHost keys;
};

// The name ends at the first dot, not the last: "a.b.c" gives "a", and "..\\art\\pic.ans" gives
// nothing because its first character is a dot. Length is not limited here; the prompt's field
// does that.
TEST(DefaultOutputName, IsTheInputNameWithoutItsExtension)
{
    const struct {
        const char* infname;
        const char* name;
    } cases[] = {
        {"pic.ans", "pic"},     {"pic", "pic"},   {"art.scr", "art"}, {"..\\art\\pic.ans", ""},
        {"pic.ans   ", "pic"},  {"   ", ""},      {"", ""},           {"a.b.c", "a"},
        {"verylongfilename.ans", "verylongfilename"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(default_output_name(c.infname), c.name) << c.infname;
}

TEST_F(SaveFile, EnterSavesUnderTheDefaultNameReplacingTheInput)
{
    infname = "pic.ans";
    write_file("pic.ans", "OLD");
    keys.enter();
    EXPECT_EQ(savefile(), 1);
    EXPECT_EQ(read_file("pic.ans"), ansi_image());
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"});
    ASSERT_FALSE(keys.bottom_rows.empty());
    EXPECT_EQ(keys.bottom_rows[0].substr(0, 24), "Output file [.ANS]? " + std::string(4, ' '));
    EXPECT_EQ(field_of(keys.bottom_rows[0]), "pic           ");
}

TEST_F(SaveFile, NamesFromThePrompt)
{
    const struct {
        const char* name;
        const char* infname;
        std::function<void(test::ScriptedHost&)> keys;
        const char* file;
    } cases[] = {
        {"a name without a dot gets .ans", "pic", [](auto& k) { k.enter(); }, "pic.ans"},
        {"a typed name with a dot stays as typed", "", [](auto& k) { k.type("art.scr").enter(); }, "art.scr"},
        {"Esc takes the name as it stands", "", [](auto& k) { k.type("out").esc(); }, "out.ans"},
        {"End takes the name too", "pic.ans", [](auto& k) { k.ext(scan::End); }, "pic.ans"},
        {"F1 takes the name too", "pic.ans", [](auto& k) { k.fkey(1); }, "pic.ans"},
        {"a long default is cut to the 14-character field", "verylongfilename.ans", [](auto& k) { k.enter(); },
         "verylongfilena.ans"},
        {"a CP437 name becomes a UTF-8 path", "", [](auto& k) { k.type("caf\x82").enter(); }, "caf\xc3\xa9.ans"},
    };
    for (const auto& c : cases) {
        // Each case gets its own directory and key script, so a file saved by one case can't
        // satisfy the next.
        test::ScratchDir scratch;
        WatchingHost host;
        infname = c.infname;
        c.keys(host);
        EXPECT_EQ(savefile(), 1) << c.name;
        EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{c.file}) << c.name;
        EXPECT_EQ(read_file(c.file), ansi_image()) << c.name;
    }
}

// savefile returns 1 here just as it does after a save, so only the empty directory shows that
// nothing was written. No keys left over means that the prompt ended where expected.
TEST_F(SaveFile, ABlankNameSavesNothing)
{
    const struct {
        const char* name;
        const char* infname;
        std::function<void(test::ScriptedHost&)> keys;
    } cases[] = {
        {"no input name, Enter", "", [](auto& k) { k.enter(); }},
        {"a dot in the directory part empties the default", "..\\art\\pic.ans", [](auto& k) { k.enter(); }},
        {"^Y blanks the field and ends it", "pic.ans", [](auto& k) { k.ctrl('y'); }},
        {"typing blanks over the default", "pic", [](auto& k) { k.type("   ").enter(); }},
    };
    for (const auto& c : cases) {
        test::ScratchDir scratch;
        WatchingHost host;
        infname = c.infname;
        c.keys(host);
        EXPECT_EQ(savefile(), 1) << c.name;
        EXPECT_TRUE(files_in(scratch.path()).empty()) << c.name;
        EXPECT_EQ(host.keys_left(), 0u) << c.name;
    }
}

// After a failure the message shows, a key is read, and the prompt comes back
// with the failed name in the field; a second name then succeeds.
TEST_F(SaveFile, ANameThatCannotBeCreatedIsAskedAgain)
{
    ASSERT_TRUE(fs::create_directory("sub.d"));
    // Opening a FIFO for writing normally blocks until a reader appears, so a plain open would
    // hang here instead of failing.
    ASSERT_EQ(mkfifo("fifo.ans", 0644), 0);
    const struct {
        const char* typed;
        const char* message;
        const char* field;
    } cases[] = {
        {"nodir/x", "Can't create nodir/x.ans. Press key...", "nodir/x.ans   "},
        {"/proc/t", "Can't create /proc/t.ans. Press key...", "/proc/t.ans   "},
        {"sub.d", "Can't create sub.d. Press key...", "sub.d         "},
        {"fifo.ans", "Can't create fifo.ans. Press key...", "fifo.ans      "},
    };
    for (const auto& c : cases) {
        WatchingHost host;
        infname.clear();
        host.type(c.typed).enter();
        host.key('x');                                    // the key after the message
        // "good" and 10 blanks make exactly 14 characters: the blanks wipe the rest of the failed
        // name, and filling the last cell ends the field without Enter.
        host.type("good" + std::string(10, ' '));          // overwrites the field and runs off its end
        EXPECT_EQ(savefile(), 1) << c.typed;
        // Reads are the typed characters, Enter, the key at the message and the 14 of the second
        // name. "nodir/x" has 7, so 7 + 1 + 1 + 14 = 23, with the message at index 8 and the new
        // prompt at 9. It is an ASSERT because the indexing below relies on the size.
        ASSERT_EQ(host.bottom_rows.size(), 1 + std::string(c.typed).size() + 1 + 1 + 14 - 1) << c.typed;
        const size_t at_message = 1 + std::string(c.typed).size();
        EXPECT_EQ(host.bottom_rows[at_message], c.message + std::string(80 - std::string(c.message).size(), ' '));
        EXPECT_EQ(field_of(host.bottom_rows[at_message + 1]), c.field) << c.typed;
        EXPECT_EQ(read_file("good.ans"), ansi_image()) << c.typed;
        // The cases share one directory, so the file must go before the next case looks for its
        // own.
        fs::remove("good.ans");
    }
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"fifo.ans", "sub.d"}));
}

TEST_F(SaveFile, AnExtendedKeyAtTheMessageDoesNotReachTheField)
{
    keys.type("nodir/x").enter();
    // The directory appears while the message is up, so Enter alone can save under the name still
    // in the field. Any part of F1 leaking into the field would spoil that name or end the prompt
    // early.
    keys.on_key = [](const std::string& bottom) {
        if (bottom.rfind("Can't create", 0) == 0)
            fs::create_directory("nodir");
    };
    keys.fkey(1).enter();
    EXPECT_EQ(savefile(), 1);
    EXPECT_EQ(read_file("nodir/x.ans"), ansi_image());
}

using test::FileSizeLimit;

TEST_F(SaveFile, AWriteThatFailsAfterCreationKeepsTheOldFile)
{
    infname = "pic.ans";
    write_file("pic.ans", "OLD CONTENT");
    // Set after the old file is written, so that only the save runs into the limit; the image must
    // be longer than 16 bytes for the write to fail.
    FileSizeLimit limit(16);
    std::string old_at_message;
    keys.enter();
    keys.on_key = [&](const std::string& bottom) {
        if (bottom.rfind("Can't write pic.ans. Press key...", 0) == 0) {
            // Read while the message is up, since the retry replaces the file and would hide any
            // earlier damage.
            old_at_message = read_file("pic.ans");
            EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"}) << "the temporary file stayed";
            limit.lift();
        }
    };
    keys.key(' ').enter();
    EXPECT_EQ(savefile(), 1);
    EXPECT_EQ(old_at_message, "OLD CONTENT");
    EXPECT_EQ(read_file("pic.ans"), ansi_image());
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"});
}

TEST_F(SaveFile, KeepsPermissionBitsAndGivesNewFilesTheUmask)
{
    // The umask belongs to the whole process, so it is fixed for the test and put back before the
    // checks. New files get 0666 less 022, which is 0644; the old file's 0640 differs, so losing
    // its bits would show.
    const mode_t saved_mask = umask(022);
    write_file("old.ans", "OLD");
    fs::permissions("old.ans", fs::perms(0640));
    keys.type("old").enter();
    EXPECT_EQ(savefile(), 1);
    infname.clear();
    keys.type("new").enter();
    EXPECT_EQ(savefile(), 1);
    umask(saved_mask);
    EXPECT_EQ(fs::status("old.ans").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status("new.ans").permissions(), fs::perms(0644));
}

// Renaming a new file onto the link's own path would replace the link and leave the target old, so
// both are checked, as is the target's directory for leftovers.
TEST_F(SaveFile, ASymbolicLinkIsFollowedAndStays)
{
    fs::create_directory("real");
    write_file("real/target.ans", "OLD");
    fs::create_symlink("real/target.ans", "link.ans");
    infname = "link.ans";
    keys.enter();
    EXPECT_EQ(savefile(), 1);
    EXPECT_TRUE(fs::is_symlink("link.ans"));
    EXPECT_EQ(read_file("real/target.ans"), ansi_image());
    EXPECT_EQ(files_in("real"), std::vector<std::string>{"target.ans"});
}

}  // namespace
}  // namespace tap
