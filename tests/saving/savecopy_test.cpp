// The copy a save written in place keeps of the old bytes: its names, where
// it goes, that it never takes the place of an older copy or follows a
// link, and how the next start-up finds the one an interrupted save left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "saving/savecopy.h"
#include "tests/ansifile/ansifile_fixture.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::files_in;
using test::read_file;
using test::write_file;

constexpr const char* kOld = "\x1b[1;37;40mOLD PICTURE\r\n";

ino_t inode_of(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

// Every name in dir with its bytes (a link: "-> " and where it leads; a
// directory: "/").
std::map<std::string, std::string> contents(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    for (const auto& name : files_in(dir)) {
        const fs::path p = dir / name;
        if (fs::is_symlink(p))
            out[name] = "-> " + fs::read_symlink(p).string();
        else if (fs::is_directory(p))
            out[name] = "/";
        else
            out[name] = read_file(p);
    }
    return out;
}

// Sets a file's modification time, seconds after an arbitrary start.
void touch_at(const fs::path& path, int seconds)
{
    const struct timespec times[2] = {{1700000000 + seconds, 0}, {1700000000 + seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// In a scratch directory with its own temporary directory, tmp/.
class SaveCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory("tmp");
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr)
            saved_tmpdir = old;
        setenv("TMPDIR", tmp().c_str(), 1);
    }
    void TearDown() override
    {
        if (saved_tmpdir)
            setenv("TMPDIR", saved_tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string tmp() const { return (dir.path() / "tmp").string(); }

    test::ScratchDir dir;
    std::optional<std::string> saved_tmpdir;
};

TEST_F(SaveCopy, NamesDerivedFromTheFiles)
{
    EXPECT_EQ(copy_name("pic.ans", 0), "pic.ans.tapestrium-copy");
    EXPECT_EQ(copy_name("pic.ans", 1), "pic.ans.tapestrium-copy.1");
    EXPECT_EQ(copy_name("../art/pic.ans", 12), "../art/pic.ans.tapestrium-copy.12");
    EXPECT_EQ(temporary_copy_name("../art/pic.ans", 1234, 0), tmp() + "/pic.ans.1234.tapestrium-copy");
    EXPECT_EQ(temporary_copy_name("pic.ans", 1234, 3), tmp() + "/pic.ans.1234.tapestrium-copy.3");
}

// A name that leaves no room for the suffix (a file name holds NAME_MAX
// bytes) gives up its last bytes to it, never half a UTF-8 character; the
// copy is made under that name, and the next start-up finds it there.
TEST_F(SaveCopy, ALongNameIsCutShortToMakeRoomForTheSuffix)
{
    const std::string file = std::string(246, 'a') + ".ans";  // 250 bytes
    EXPECT_EQ(copy_name(file, 0), file.substr(0, NAME_MAX - 16) + ".tapestrium-copy");
    EXPECT_EQ(copy_name(file, 12), file.substr(0, NAME_MAX - 19) + ".tapestrium-copy.12");
    EXPECT_EQ(copy_name("art/" + file, 0), "art/" + file.substr(0, NAME_MAX - 16) + ".tapestrium-copy");
    EXPECT_EQ(temporary_copy_name("art/" + file, 1234, 0),
              tmp() + "/" + file.substr(0, NAME_MAX - 21) + ".1234.tapestrium-copy");
    std::string accented;
    for (int i = 0; i < 125; ++i)
        accented += "\xc3\xa9";  // é, 250 bytes
    EXPECT_EQ(copy_name(accented, 0), accented.substr(0, 238) + ".tapestrium-copy");  // 119 of them
    EXPECT_EQ(copy_name("pic.ans", 0), "pic.ans.tapestrium-copy");  // a short name is whole

    write_file(file, "NEW, PART WRITTEN");
    const std::string copy = keep_copy(file, inode_of(file), kOld);
    EXPECT_EQ(copy, copy_name(file, 0));
    EXPECT_EQ(read_file(copy), kOld);
    EXPECT_EQ(interrupted_save_copy(file), copy);
}

// The first free name beside the file takes the copy; whatever is at a name
// already, an older copy, a link, a directory, stays as it was.
TEST_F(SaveCopy, IsKeptBesideTheFileUnderTheFirstFreeName)
{
    const struct {
        const char* what;
        std::function<void()> setup;
        const char* copy;
    } cases[] = {
        {"nothing there", [] {}, "pic.ans.tapestrium-copy"},
        {"an older copy", [] { write_file("pic.ans.tapestrium-copy", "OLDER"); }, "pic.ans.tapestrium-copy.1"},
        {"two older copies",
         [] {
             write_file("pic.ans.tapestrium-copy", "OLDER");
             write_file("pic.ans.tapestrium-copy.1", "OLDER");
         },
         "pic.ans.tapestrium-copy.2"},
        {"a link to another file", [] { fs::create_symlink("victim", "pic.ans.tapestrium-copy"); },
         "pic.ans.tapestrium-copy.1"},
        {"a dangling link", [] { fs::create_symlink("nowhere", "pic.ans.tapestrium-copy"); },
         "pic.ans.tapestrium-copy.1"},
        {"a directory", [] { fs::create_directory("pic.ans.tapestrium-copy"); }, "pic.ans.tapestrium-copy.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        write_file("pic.ans", "NEW, PART WRITTEN");
        write_file("victim", "VICTIM");
        c.setup();
        std::map<std::string, std::string> expected = contents(scratch.path());
        EXPECT_EQ(keep_copy("pic.ans", inode_of("pic.ans"), kOld), c.copy);
        EXPECT_EQ(fs::status(c.copy).permissions(), fs::perms(0600));
        expected[c.copy] = kOld;
        EXPECT_EQ(contents(scratch.path()), expected);
    }
}

// Where the file's directory refuses the copy, it goes to the temporary
// directory under the file's name and inode; where that refuses too, there
// is no copy and nothing is left anywhere.
TEST_F(SaveCopy, GoesToTheTemporaryDirectoryOnlyWhenTheFilesRefuses)
{
    EXPECT_EQ(keep_copy("gone/pic.ans", 77, kOld), tmp() + "/pic.ans.77.tapestrium-copy");
    EXPECT_EQ(read_file("tmp/pic.ans.77.tapestrium-copy"), kOld);
    EXPECT_EQ(keep_copy("gone/pic.ans", 77, kOld), tmp() + "/pic.ans.77.tapestrium-copy.1");

    setenv("TMPDIR", (dir.path() / "no-such-dir").c_str(), 1);
    EXPECT_EQ(keep_copy("gone/pic.ans", 77, kOld), "");
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"tmp"});
    EXPECT_EQ(files_in("tmp").size(), 2u);
}

// What the start-up finds for the file it opens: the copy beside the file
// (through a link: beside the file it leads to) or in the temporary
// directory under the file's inode, the newest of several; never a
// directory, nor a copy of another file.
TEST_F(SaveCopy, TheCopyOfAnInterruptedSaveIsFoundForTheFileOpened)
{
    const struct {
        const char* what;
        const char* opened;
        std::function<std::string()> setup;  // returns the copy to be found, "" for none
    } cases[] = {
        {"none", "pic.ans", [] { return ""; }},
        {"beside it", "pic.ans",
         [] {
             write_file("pic.ans.tapestrium-copy", kOld);
             return "pic.ans.tapestrium-copy";
         }},
        {"the newest of several", "pic.ans",
         [] {
             for (const char* c : {"pic.ans.tapestrium-copy", "pic.ans.tapestrium-copy.1", "pic.ans.tapestrium-copy.7"})
                 write_file(c, kOld);
             touch_at("pic.ans.tapestrium-copy", 30);
             touch_at("pic.ans.tapestrium-copy.1", 10);
             touch_at("pic.ans.tapestrium-copy.7", 20);
             return "pic.ans.tapestrium-copy";
         }},
        {"a numbered one alone", "pic.ans",
         [] {
             write_file("pic.ans.tapestrium-copy.4", kOld);
             return "pic.ans.tapestrium-copy.4";
         }},
        {"a directory of that name is none", "pic.ans",
         [] {
             fs::create_directory("pic.ans.tapestrium-copy");
             return "";
         }},
        {"a link of that name is none", "pic.ans",
         [] {
             fs::create_symlink("pic.ans", "pic.ans.tapestrium-copy");
             return "";
         }},
        {"another file's copy is none", "pic.ans",
         [] {
             write_file("other.ans.tapestrium-copy", kOld);
             return "";
         }},
        {"opened through a link", "link.ans",
         [] {
             fs::create_directory("real");
             fs::rename("pic.ans", "real/pic.ans");
             fs::create_symlink("real/pic.ans", "link.ans");
             write_file("real/pic.ans.tapestrium-copy", kOld);
             return "real/pic.ans.tapestrium-copy";
         }},
        {"in a directory of its own", "sub/pic.ans",
         [] {
             fs::create_directory("sub");
             fs::rename("pic.ans", "sub/pic.ans");
             write_file("sub/pic.ans.tapestrium-copy", kOld);
             return "sub/pic.ans.tapestrium-copy";
         }},
        {"in the temporary directory", "pic.ans",
         [] {
             const std::string copy = temporary_copy_name("pic.ans", inode_of("pic.ans"), 0);
             write_file(copy, kOld);
             return copy;
         }},
        {"in the temporary directory for another inode", "pic.ans",
         [] {
             write_file(temporary_copy_name("pic.ans", inode_of("pic.ans") + 1, 0), kOld);
             return "";
         }},
        {"the file gone, its copy beside", "missing.ans",
         [] {
             write_file("missing.ans.tapestrium-copy", kOld);
             return "missing.ans.tapestrium-copy";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : files_in(dir.path()))
            if (f != "tmp")
                fs::remove_all(dir.path() / f);
        for (const auto& f : files_in("tmp"))
            fs::remove_all(dir.path() / "tmp" / f);
        write_file("pic.ans", "NEW, PART WRITTEN");
        const std::string expected = c.setup();
        EXPECT_EQ(interrupted_save_copy(c.opened), expected);
    }
}

// Anyone may make a file in a shared temporary directory: there only the
// user's own copy counts.
TEST_F(SaveCopy, InTheTemporaryDirectoryOnlyTheUsersOwnCopyCounts)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    write_file("pic.ans", "NEW");
    const std::string copy = temporary_copy_name("pic.ans", inode_of("pic.ans"), 0);
    write_file(copy, kOld);
    ASSERT_EQ(chown(copy.c_str(), 12345, 12345), 0);
    EXPECT_EQ(interrupted_save_copy("pic.ans"), "");
    ASSERT_EQ(chown(copy.c_str(), 0, 0), 0);
    EXPECT_EQ(interrupted_save_copy("pic.ans"), copy);
}

}  // namespace
}  // namespace tap
