// Saving as an ordinary user, through a real terminal: a file is replaced
// only where the user may write it, a link planted in a shared directory is
// not followed, a file with several names keeps them all, and the emergency
// save finds a directory that takes it. The program runs as the user nobody.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeone = 12345;  // neither root nor nobody
constexpr const char* kSetpriv = "/usr/bin/setpriv";
// A one-row picture in bright white on black.
constexpr const char* kPicture = "\x1b[1;37;40mOLD PICTURE\r\n";

// Gives path to uid (its group too) with mode; a link keeps its mode.
void own(const fs::path& path, uid_t uid, mode_t mode) {
    ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path;
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
    }
}

struct stat stat_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The program where nobody may run it: the build tree can lie under a
// directory only its owner enters (a checkout in /root), so the tests run a
// copy in a temporary directory open to all, made once and removed at exit.
const fs::path& program_for_nobody() {
    static const TempDir dir;
    static const fs::path program = [] {
        const fs::path copy = dir.path() / fs::path(TAP_BINARY).filename();
        fs::permissions(dir.path(), fs::perms(0755));
        fs::copy_file(TAP_BINARY, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms(0755));
        return copy;
    }();
    return program;
}

class SaveRights : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root: it makes files of other users and runs the program as nobody";
        if (access(kSetpriv, X_OK) != 0) GTEST_SKIP() << kSetpriv << " (util-linux) is missing";
    }

    // The program as nobody, with no other groups, in dir, with extra
    // environment settings (NAME=value).
    Session& start_as_nobody(const fs::path& dir, const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {}) {
        std::vector<std::string> words = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                          "--clear-groups", "/usr/bin/env"};
        words.insert(words.end(), env.begin(), env.end());
        words.push_back(program_for_nobody().string());
        words.insert(words.end(), args.begin(), args.end());
        session_.emplace(Launch{kSetpriv, words, dir});
        return *session_;
    }

    // Types an X over the first cell, leaves with End and takes the default
    // name with Enter.
    static void edit_and_save(Session& s) {
        wait_editing_on_altscreen(s);
        s.type("X");
        s.wait_for([&] { return s.shows(1, 1, "X") && s.cursor() == Cursor{1, 2}; }, "the typed X");
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.key(VTERM_KEY_ENTER);
    }

    // The refusal as the user sees it: the message, a key, and the prompt
    // again with the refused name in its field; ^Y and Y then leave unsaved.
    static void refused_then_leave(Session& s, const std::string& name) {
        s.wait_for_text(25, 1, "Can't create " + name + ". Press key...");
        s.type("x");
        s.wait_for([&] { return s.shows(25, 1, "Output file [.ANS]? ") && s.shows(25, 25, name); },
                   "the name prompt again with " + name);
        s.ctrl('y');
        confirm_leave_unsaved(s);
        EXPECT_EQ(s.wait_exit(), 0);
    }

    std::optional<Session> session_;
};

// Another user's private file in a directory open to all, and the user's
// own read-only or unreadable file (the unreadable ones load as a new page,
// so the name offered is asked about first): each is refused with the name
// prompt again, and stays as it was, with nothing left beside it. Canvas
// mode does the same.
TEST_F(SaveRights, AFileTheUserMayNotWriteIsRefusedAndKept) {
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
        bool loads;  // else the name offered is asked about first, and Y is the answer
    } cases[] = {
        {"another user's 0600 file", kSomeone, 0600, false},
        {"the user's own 0444 file", kNobody, 0444, true},
        {"the user's own 000 file", kNobody, 0000, false},
    };
    for (const auto& c : cases) {
        for (const bool canvas : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (canvas ? ", canvas mode" : ", default mode"));
            TempDir dir;
            fs::permissions(dir.path(), fs::perms(0777));
            write_file(dir.path() / "pic.ans", kPicture);
            own(dir.path() / "pic.ans", c.owner, c.mode);
            const ino_t inode = stat_of(dir.path() / "pic.ans").st_ino;
            Session& s = start_as_nobody(dir.path(), canvas ? std::vector<std::string>{"--canvas", "pic.ans"}
                                                            : std::vector<std::string>{"pic.ans"});
            edit_and_save(s);
            if (!c.loads) {
                s.wait_for_text(25, 1, "pic.ans exists and is not the file loaded. Replace it (Y/N)?");
                s.type("Y");
            }
            refused_then_leave(s, "pic.ans");
            EXPECT_EQ(read_file(dir.path() / "pic.ans"), kPicture);
            const struct stat after = stat_of(dir.path() / "pic.ans");
            EXPECT_EQ(after.st_ino, inode);
            EXPECT_EQ(after.st_uid, c.owner);
            EXPECT_EQ(after.st_mode & 07777, c.mode);
            EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"pic.ans"});
        }
    }
}

