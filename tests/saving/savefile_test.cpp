// savefile: the name prompt on row 25, the default name, and saving that
// never loses the old file or the work.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ansifile/encoder.h"
#include "ansifile/filename.h"
#include "ansifile/loader.h"
#include "saving/writer.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/codeset.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::files_in;
using test::read_file;
using test::write_file;

// Records row 25 at every key read and lets a test act at that moment.
class WatchingHost : public test::ScriptedHost {
public:
    Key readkey() override
    {
        bottom_rows.push_back(test::page_row(25));
        if (on_key)
            on_key(bottom_rows.back());
        return ScriptedHost::readkey();
    }
    std::vector<std::string> bottom_rows;
    std::function<void(const std::string& bottom_row)> on_key;
};

// The name field: columns 25 to 80 of row 25.
std::string field_of(const std::string& bottom_row) { return bottom_row.substr(24); }
std::string padded(std::string text)
{
    text.resize(56, ' ');
    return text;
}
std::string padded_row(std::string text)
{
    text.resize(80, ' ');
    return text;
}

// What start-up keeps between the load and the save: what the load found of
// the file, and what the last save did.
LoadedFile loaded;
SaveOutcome outcome;

// What save returns when Esc at the name asked to go back to editing.
constexpr int back_to_editing = 2;

// savefile as start-up calls it, its outcome kept: 1 when it ended (written
// or left without saving), back_to_editing for Esc.
int save(bool changed = true)
{
    const std::optional<SaveOutcome> o = savefile(infname, loaded, changed);
    if (!o)
        return back_to_editing;
    outcome = *o;
    return 1;
}

// As a load of path that kept all of it leaves what it found.
void mark_loaded(const char* path)
{
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0) << path;
    loaded = LoadedFile{};
    loaded.known = true;
    loaded.dev = st.st_dev;
    loaded.ino = st.st_ino;
}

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
        test::set_row(0, "Hello", 0x1E);
        test::set_row(1, "world", 0x07);
        loaded = LoadedFile{};
    }
    void TearDown() override
    {
        loaded = LoadedFile{};
        outcome = SaveOutcome{};
    }

    test::ScratchDir dir;
    WatchingHost keys;
};

