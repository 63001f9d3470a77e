// The file steps under the save: who may replace what, which links are
// followed, and files with several names that keep them all.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "saving/safewrite.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/file_size_limit.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::files_in;
using test::read_file;
using test::write_file;

constexpr uid_t nobody = 65534;
constexpr uid_t someone = 12345;  // a user who is neither root nor nobody
constexpr const char* kNew = "\x1b[1;37;40mnew picture\r\n";

struct stat stat_of(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

void own(const fs::path& path, uid_t uid, mode_t mode)
{
    ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path;
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
    }
}

// write_file_safely as the user nobody (no other groups), in a child.
WriteResult as_nobody(const fs::path& path, std::string_view bytes)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0
            || setresuid(nobody, nobody, nobody) != 0)
            _exit(100);
        _exit(static_cast<int>(write_file_safely(path.string(), bytes)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 4) << "the child as nobody failed: " << status;
    return static_cast<WriteResult>(WEXITSTATUS(status));
}

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to set up files of other users";
        fs::permissions(dir.path(), fs::perms(0777));
    }
    test::ScratchDir dir;
};

// Replacing is allowed exactly when opening the file for writing is: the
// user's own read-only or unreadable file and another user's private file
// stay as they were, with nothing left beside them; a file another user
// lets everyone write is written, and stays that user's.
TEST_F(SafeWrite, AnUnprivilegedUserReplacesOnlyWhatMayBeOpenedForWriting)
{
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
        WriteResult result;
    } cases[] = {
        {"own 0644", nobody, 0644, WriteResult::written},
        {"own 0444", nobody, 0444, WriteResult::cant_create},
        {"own 0000", nobody, 0000, WriteResult::cant_create},
        {"another's 0600", someone, 0600, WriteResult::cant_create},
        {"another's 0644", someone, 0644, WriteResult::cant_create},
        {"another's 0666", someone, 0666, WriteResult::written},
        {"own 0200, write only", nobody, 0200, WriteResult::written},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        fs::permissions(scratch.path(), fs::perms(0777));
        const fs::path pic = scratch.path() / "pic.ans";
        write_file(pic, "OLD");
        own(pic, c.owner, c.mode);
        const ino_t inode = stat_of(pic).st_ino;
        EXPECT_EQ(as_nobody(pic, kNew), c.result);
        EXPECT_EQ(read_file(pic), c.result == WriteResult::written ? kNew : "OLD");
        const struct stat after = stat_of(pic);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        if (c.result != WriteResult::written) {
            EXPECT_EQ(after.st_ino, inode);
        }
        EXPECT_EQ(files_in(scratch.path()), std::vector<std::string>{"pic.ans"});
    }
}

TEST_F(SafeWrite, RootKeepsRootsRights)
{
    write_file("pic.ans", "OLD");
    own("pic.ans", someone, 0444);
    EXPECT_EQ(write_file_safely("pic.ans", kNew), WriteResult::written);
    EXPECT_EQ(read_file("pic.ans"), kNew);
    EXPECT_EQ(stat_of("pic.ans").st_uid, someone);
    EXPECT_EQ(stat_of("pic.ans").st_mode & 07777, 0444u);
}

// A file the user may write in a directory the user may not: written in
// place, its copy kept meanwhile in the temporary directory and gone after.
TEST_F(SafeWrite, AWritableFileInADirectoryThatRefusesNewFilesIsWrittenInPlace)
{
    fs::create_directory("closed");
    fs::create_directory("tmp");
    own("tmp", nobody, 0700);
    write_file("closed/pic.ans", "OLD");
    own("closed/pic.ans", nobody, 0644);
    own("closed", someone, 0755);
    const std::string tmp = (dir.path() / "tmp").string();
    setenv("TMPDIR", tmp.c_str(), 1);
    EXPECT_EQ(as_nobody(dir.path() / "closed/pic.ans", kNew), WriteResult::written);
    unsetenv("TMPDIR");
    EXPECT_EQ(read_file("closed/pic.ans"), kNew);
    EXPECT_EQ(files_in("closed"), std::vector<std::string>{"pic.ans"});
    EXPECT_TRUE(files_in("tmp").empty());
}