// In a sticky directory writable by all (as /tmp), a link is followed only
// when it is the user's own or the directory owner's; another user's link
// is refused and the file it points to stays as it was.
TEST_F(SaveRights, ALinkInASharedStickyDirectoryIsFollowedOnlyWhenTheUsersOrTheOwners) {
    const struct {
        const char* link;
        uid_t owner;
        bool followed;
    } cases[] = {
        {"mine.ans", kNobody, true},
        {"owners.ans", 0, true},  // the directory is root's
        {"theirs.ans", kSomeone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms(01777));
        write_file(dir.path() / "real.ans", kPicture);
        own(dir.path() / "real.ans", kNobody, 0644);
        fs::create_symlink("real.ans", dir.path() / c.link);
        own(dir.path() / c.link, c.owner, 0);
        Session& s = start_as_nobody(dir.path(), {c.link});
        edit_and_save(s);
        if (c.followed) {
            EXPECT_EQ(s.wait_exit(), 0);
            EXPECT_EQ(read_file(dir.path() / "real.ans"), "\x1b[1;37;40mXLD PICTURE\r\n");
        } else {
            refused_then_leave(s, c.link);
            EXPECT_EQ(read_file(dir.path() / "real.ans"), kPicture);
        }
        EXPECT_TRUE(fs::is_symlink(dir.path() / c.link));
        std::vector<std::string> expected = {c.link, "real.ans"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files_in(dir.path()), expected);
    }
}

// A file with two names: saving under one shows the new picture under both;
// it is the same file, still the user's, with nothing left beside it.
TEST_F(SaveRights, AFileWithSeveralNamesKeepsThemAll) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));
    fs::create_directory(dir.path() / "other");
    write_file(dir.path() / "pic.ans", kPicture);
    own(dir.path() / "pic.ans", kNobody, 0640);
    fs::create_hard_link(dir.path() / "pic.ans", dir.path() / "other/same.ans");
    const ino_t inode = stat_of(dir.path() / "pic.ans").st_ino;
    Session& s = start_as_nobody(dir.path(), {"pic.ans"});
    edit_and_save(s);
    EXPECT_EQ(s.wait_exit(), 0);
    const std::string saved = "\x1b[1;37;40mXLD PICTURE\r\n";
    EXPECT_EQ(read_file(dir.path() / "pic.ans"), saved);
    EXPECT_EQ(read_file(dir.path() / "other/same.ans"), saved);
    const struct stat after = stat_of(dir.path() / "pic.ans");
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"other", "pic.ans"}));
    EXPECT_EQ(files_in(dir.path() / "other"), std::vector<std::string>{"same.ans"});
}

// The input's directory (also the working directory) refuses the emergency
// file: it goes to the home directory, or when that refuses too, to the
// temporary directory, and the message says where.
TEST_F(SaveRights, TheEmergencySaveGoesHomeThenToTheTemporaryDirectory) {
    const struct {
        const char* what;
        bool home_writable;
        const char* saved_in;  // the directory under the test's own
    } cases[] = {
        {"the home directory", true, "h"},
        {"the temporary directory", false, "t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms(0755));  // root's: nobody may not write here
        write_file(dir.path() / "pic.ans", kPicture);
        fs::permissions(dir.path() / "pic.ans", fs::perms(0644));
        for (const char* sub : {"h", "t"}) {
            fs::create_directory(dir.path() / sub);
            own(dir.path() / sub, kNobody, 0700);
        }
        if (!c.home_writable) own(dir.path() / "h", kSomeone, 0755);
        const fs::path home = dir.path() / "h";
        const fs::path tmp = dir.path() / "t";
        Session& s = start_as_nobody(dir.path(), {"pic.ans"}, {"HOME=" + home.string(), "TMPDIR=" + tmp.string()});
        wait_editing_on_altscreen(s);
        s.type("X");
        s.wait_for([&] { return s.shows(1, 1, "XLD PICTURE") && s.cursor() == Cursor{1, 2}; }, "the typed X");
        kill(s.pid(), SIGTERM);
        EXPECT_EQ(s.wait_exit(), 1);
        EXPECT_EQ(s.restore_problems(), "");
        const fs::path saved = dir.path() / c.saved_in / "tapestrium.save";
        EXPECT_NE(row_showing(s, "Received SIGTERM; workspace saved to " + saved.string()), 0) << s.dump();
        EXPECT_EQ(read_file(saved), "\x1b[1;37;40mXLD PICTURE\r\n");
        EXPECT_EQ(stat_of(saved).st_uid, kNobody);
        EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"h", "pic.ans", "t"}));
        EXPECT_EQ(read_file(dir.path() / "pic.ans"), kPicture);
    }
}

}  // namespace
}  // namespace tap::e2e