// The default is the input name less the extension of its last path
// component, and saving it unchanged goes back to the same file.
TEST(DefaultOutputName, DropsOnlyTheLastComponentsExtension)
{
    const struct {
        const char* infname;
        const char* name;
        const char* saved_as;  // the default accepted unchanged
    } cases[] = {
        {"pic.ans", "pic", "pic.ans"},
        {"pic", "pic", "pic.ans"},
        {"./pic.ans", "./pic", "./pic.ans"},
        {"v1.2/x.ans", "v1.2/x", "v1.2/x.ans"},
        {"art/pictures/title.ans", "art/pictures/title", "art/pictures/title.ans"},
        {"/tmp/art/names/art2.ans", "/tmp/art/names/art2", "/tmp/art/names/art2.ans"},
        {"../art/pic.ans", "../art/pic", "../art/pic.ans"},
        {"..\\art\\pic.ans", "..\\art\\pic", "..\\art\\pic.ans"},  // a backslash is no separator here
        {"a.b.c", "a.b", "a.b"},
        {"art.scr", "art", "art.ans"},
        {"verylongfilename.ans", "verylongfilename", "verylongfilename.ans"},
        {".hidden", ".hidden", ".hidden.ans"},           // a dot-file's leading dot is no extension
        {"dir/.hidden.ans", "dir/.hidden", "dir/.hidden.ans"},
        {"..ans", "..ans", "..ans.ans"},
        {"pic.", "pic", "pic.ans"},
        {"pic.ans   ", "pic", "pic.ans"},
        {"   ", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(default_output_name(c.infname), c.name) << c.infname;
        if (*c.name != '\0') {
            EXPECT_EQ(with_ans_extension(c.name), c.saved_as) << c.infname;
        }
    }
}

TEST(WithAnsExtension, IsAddedWhenTheLastComponentHasNone)
{
    const struct {
        const char* typed;
        const char* saved_as;
    } cases[] = {
        {"out", "out.ans"},       {"art.scr", "art.scr"},   {"v1.2/x", "v1.2/x.ans"}, {"./pic", "./pic.ans"},
        {"sub.d", "sub.d"},       {"/proc/t", "/proc/t.ans"}, {".profile", ".profile.ans"}, {"x.ANS", "x.ANS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_ans_extension(c.typed), c.saved_as) << c.typed;
}

TEST_F(SaveFile, EnterSavesUnderTheDefaultNameReplacingTheInput)
{
    infname = "pic.ans";
    write_file("pic.ans", "OLD");
    mark_loaded("pic.ans");
    keys.enter();
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(read_file("pic.ans"), ansi_image());
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"});
    ASSERT_FALSE(keys.bottom_rows.empty());
    EXPECT_EQ(keys.bottom_rows[0].substr(0, 24), "Output file [.ANS]? " + std::string(4, ' '));
    EXPECT_EQ(field_of(keys.bottom_rows[0]), padded("pic"));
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
        {"Up takes the name as it stands", "", [](auto& k) { k.type("out").key(KeyName::up); }, "out.ans"},
        {"End takes the name too", "pic.ans", [](auto& k) { k.key(KeyName::end); }, "pic.ans"},
        {"F1 takes the name too", "pic.ans", [](auto& k) { k.fkey(1); }, "pic.ans"},
        {"a long default is kept whole", "verylongfilename.ans", [](auto& k) { k.enter(); }, "verylongfilename.ans"},
        {"a directory part with a dot keeps the default", "./pic.ans", [](auto& k) { k.enter(); }, "pic.ans"},
        {"a backslash is part of the name", "..\\art\\pic.ans", [](auto& k) { k.enter(); }, "..\\art\\pic.ans"},
        {"a CP437 name becomes a UTF-8 path", "", [](auto& k) { k.type("caf\x82").enter(); }, "caf\xc3\xa9.ans"},
    };
    for (const auto& c : cases) {
        test::ScratchDir scratch;
        WatchingHost host;
        infname = c.infname;
        c.keys(host);
        EXPECT_EQ(save(), 1) << c.name;
        EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{c.file}) << c.name;
        EXPECT_EQ(read_file(c.file), ansi_image()) << c.name;
    }
}

// A blank name leaves without saving: at once when the workspace is as it
// was loaded, after a Yes to "Leave without saving (Y/N)?" when it is not.
TEST_F(SaveFile, ABlankNameSavesNothing)
{
    const std::string question = padded_row("Leave without saving (Y/N)?");
    const struct {
        const char* name;
        const char* infname;
        bool changed;
        std::function<void(test::ScriptedHost&)> keys;
    } cases[] = {
        {"no input name, Enter", "", false, [](auto& k) { k.enter(); }},
        {"^Y blanks the field and ends it", "pic.ans", false, [](auto& k) { k.ctrl('y'); }},
        {"typing blanks over the default", "pic", false, [](auto& k) { k.type("   ").enter(); }},
        {"changed: ^Y, then Y", "pic.ans", true, [](auto& k) { k.ctrl('y').key('Y'); }},
        {"changed: Enter on no name, then y", "", true, [](auto& k) { k.enter().key('y'); }},
        {"changed: F1 on blanks typed over the default, then Y", "pic", true,
         [](auto& k) { k.type("   ").fkey(1).key('Y'); }},
    };
    for (const auto& c : cases) {
        test::ScratchDir scratch;
        WatchingHost host;
        infname = c.infname;
        outcome = SaveOutcome{true, "before", 1, 1};
        c.keys(host);
        EXPECT_EQ(save(c.changed), 1) << c.name;
        EXPECT_TRUE(files_in(scratch.path()).empty()) << c.name;
        EXPECT_EQ(host.keys_left(), 0u) << c.name;
        EXPECT_FALSE(outcome.saved) << c.name;
        const bool asked = std::find(host.bottom_rows.begin(), host.bottom_rows.end(), question) !=
                           host.bottom_rows.end();
        EXPECT_EQ(asked, c.changed) << c.name;
    }
}

// Anything but Y at "Leave without saving (Y/N)?" goes back to the prompt
// with the field as it was before the key that left: the name ^Y blanked
// comes back, with the cursor where it stood; an emptied field stays empty.
TEST_F(SaveFile, NoToLeavingUnsavedBringsTheFieldBack)
{
    const std::string question = padded_row("Leave without saving (Y/N)?");
    const struct {
        const char* name;
        std::function<void(test::ScriptedHost&)> keys;  // up to the question
        std::function<void(test::ScriptedHost&)> answer;
        const char* field;  // in the prompt after the answer
        int col;            // where the cursor stands there, from 0
    } cases[] = {
        {"^Y on the offered name, N", [](auto& k) { k.ctrl('y'); }, [](auto& k) { k.key('N'); }, "pic", 0},
        {"^Y on an edited name, n", [](auto& k) { k.type("new").ctrl('t').ctrl('y'); }, [](auto& k) { k.key('n'); },
         "new", 3},
        {"^Y, Esc", [](auto& k) { k.key(KeyName::right).ctrl('y'); }, [](auto& k) { k.esc(); }, "pic", 1},
        {"^Y, an extended key", [](auto& k) { k.ctrl('y'); }, [](auto& k) { k.fkey(1); }, "pic", 0},
        {"Enter on an emptied field, N", [](auto& k) { k.ctrl('t').enter(); }, [](auto& k) { k.key('N'); }, "", 0},
    };
    for (const auto& c : cases) {
        test::ScratchDir scratch;
        WatchingHost host;
        infname = "pic.ans";
        c.keys(host);
        c.answer(host);
        int col_at_prompt = -1;
        bool after_question = false;
        host.on_key = [&](const std::string& bottom) {
            if (bottom == question)
                after_question = true;
            else if (after_question && col_at_prompt < 0)
                col_at_prompt = con::wherex() - 25;
        };
        host.type("!").enter();  // typed where the cursor stands, then saved
        EXPECT_EQ(save(true), 1) << c.name;
        EXPECT_EQ(host.keys_left(), 0u) << c.name;
        const auto asked = std::find(host.bottom_rows.begin(), host.bottom_rows.end(), question);
        ASSERT_NE(asked, host.bottom_rows.end()) << c.name;
        const auto again = std::find_if(asked, host.bottom_rows.end(),
                                        [](const std::string& r) { return r.rfind("Output file", 0) == 0; });
        ASSERT_NE(again, host.bottom_rows.end()) << c.name;
        EXPECT_EQ(field_of(*again), padded(c.field)) << c.name;
        EXPECT_EQ(col_at_prompt, c.col) << c.name;
        std::string saved = c.field;
        saved.resize(std::max(saved.size(), static_cast<size_t>(c.col) + 1), ' ');
        saved[static_cast<size_t>(c.col)] = '!';
        EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{with_ans_extension(saved)}) << c.name;
        EXPECT_TRUE(outcome.saved) << c.name;
    }
}