#ifdef TAP_TEST_HOOKS
// The same when the old bytes cannot be put back either (the test build
// fails every write right after its truncate): the copy stays in the
// temporary directory, named after the file and its inode.
TEST_F(SafeWrite, ACopyInTheTemporaryDirectoryIsKeptUnderTheFilesNameAndInode)
{
    fs::create_directory("closed");
    fs::create_directory("tmp");
    own("tmp", nobody, 0700);
    write_file("closed/pic.ans", "OLD");
    own("closed/pic.ans", nobody, 0644);
    own("closed", someone, 0755);
    const std::string tmp = (dir.path() / "tmp").string();
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE", "1", 1);
    EXPECT_EQ(as_nobody(dir.path() / "closed/pic.ans", kNew), WriteResult::cant_restore);
    unsetenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE");
    unsetenv("TMPDIR");
    const std::string copy = "pic.ans." + std::to_string(stat_of("closed/pic.ans").st_ino) + ".tapestrium-copy";
    EXPECT_EQ(files_in("tmp"), std::vector<std::string>{copy});
    EXPECT_EQ(read_file(fs::path("tmp") / copy), "OLD");
    EXPECT_EQ(stat_of(fs::path("tmp") / copy).st_uid, nobody);
    EXPECT_EQ(files_in("closed"), std::vector<std::string>{"pic.ans"});
}
#endif

// Every name of a file with several shows the new picture; the file is the
// same one, with its owner, and nothing is left beside it.
TEST_F(SafeWrite, AFileWithSeveralNamesKeepsThemAll)
{
    write_file("pic.ans", "OLD");
    fs::create_directory("elsewhere");
    fs::create_hard_link("pic.ans", "elsewhere/same.ans");
    own("pic.ans", nobody, 0640);
    const ino_t inode = stat_of("pic.ans").st_ino;
    for (const bool by_nobody : {false, true}) {
        SCOPED_TRACE(by_nobody ? "as nobody" : "as root");
        const std::string bytes = std::string(kNew) + (by_nobody ? "by nobody" : "by root");
        EXPECT_EQ(by_nobody ? as_nobody(dir.path() / "pic.ans", bytes) : write_file_safely("pic.ans", bytes),
                  WriteResult::written);
        EXPECT_EQ(read_file("pic.ans"), bytes);
        EXPECT_EQ(read_file("elsewhere/same.ans"), bytes);
        EXPECT_EQ(stat_of("pic.ans").st_ino, inode);
        EXPECT_EQ(stat_of("pic.ans").st_nlink, 2u);
        EXPECT_EQ(stat_of("pic.ans").st_uid, nobody);
        EXPECT_EQ(stat_of("pic.ans").st_mode & 07777, 0640u);
        EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"elsewhere", "pic.ans"}));
    }
}

// Writing in place fails part way: the old bytes come back from the copy,
// under every name, and the copy goes.
TEST_F(SafeWrite, AFileWithSeveralNamesIsWholeAfterAFailedWrite)
{
    write_file("pic.ans", "OLD CONTENT");
    fs::create_hard_link("pic.ans", "same.ans");
    const std::string bytes(100, 'x');
    {
        test::FileSizeLimit limit(16);
        EXPECT_EQ(write_file_safely("pic.ans", bytes), WriteResult::cant_write);
    }
    EXPECT_EQ(read_file("pic.ans"), "OLD CONTENT");
    EXPECT_EQ(read_file("same.ans"), "OLD CONTENT");
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"pic.ans", "same.ans"}));
    EXPECT_EQ(write_file_safely("pic.ans", bytes), WriteResult::written);
    EXPECT_EQ(read_file("same.ans"), bytes);
}

// A file with several names, written in place by any user: the copy of the
// old bytes is there only while the write is under way, and a copy an
// earlier save left stays as it was whatever becomes of this one.
class InPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_file("pic.ans", "OLD CONTENT");
        fs::create_hard_link("pic.ans", "same.ans");
    }
    test::ScratchDir dir;
};

