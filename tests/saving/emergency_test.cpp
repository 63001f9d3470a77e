// The emergency save: the name it picks, a new file that never replaces one,
// the writer's bytes, mode 0600, and the reason when nothing could be kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "saving/emergency.h"
#include "ansifile/encoder.h"
#include "ansifile/workspace.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/file_size_limit.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::files_in;
using test::read_file;
using test::write_file;

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

using test::FileSizeLimit;

class EmergencySaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::clear_workspace();
        test::set_row(0, "Kept through a hang-up", 0x1E);
        test::set_row(3, "second row", 0x47);
    }
    test::ScratchDir dir;
};

TEST(EmergencyName, FollowsTheInputNameThenCounts)
{
    const struct {
        const char* infname;
        int n;
        const char* name;
    } cases[] = {
        {"pic.ans", 0, "pic.ans.save"},
        {"pic.ans", 1, "pic.ans.save.1"},
        {"pic.ans", 12, "pic.ans.save.12"},
        {"", 0, "tapestrium.save"},
        {"", 2, "tapestrium.save.2"},
        {"art/old.txt", 0, "art/old.txt.save"},
        {"/tmp/x.ans", 0, "/tmp/x.ans.save"},
        {"caf\x82.ans", 0, "caf\xc3\xa9.ans.save"},  // typed in code page 437: its UTF-8 path
        {"caf\xc3\xa9.ans", 0, "caf\xc3\xa9.ans.save"},
        // A name that names a directory is no input name: never a hidden
        // "..save" or "sub/.save".
        {".", 0, "tapestrium.save"},
        {"..", 0, "tapestrium.save"},
        {"sub/", 0, "tapestrium.save"},
        {"sub/.", 1, "tapestrium.save.1"},
        {"sub/..", 0, "tapestrium.save"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emergency_name(c.infname, c.n), c.name) << c.infname << " " << c.n;
}

TEST_F(EmergencySaveTest, WritesTheWritersBytesToANewFileOfMode0600)
{
    const struct {
        const char* infname;
        mode_t umask;
        const char* name;
    } cases[] = {
        {"pic.ans", 022, "pic.ans.save"},
        {"", 022, "tapestrium.save"},
        {"open.ans", 0, "open.ans.save"},    // no group or other bits even so
        {"tight.ans", 0277, "tight.ans.save"},  // and the owner can still read it
    };
    for (const auto& c : cases) {
        const mode_t saved_mask = umask(c.umask);
        const EmergencySave result = emergency_save(c.infname);
        umask(saved_mask);
        ASSERT_TRUE(result.saved) << c.infname << ": " << result.reason;
        EXPECT_EQ(result.name, c.name);
        EXPECT_EQ(read_file(c.name), ansi_image()) << c.name;
        EXPECT_EQ(mode_of(c.name), 0600u) << c.name;
    }
    EXPECT_NE(ansi_image().find("Kept through a hang-up"), std::string::npos);
}

TEST_F(EmergencySaveTest, SavesTheWorkspaceGlobalsUnderInfname)
{
    infname = "sub/work.ans";
    fs::create_directory("sub");
    const EmergencySave result = emergency_save();
    ASSERT_TRUE(result.saved) << result.reason;
    EXPECT_EQ(result.name, "sub/work.ans.save");
    EXPECT_EQ(read_file("sub/work.ans.save"), ansi_image());
}

// An editor started on a directory's name ("tapestrium sub/") keeps the
// work in the working directory, as without a name, and makes no hidden file.
TEST_F(EmergencySaveTest, ADirectorysNameSavesAsNoName)
{
    fs::create_directory("sub");
    for (const char* infname : {"sub/", "sub/.", "."}) {
        const EmergencySave result = emergency_save(infname);
        ASSERT_TRUE(result.saved) << infname << ": " << result.reason;
        EXPECT_TRUE(result.name.starts_with("tapestrium.save")) << infname << ": " << result.name;
        EXPECT_EQ(read_file(result.name), ansi_image()) << result.name;
    }
    EXPECT_TRUE(fs::is_empty("sub"));
    for (const std::string& name : files_in("."))
        EXPECT_FALSE(name.starts_with(".")) << name;
}

// Taken names are skipped, whatever holds them: a file, a link that points
// nowhere, a link to a file, a directory. None of them is touched, whether
// the file is named once whole or created under each name in turn.
TEST_F(EmergencySaveTest, NeverWritesOverAnExistingName)
{
    const struct {
        const char* way;
        std::function<EmergencySave()> save;
    } ways[] = {
        {"emergency_save", [] { return emergency_save("pic.ans"); }},
        {"save_by_creating", [] { return save_by_creating("pic.ans", ansi_image()); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        test::ScratchDir scratch;
        write_file("pic.ans.save", "OLD 0");
        fs::create_symlink("nowhere", "pic.ans.save.1");
        write_file("victim", "VICTIM");
        fs::create_symlink("victim", "pic.ans.save.2");
        fs::create_directory("pic.ans.save.3");
        const EmergencySave result = w.save();
        ASSERT_TRUE(result.saved) << result.reason;
        EXPECT_EQ(result.name, "pic.ans.save.4");
        EXPECT_EQ(read_file("pic.ans.save.4"), ansi_image());
        EXPECT_EQ(mode_of("pic.ans.save.4"), 0600u);
        EXPECT_EQ(read_file("pic.ans.save"), "OLD 0");
        EXPECT_EQ(read_file("victim"), "VICTIM");
        EXPECT_FALSE(fs::exists("nowhere"));
        EXPECT_TRUE(fs::is_empty("pic.ans.save.3"));
        EXPECT_EQ(files_in(scratch.path()).size(), 6u);  // nothing else left behind
    }
}

TEST_F(EmergencySaveTest, CreatingEachNameInTurnSaysWhyItStopped)
{
    for (int n = 0; n <= emergency_name_tries; ++n)
        write_file(emergency_name("pic.ans", n), "taken");
    EXPECT_EQ(save_by_creating("pic.ans", "x").reason,
              "every name from pic.ans.save to pic.ans.save.1000 is taken");
    EXPECT_EQ(save_by_creating("nodir/pic.ans", "x").reason,
              "can't create nodir/pic.ans.save: No such file or directory");
}

TEST_F(EmergencySaveTest, WhenEveryNumberedNameIsTakenTheWorkingDirectoryTakesIt)
{
    fs::create_directory("d");
    for (int n = 0; n <= emergency_name_tries; ++n)
        write_file(emergency_name("d/pic.ans", n), "taken");
    const EmergencySave result = emergency_save("d/pic.ans");
    ASSERT_TRUE(result.saved) << result.reason;
    EXPECT_EQ(result.name, "tapestrium.save");
    EXPECT_EQ(read_file(emergency_name("d/pic.ans", emergency_name_tries)), "taken");
}

TEST_F(EmergencySaveTest, ADirectoryThatRefusesSendsTheWorkToTheWorkingDirectory)
{
    const EmergencySave result = emergency_save("/proc/pic.ans");
    ASSERT_TRUE(result.saved) << result.reason;
    EXPECT_EQ(result.name, "tapestrium.save");
    EXPECT_EQ(read_file("tapestrium.save"), ansi_image());
}

// When the input's directory and the working directory both refuse the
// file, the home directory takes it, then the temporary directory from
// TMPDIR, then /tmp.
TEST_F(EmergencySaveTest, ThenTheHomeDirectoryThenTheTemporaryDirectoryTakeIt)
{
    const std::string home = (dir.path() / "home").string();
    const std::string tmp = (dir.path() / "tmp").string();
    fs::create_directory(home);
    fs::create_directory(tmp);
    const struct {
        const char* what;
        const char* home;    // nullptr: not set
        const char* tmpdir;  // nullptr: not set
        std::string name;
        bool numbered;       // in /tmp, which others share: the name may have a number
    } cases[] = {
        {"the home directory", home.c_str(), tmp.c_str(), home + "/tapestrium.save", false},
        {"the home directory refuses too", "/proc", tmp.c_str(), tmp + "/tapestrium.save", false},
        {"no home directory", nullptr, tmp.c_str(), tmp + "/tapestrium.save", false},
        {"an empty one", "", tmp.c_str(), tmp + "/tapestrium.save", false},
        {"TMPDIR refuses too", "/proc", "/proc", "/tmp/tapestrium.save", true},
        {"TMPDIR is not a directory", "/proc", "/dev/null", "/tmp/tapestrium.save", true},
        {"no TMPDIR", "/proc", nullptr, "/tmp/tapestrium.save", true},
        {"an empty TMPDIR", "/proc", "", "/tmp/tapestrium.save", true},
    };
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const auto set = [](const char* var, const char* value) {
        if (value)
            setenv(var, value, 1);
        else
            unsetenv(var);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set("HOME", c.home);
        set("TMPDIR", c.tmpdir);
        fs::current_path("/proc");  // the working directory refuses
        const EmergencySave result = emergency_save("/proc/pic.ans");
        fs::current_path(dir.path());
        unsetenv("TMPDIR");
        ASSERT_TRUE(result.saved) << result.reason;
        if (c.numbered)
            EXPECT_EQ(result.name.rfind(c.name, 0), 0u) << result.name;
        else
            EXPECT_EQ(result.name, c.name);
        EXPECT_EQ(read_file(result.name), ansi_image());
        EXPECT_EQ(mode_of(result.name), 0600u);
        fs::remove(result.name);
    }
    setenv("HOME", saved_home.c_str(), 1);
}

// Every place refuses (here each write fails): the reason given is the last
// place's, and no place keeps a part of the file.
TEST_F(EmergencySaveTest, GivesTheLastReasonAndLeavesNoPartFileWhenWritingFails)
{
    ASSERT_GT(ansi_image().size(), 16u);
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string home = (dir.path() / "home").string();
    fs::create_directory(home);
    setenv("HOME", home.c_str(), 1);
    EmergencySave result;
    {
        FileSizeLimit limit(16);
        result = emergency_save("pic.ans");
    }
    setenv("HOME", saved_home.c_str(), 1);
    EXPECT_FALSE(result.saved);
    const std::string head = "can't write /tmp/tapestrium.save";
    const std::string tail = ": File too large";
    ASSERT_EQ(result.reason.rfind(head, 0), 0u) << result.reason;
    ASSERT_GE(result.reason.size(), head.size() + tail.size());
    EXPECT_EQ(result.reason.substr(result.reason.size() - tail.size()), tail);
    EXPECT_FALSE(fs::exists(result.reason.substr(12, result.reason.size() - 12 - tail.size())));
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"home"});
    EXPECT_TRUE(fs::is_empty(home));
}

// Nothing is kept when nothing would be written: no file of nothing is left
// behind by a hang-up at the input-name prompt. Painted blanks are work.
TEST_F(EmergencySaveTest, AnEmptyWorkspaceIsNotSaved)
{
    test::clear_workspace();
    test::set_row(5, "    ", 0x0F);  // blanks on black: trimmed away
    const EmergencySave empty = emergency_save("pic.ans");
    EXPECT_FALSE(empty.saved);
    EXPECT_EQ(empty.reason, "the workspace is empty");
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{});

    test::set_row(21, "  ", 0x10);  // blanks on blue, on the last row written
    const EmergencySave painted = emergency_save("pic.ans");
    ASSERT_TRUE(painted.saved) << painted.reason;
    EXPECT_EQ(read_file("pic.ans.save"), ansi_image());
}

TEST(WriteNewFile, SaysWhichStepFailed)
{
    test::ScratchDir dir;
    write_file("taken", "OLD");
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"nodir/x", "can't create nodir/x: No such file or directory"},
        {"taken", "can't create taken: File exists"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(write_new_file(c.path, "bytes", reason)) << c.path;
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(read_file("taken"), "OLD");
    std::string reason;
    EXPECT_TRUE(write_new_file("new", std::string(100000, 'x'), reason)) << reason;
    EXPECT_EQ(read_file("new"), std::string(100000, 'x'));
}

}  // namespace
}  // namespace tap