// Esc at the name goes back to editing: nothing is written and nothing is
// said of the work yet, whatever was typed in the field or asked before.
TEST_F(SaveFile, EscGoesBackToEditing)
{
    const struct {
        const char* name;
        std::function<void(test::ScriptedHost&)> keys;
    } cases[] = {
        {"Esc at once", [](auto& k) { k.esc(); }},
        {"Esc after typing a name", [](auto& k) { k.type("other").esc(); }},
        {"Esc after No to leaving unsaved", [](auto& k) { k.ctrl('y').key('N').esc(); }},
        {"Esc at the question, then at the name", [](auto& k) { k.ctrl('y').esc().esc(); }},
    };
    for (const auto& c : cases) {
        test::ScratchDir scratch;
        WatchingHost host;
        infname = "pic.ans";
        outcome = SaveOutcome{};
        c.keys(host);
        EXPECT_EQ(save(true), back_to_editing) << c.name;
        EXPECT_EQ(host.keys_left(), 0u) << c.name;
        EXPECT_TRUE(files_in(scratch.path()).empty()) << c.name;
        EXPECT_EQ(outcome.path, "") << c.name;
    }
}

// After a failure the message shows, a key is read, and the prompt comes back
// with the failed name in the field; a second name then succeeds.
TEST_F(SaveFile, ANameThatCannotBeCreatedIsAskedAgain)
{
    ASSERT_TRUE(fs::create_directory("sub.d"));
    ASSERT_EQ(mkfifo("fifo.ans", 0644), 0);
    const struct {
        const char* typed;
        const char* message;
        const char* field;
    } cases[] = {
        {"nodir/x", "Can't create nodir/x.ans. Press key...", "nodir/x.ans"},
        {"/proc/t", "Can't create /proc/t.ans. Press key...", "/proc/t.ans"},
        {"sub.d", "Can't create sub.d. Press key...", "sub.d"},
        {"fifo.ans", "Can't create fifo.ans. Press key...", "fifo.ans"},
    };
    for (const auto& c : cases) {
        WatchingHost host;
        infname.clear();
        host.type(c.typed).enter();
        host.key('x');                 // the key after the message
        host.type("good").ctrl('t');   // overwrites the start of the name, deletes the rest of the word
        host.enter();
        EXPECT_EQ(save(), 1) << c.typed;
        ASSERT_EQ(host.bottom_rows.size(), std::string(c.typed).size() + 1 + 1 + 4 + 1 + 1) << c.typed;
        const size_t at_message = 1 + std::string(c.typed).size();
        EXPECT_EQ(host.bottom_rows[at_message], c.message + std::string(80 - std::string(c.message).size(), ' '));
        EXPECT_EQ(field_of(host.bottom_rows[at_message + 1]), padded(c.field)) << c.typed;
        EXPECT_EQ(read_file("good.ans"), ansi_image()) << c.typed;
        fs::remove("good.ans");
    }
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"fifo.ans", "sub.d"}));
}