TEST_F(InPlace, TheCopyGoesOnceTheNewBytesAreThereAndAnOlderCopyStays)
{
    write_file("pic.ans.tapestrium-copy", "AN EARLIER SAVE'S COPY");
    EXPECT_EQ(write_file_safely("pic.ans", kNew), WriteResult::written);
    EXPECT_EQ(kept_copy(), "");
    EXPECT_EQ(read_file("same.ans"), kNew);
    EXPECT_EQ(read_file("pic.ans.tapestrium-copy"), "AN EARLIER SAVE'S COPY");
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"pic.ans", "pic.ans.tapestrium-copy", "same.ans"}));
}

TEST_F(InPlace, AFailedWriteThatPutTheOldBytesBackLeavesNoCopy)
{
    {
        test::FileSizeLimit limit(16);
        EXPECT_EQ(write_file_safely("pic.ans", std::string(100, 'x')), WriteResult::cant_write);
    }
    EXPECT_EQ(kept_copy(), "");
    EXPECT_EQ(read_file("same.ans"), "OLD CONTENT");
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"pic.ans", "same.ans"}));
}

// A file of several names whose name is as long as a file name may be
// nearly: its copy still has a name, so it is written in place.
TEST(InPlaceLongName, IsWrittenAndLeavesNoCopy)
{
    test::ScratchDir dir;
    const std::string name = std::string(246, 'a') + ".ans";
    write_file(name, "OLD CONTENT");
    fs::create_hard_link(name, "same.ans");
    EXPECT_EQ(write_file_safely(name, kNew), WriteResult::written);
    EXPECT_EQ(read_file("same.ans"), kNew);
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{name, "same.ans"}));
}

#ifdef TAP_TEST_HOOKS
// Writing in place fails and so does putting the old bytes back (the test
// build fails every write right after its truncate): the copy stays, under
// the first free name, holding the old bytes, and kept_copy names it; a
// later save that goes well leaves it alone.
TEST_F(InPlace, WhenTheOldBytesCannotBePutBackTheirCopyIsKeptAndNamed)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "an older copy beside it" : "no older copy");
        test::ScratchDir scratch;
        SetUp();
        if (older)
            write_file("pic.ans.tapestrium-copy", "OLDER");
        const std::string copy = older ? "pic.ans.tapestrium-copy.1" : "pic.ans.tapestrium-copy";
        setenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE", "1", 1);
        EXPECT_EQ(write_file_safely("pic.ans", kNew), WriteResult::cant_restore);
        unsetenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE");
        EXPECT_EQ(kept_copy(), copy);
        EXPECT_EQ(read_file(copy), "OLD CONTENT");
        EXPECT_EQ(write_file_safely("pic.ans", "AGAIN"), WriteResult::written);
        EXPECT_EQ(kept_copy(), "");
        EXPECT_EQ(read_file("same.ans"), "AGAIN");
        EXPECT_EQ(read_file(copy), "OLD CONTENT");
        if (older) {
            EXPECT_EQ(read_file("pic.ans.tapestrium-copy"), "OLDER");
        }
    }
}
#endif