TEST_F(SaveFile, AnExtendedKeyAtTheMessageDoesNotReachTheField)
{
    keys.type("nodir/x").enter();
    keys.on_key = [](const std::string& bottom) {
        if (bottom.rfind("Can't create", 0) == 0)
            fs::create_directory("nodir");
    };
    keys.fkey(1).enter();
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(read_file("nodir/x.ans"), ansi_image());
}

using test::FileSizeLimit;

TEST_F(SaveFile, AWriteThatFailsAfterCreationKeepsTheOldFile)
{
    infname = "pic.ans";
    write_file("pic.ans", "OLD CONTENT");
    mark_loaded("pic.ans");
    FileSizeLimit limit(16);
    std::string old_at_message;
    keys.enter();
    keys.on_key = [&](const std::string& bottom) {
        if (bottom.rfind("Can't write pic.ans. Press key...", 0) == 0) {
            old_at_message = read_file("pic.ans");
            EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"}) << "the temporary file stayed";
            limit.lift();
        }
    };
    keys.key(' ').enter();
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(old_at_message, "OLD CONTENT");
    EXPECT_EQ(read_file("pic.ans"), ansi_image());
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"});
}

#ifdef TAP_TEST_HOOKS
// A file with two names written in place, where the new bytes fail and so
// does putting the old ones back (the test build fails every write right
// after its truncate): row 25 names the copy that holds the old bytes, cut
// last when the names are long; the prompt comes back, and a save that then
// goes well leaves that copy, which the closing line names again.
TEST_F(SaveFile, AnInPlaceSaveThatCannotPutTheOldBytesBackNamesTheirCopy)
{
    const std::string deep = "art/bb";
    const struct {
        const char* what;
        std::string name;  // without .ans
        std::string message;
    } cases[] = {
        {"a short name", "pic", "Can't write pic.ans; old bytes kept in pic.ans.tapestrium-copy. Press key..."},
        {"a long name", deep + "/pic",
         "Can't write ...; old bytes kept in " + deep + "/pic.ans.tapestrium-copy. Press key..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        fs::create_directories(deep);
        const std::string file = c.name + ".ans";
        write_file(file, "OLD CONTENT");
        fs::create_hard_link(file, "same.ans");
        infname = file;
        mark_loaded(file.c_str());
        WatchingHost host;
        std::string old_in_copy;
        host.on_key = [&](const std::string& bottom) {
            if (bottom.rfind("Can't write", 0) == 0) {
                unsetenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE");
                old_in_copy = read_file(file + ".tapestrium-copy");
            }
        };
        host.enter().key('x').enter();
        setenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE", "1", 1);
        EXPECT_EQ(save(), 1);
        unsetenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE");
        EXPECT_EQ(host.keys_left(), 0u);
        ASSERT_GE(host.bottom_rows.size(), 2u);
        EXPECT_EQ(host.bottom_rows[1], padded_row(c.message));
        EXPECT_EQ(old_in_copy, "OLD CONTENT");
        EXPECT_EQ(read_file("same.ans"), ansi_image());
        EXPECT_EQ(read_file(file + ".tapestrium-copy"), "OLD CONTENT");
        // The closing line names every copy left in the run, this one last.
        const std::string line = closing_line(outcome);
        const std::string saved = "Saved " + file + " (2 rows, " + std::to_string(ansi_image().size()) + " bytes)\n";
        const std::string left = "\n" + file + " may be incomplete: its old bytes are in " + file + ".tapestrium-copy";
        EXPECT_EQ(line.substr(0, saved.size()), saved);
        ASSERT_GE(line.size(), left.size());
        EXPECT_EQ(line.substr(line.size() - left.size()), left);
    }
    loaded = LoadedFile{};
}
#endif

TEST_F(SaveFile, KeepsPermissionBitsAndGivesNewFilesTheUmask)
{
    const mode_t saved_mask = umask(022);
    write_file("old.ans", "OLD");
    fs::permissions("old.ans", fs::perms(0640));
    keys.type("old").enter();
    EXPECT_EQ(save(), 1);
    infname.clear();
    keys.type("new").enter();
    EXPECT_EQ(save(), 1);
    umask(saved_mask);
    EXPECT_EQ(fs::status("old.ans").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status("new.ans").permissions(), fs::perms(0644));
}

TEST_F(SaveFile, ASymbolicLinkIsFollowedAndStays)
{
    fs::create_directory("real");
    write_file("real/target.ans", "OLD");
    fs::create_symlink("real/target.ans", "link.ans");
    infname = "link.ans";
    mark_loaded("link.ans");
    keys.enter();
    EXPECT_EQ(save(), 1);
    EXPECT_TRUE(fs::is_symlink("link.ans"));
    EXPECT_EQ(read_file("real/target.ans"), ansi_image());
    EXPECT_EQ(files_in("real"), std::vector<std::string>{"target.ans"});
}

// The loaded file lost rows or its tail at the load: a save over it, under
// any of its names, asks first; Y saves, anything else goes back to the
// name with the name in the field.
TEST_F(SaveFile, AsksBeforeReplacingTheLoadedFileWithLessOfIt)
{
    std::string big;
    for (int i = 0; i < 59; ++i)
        big += "row " + std::to_string(i) + "\r\n";
    big += "\x1a" "SAUCE00" + std::string(121, ' ');
    write_file("pic.ans", big);
    fs::create_symlink("pic.ans", "link.ans");
    const std::string question = " has 59 rows; 22 will be saved, SAUCE lost. Replace it (Y/N)?";
    const struct {
        const char* name;
        std::function<void(test::ScriptedHost&)> keys;
        bool asked;
        bool replaced;
        const char* other;  // a file written instead
        const char* shown = "pic.ans";  // the name in the question
    } cases[] = {
        {"Y replaces it", [](auto& k) { k.enter().key('Y'); }, true, true, nullptr},
        {"y replaces it", [](auto& k) { k.enter().key('y'); }, true, true, nullptr},
        {"N goes back; a blank name then saves nothing", [](auto& k) { k.enter().key('N').ctrl('y').key('Y'); }, true, false,
         nullptr},
        {"Enter is no Yes", [](auto& k) { k.enter().enter().ctrl('y').key('Y'); }, true, false, nullptr},
        {"an extended key is no Yes", [](auto& k) { k.enter().fkey(1).ctrl('y').key('Y'); }, true, false, nullptr},
        {"N, then another name", [](auto& k) { k.enter().key('n').type("new").ctrl('t').enter(); }, true, false,
         "new.ans"},
        {"another name is not asked about", [](auto& k) { k.type("new").ctrl('t').enter(); }, false, false, "new.ans"},
        {"the file through a link is asked about", [](auto& k) { k.type("link").ctrl('t').enter().key('Y'); }, true,
         true, nullptr, "link.ans"},
    };
    for (const auto& c : cases) {
        write_file("pic.ans", big);
        fs::remove("new.ans");
        infname = "pic.ans";
        std::string name = infname;
        loaded = LoadedFile{};
        loaded = getfile(name);
        test::set_row(0, "Hello", 0x1E);
        test::set_row(1, "world", 0x07);
        WatchingHost host;
        c.keys(host);
        EXPECT_EQ(save(), 1) << c.name;
        EXPECT_EQ(host.keys_left(), 0u) << c.name;
        const bool asked = std::find(host.bottom_rows.begin(), host.bottom_rows.end(),
                                     padded_row(c.shown + question)) !=
                           host.bottom_rows.end();
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(read_file("pic.ans"), c.replaced ? ansi_image() : big) << c.name;
        EXPECT_EQ(outcome.saved, c.replaced || c.other) << c.name;
        if (c.other) {
            EXPECT_EQ(read_file(c.other), ansi_image()) << c.name;
        }
        // After No the prompt comes back with the name in the field.
        const auto no = std::find_if(host.bottom_rows.begin(), host.bottom_rows.end(),
                                     [&](const std::string& r) { return r.rfind("pic.ans has", 0) == 0; });
        const auto again = std::find_if(no, host.bottom_rows.end(),
                                        [&](const std::string& r) { return r.rfind("Output file", 0) == 0; });
        if (!c.replaced && c.asked) {
            ASSERT_NE(again, host.bottom_rows.end()) << c.name;
            EXPECT_EQ(field_of(*again), padded("pic.ans")) << c.name;
        }
    }
    loaded = LoadedFile{};
}

// Text a NUL hid at the load: a save over the file asks first, after the
// question about rows when those are lost too; each must be answered Y, and
// anything else goes back to the name.
TEST_F(SaveFile, AsksBeforeTextBehindANulIsLost)
{
    using namespace std::string_literals;
    const std::string three = "a\0hidden\r\nb\r\nc\0x\r\nd\0y\r\n"s;
    std::string tall = three;
    for (int i = 0; i < 30; ++i)
        tall += "row " + std::to_string(i) + "\r\n";
    const std::string nul = "pic.ans has text after a NUL on 3 rows; it will be lost. Replace it (Y/N)?";
    const std::string rows = "pic.ans has 34 rows; 22 will be saved. Replace it (Y/N)?";
    const struct {
        const char* name;
        std::string bytes;
        std::function<void(test::ScriptedHost&)> keys;
        std::vector<std::string> asked;
        bool replaced;
    } cases[] = {
        {"Y replaces it", three, [](auto& k) { k.enter().key('Y'); }, {nul}, true},
        {"N goes back", three, [](auto& k) { k.enter().key('N').ctrl('y'); }, {nul}, false},
        {"rows first, then the NULs: Y, Y", tall, [](auto& k) { k.enter().key('Y').key('Y'); }, {rows, nul}, true},
        {"Y to the rows, N to the NULs", tall, [](auto& k) { k.enter().key('y').key('n').ctrl('y'); }, {rows, nul},
         false},
        {"N to the rows asks no more", tall, [](auto& k) { k.enter().key('n').ctrl('y'); }, {rows}, false},
        {"a NUL that hid nothing", "a\0\r\nb\r\n"s, [](auto& k) { k.enter(); }, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("pic.ans", c.bytes);
        infname = "pic.ans";
        loaded = getfile(infname);
        WatchingHost host;
        c.keys(host);
        EXPECT_EQ(save(false), 1);  // the workspace as loaded: a blank name leaves without a question
        EXPECT_EQ(host.keys_left(), 0u);
        std::vector<std::string> asked;
        for (const std::string& row : host.bottom_rows)
            if (row.find("(Y/N)?") != std::string::npos)
                asked.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(read_file("pic.ans"), c.replaced ? ansi_image() : c.bytes);
    }
    loaded = LoadedFile{};
}

// The loader opens "./logo.txt", not there, while the offered "./logo" saves
// as ./logo.ans: Enter on the offered name, untouched, asks before it
// replaces another file that is there. A name typed or edited, the loaded file and a
// new file are saved as they always were.
TEST_F(SaveFile, AsksBeforeTheOfferedNameReplacesAnotherFile)
{
    const std::string art = "ART\r\n";
    std::string tall;
    for (int i = 0; i < 59; ++i)
        tall += "row " + std::to_string(i) + "\r\n";
    const std::string other = " exists and is not the file loaded. Replace it (Y/N)?";
    const std::string lost_rows = " has 59 rows; 22 will be saved. Replace it (Y/N)?";
    const struct {
        const char* name;
        const char* infname;  // loaded as start-up loads it
        std::function<void(test::ScriptedHost&)> keys;
        int asked;               // times the question came
        std::string question;    // its words after the name
        bool replaced;           // logo.ans now holds the picture
        const char* written = nullptr;  // a file written instead
        std::function<void()> setup = [] {};
    } cases[] = {
        {"Y replaces it", "./logo.txt", [](auto& k) { k.enter().key('Y'); }, 1, other, true},
        {"End and y replace it", "./logo.txt", [](auto& k) { k.key(KeyName::end).key('y'); }, 1, other, true},
        {"N keeps it; a blank name then saves nothing", "./logo.txt", [](auto& k) { k.enter().key('N').ctrl('y').key('Y'); }, 1,
         other, false},
        {"an extended key is no Yes; the name untouched asks again", "./logo.txt",
         [](auto& k) { k.enter().fkey(1).enter().key('y'); }, 2, other, true},
        {"N, then an edited name is saved without a question", "./logo.txt",
         [](auto& k) { k.enter().key('n').type("new").ctrl('t').enter(); }, 1, other, false, "new.ans"},
        {"a directory part with a dot", "v1.2/logo.txt", [](auto& k) { k.enter().key('Y'); }, 1, other, false,
         "v1.2/logo.ans", [] { fs::create_directory("v1.2"); test::write_file("v1.2/logo.ans", "OLD"); }},
        {"a file with another extension was loaded; the offered name is another", "./logo.txt",
         [](auto& k) { k.enter().key('n').ctrl('y').key('Y'); }, 1, other, false, nullptr,
         [] { test::write_file("logo.txt", "PLAIN\r\n"); }},
        {"a name typed over the offered one", "./logo.txt", [](auto& k) { k.type("logo").ctrl('t').enter(); }, 0, "",
         true},
        {"the whole name typed", "./logo.txt", [](auto& k) { k.type("./logo.ans").enter(); }, 0, "", true},
        {"a name without an extension loads with .ans, the file offered", "./logo", [](auto& k) { k.enter(); }, 0,
         "", true},
        {"a new file", "./new", [](auto& k) { k.enter(); }, 0, "", false, "new.ans"},
        {"the loaded file", "logo", [](auto& k) { k.enter(); }, 0, "", true},
        {"the loaded file through a link", "link.ans", [](auto& k) { k.enter(); }, 0, "", true, nullptr,
         [] { fs::create_symlink("logo.ans", "link.ans"); }},
        {"the loaded file that lost rows: only its own question", "logo.ans", [](auto& k) { k.enter().key('Y'); }, 1,
         lost_rows, true, nullptr, [&] { test::write_file("logo.ans", tall); }},
    };
    for (const auto& c : cases) {
        test::ScratchDir scratch;
        write_file("logo.ans", art);
        c.setup();
        const std::string before = read_file("logo.ans");
        infname = c.infname;
        loaded = LoadedFile{};
        {
            WatchingHost loading;  // takes the load's pause after "New file."
            loaded = getfile(infname);
        }
        test::set_row(0, "Hello", 0x1E);
        test::set_row(1, "world", 0x07);
        WatchingHost host;
        c.keys(host);
        try {
            EXPECT_EQ(save(), 1) << c.name;
        } catch (const test::ScriptExhausted&) {
            ADD_FAILURE() << c.name << ": more was asked than the keys answer";
            continue;
        }
        EXPECT_EQ(host.keys_left(), 0u) << c.name;
        int asked = 0;
        int replace_rows = 0;
        for (size_t i = 0; i < host.bottom_rows.size(); ++i) {
            const std::string& row = host.bottom_rows[i];
            if (row.find("Replace it") == std::string::npos)
                continue;
            ++replace_rows;
            const std::string shown = with_ans_extension(default_output_name(c.infname));
            if (row == padded_row(shown + c.question))
                ++asked;
            // Anything but Y goes back to the name prompt with the name in the field.
            if (i + 1 < host.bottom_rows.size() && host.bottom_rows[i + 1].rfind("Output file", 0) == 0) {
                EXPECT_EQ(field_of(host.bottom_rows[i + 1]), padded(shown)) << c.name;
            }
        }
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(replace_rows, c.asked) << c.name << ": another question came";
        EXPECT_EQ(read_file("logo.ans"), c.replaced ? ansi_image() : before) << c.name;
        if (c.written) {
            EXPECT_EQ(read_file(c.written), ansi_image()) << c.name;
        }
        EXPECT_EQ(outcome.saved, c.replaced || c.written) << c.name;
    }
}

TEST_F(SaveFile, ALoadThatLostNothingIsReplacedWithoutAQuestion)
{
    write_file("pic.ans", "short\r\n");
    infname = "pic.ans";
    std::string name = infname;
    loaded = getfile(name);
    keys.enter();
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(read_file("pic.ans"), ansi_image());
    loaded = LoadedFile{};
}

TEST_F(SaveFile, TheOutcomeNamesTheFileItsRowsAndBytes)
{
    keys.type("out").enter();
    EXPECT_EQ(save(), 1);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.path, "out.ans");
    EXPECT_EQ(outcome.rows, 2);
    EXPECT_EQ(outcome.bytes, ansi_image().size());
    keys.ctrl('y').key('Y');
    EXPECT_EQ(save(), 1);
    EXPECT_FALSE(outcome.saved);
}

TEST(ClosingLine, SaysWhatBecameOfTheWork)
{
    const struct {
        SaveOutcome outcome;
        const char* line;
    } cases[] = {
        {{true, "pic.ans", 22, 1234}, "Saved pic.ans (22 rows, 1234 bytes)"},
        {{true, "a.ans", 1, 1}, "Saved a.ans (1 row, 1 byte)"},
        {{true, "empty.ans", 0, 10}, "Saved empty.ans (0 rows, 10 bytes)"},
        {{true, "bad\x1b]0;x\a.ans", 2, 30}, "Saved bad\\x1b]0;x\\x07.ans (2 rows, 30 bytes)"},
        {{true, "caf\xc3\xa9.ans", 2, 30}, "Saved caf\xc3\xa9.ans (2 rows, 30 bytes)"},
        {{false, "", 0, 0}, "Not saved"},
        {{true, "pic\xe2\x80\xaesna.txt", 2, 30}, "Saved pic\\xe2\\x80\\xaesna.txt (2 rows, 30 bytes)"},
        {{true, "pic.ans", 2, 30, {{"pic.ans", "pic.ans.tapestrium-copy", false}}},
         "Saved pic.ans (2 rows, 30 bytes)\npic.ans may be incomplete: its old bytes are in pic.ans.tapestrium-copy"},
        {{false, "", 0, 0, {{"a.ans", "/tmp/a.ans.12.tapestrium-copy", true}}},
         "Not saved\n/tmp/a.ans.12.tapestrium-copy (the old bytes of a.ans) was left"},
        {{false, "", 0, 0, {{"a\x1b.ans", "a\x1b.ans.tapestrium-copy", false}}},
         "Not saved\na\\x1b.ans may be incomplete: its old bytes are in a\\x1b.ans.tapestrium-copy"},
    };
    // On a UTF-8 terminal, whatever the locale the tests run in.
    const bool was_utf8 = terminal_utf8();
    set_terminal_utf8(true);
    for (const auto& c : cases)
        EXPECT_EQ(closing_line(c.outcome), c.line);
    // A terminal that does not read UTF-8 gets the name's high bytes escaped.
    set_terminal_utf8(false);
    EXPECT_EQ(closing_line({true, "caf\xc3\xa9.ans", 2, 30}), "Saved caf\\xc3\\xa9.ans (2 rows, 30 bytes)");
    set_terminal_utf8(was_utf8);
}

}  // namespace
}  // namespace tap