// Written in place only behind a copy of the old bytes: a file with several
// names that the user may write but not read, or whose copy has nowhere to
// go, is left as it was.
TEST_F(SafeWrite, AFileWrittenInPlaceIsNotTouchedWithoutACopy)
{
    const struct {
        const char* what;
        mode_t mode;
        bool tmp_open;
    } cases[] = {
        {"write-only to the user", 0200, true},
        {"no directory takes the copy", 0600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        fs::permissions(scratch.path(), fs::perms(0777));
        fs::create_directory("closed");
        write_file("closed/pic.ans", "OLD");
        fs::create_hard_link("closed/pic.ans", "closed/same.ans");
        own("closed/pic.ans", nobody, c.mode);
        own("closed", someone, 0755);
        fs::create_directory("tmp");
        own("tmp", c.tmp_open ? nobody : someone, 0755);
        const std::string tmp = (scratch.path() / "tmp").string();
        setenv("TMPDIR", tmp.c_str(), 1);
        EXPECT_NE(as_nobody(scratch.path() / "closed/pic.ans", kNew), WriteResult::written);
        unsetenv("TMPDIR");
        EXPECT_EQ(read_file("closed/same.ans"), "OLD");
        EXPECT_EQ(files_in("closed"), (std::vector<std::string>{"pic.ans", "same.ans"}));
        EXPECT_TRUE(files_in("tmp").empty());
    }
}

// In a directory that is sticky and writable by all (as /tmp), a link is
// followed only when it is the user's own or the directory owner's, for
// root too, as the kernel's rule for such links has it. Elsewhere links are
// followed.
TEST_F(SafeWrite, LinksInSharedStickyDirectoriesAreFollowedOnlyWhenTheUsersOrTheOwners)
{
    const struct {
        const char* what;
        mode_t dir_mode;
        uid_t dir_owner;
        uid_t link_owner;
        bool followed;
    } cases[] = {
        {"sticky shared, the user's own link", 01777, someone, 0, true},
        {"sticky shared, the directory owner's link", 01777, someone, someone, true},
        {"sticky shared, a third user's link", 01777, someone, nobody, false},
        {"sticky but not writable by all", 01775, someone, nobody, true},
        {"writable by all but not sticky", 0777, someone, nobody, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        write_file("target.ans", "OLD");
        fs::create_directory("shared");
        fs::create_symlink("../target.ans", "shared/link.ans");
        own("shared/link.ans", c.link_owner, 0);
        own("shared", c.dir_owner, c.dir_mode);
        EXPECT_EQ(write_file_safely("shared/link.ans", kNew),
                  c.followed ? WriteResult::written : WriteResult::cant_create);
        EXPECT_EQ(read_file("target.ans"), c.followed ? kNew : "OLD");
        EXPECT_TRUE(fs::is_symlink("shared/link.ans"));
        EXPECT_EQ(files_in("shared"), std::vector<std::string>{"link.ans"});
        EXPECT_EQ(files_in(scratch.path()), (std::vector<std::string>{"shared", "target.ans"}));
    }
}

// The same rule for a link on the way to the file: a third user's link to a
// directory, planted in a shared sticky directory, is not followed; the
// user's own is, and so is a chain of links that ends in the file.
TEST_F(SafeWrite, LinksOnTheWayToTheFileFollowTheSameRule)
{
    const struct {
        const char* what;
        uid_t link_owner;
        const char* path;
        bool followed;
    } cases[] = {
        {"a third user's link to a directory", nobody, "shared/art/target.ans", false},
        {"the user's own link to a directory", 0, "shared/art/target.ans", true},
        {"the user's own link through a third user's", nobody, "shared/chain.ans", false},
        {"a link to a directory's link back", 0, "shared/art/../real/target.ans", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        fs::create_directory("real");
        write_file("real/target.ans", "OLD");
        fs::create_directory("shared");
        fs::create_symlink("../real", "shared/art");
        own("shared/art", c.link_owner, 0);
        fs::create_symlink("art/target.ans", "shared/chain.ans");
        own("shared", someone, 01777);
        EXPECT_EQ(write_file_safely(c.path, kNew), c.followed ? WriteResult::written : WriteResult::cant_create);
        EXPECT_EQ(read_file("real/target.ans"), c.followed ? kNew : "OLD");
        EXPECT_EQ(files_in("real"), std::vector<std::string>{"target.ans"});
    }
}

TEST_F(SafeWrite, AGivenNameThatEndsInASlashIsRefused)
{
    write_file("pic.ans", "OLD");
    EXPECT_EQ(write_file_safely("pic.ans/", kNew), WriteResult::cant_create);
    EXPECT_EQ(write_file_safely("new.ans/", kNew), WriteResult::cant_create);
    EXPECT_EQ(read_file("pic.ans"), "OLD");
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"});
}

}  // namespace
}  // namespace tap
