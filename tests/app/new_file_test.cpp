// A name at start-up that cannot be opened as a file, in both modes: the
// same "New file." note and pause, a blank page, and nothing known of what
// is at the name, so the save asks before the offered name replaces it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ansifile/workspace.h"
#include "app/editor.h"
#include "app/startup.h"
#include "ioedc/boxchars.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/keycodes.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr const char* picture = "\x1b[1;37;40mOLD PICTURE\r\n";

// Records page row 2 when the start-up pauses.
class PauseHost : public ScriptedHost {
public:
    void sleep(int ms) override
    {
        row2_at_pause.push_back(page_row(2));
        ScriptedHost::sleep(ms);
    }
    std::vector<std::string> row2_at_pause;
};

// While alive, the file access checks are those of the user nobody when the
// tests run as root (who may read any file), so a file of mode 000 cannot
// be read; for any other user they are already that user's own.
class FilesAsNobody {
public:
    explicit FilesAsNobody(bool wanted) : active(wanted && geteuid() == 0)
    {
        if (active)
            setfsuid(nobody);
    }
    ~FilesAsNobody()
    {
        if (active)
            setfsuid(0);
    }
    FilesAsNobody(const FilesAsNobody&) = delete;
    FilesAsNobody& operator=(const FilesAsNobody&) = delete;

private:
    bool active;
};

std::string read_back(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class NewFile : public ::testing::Test {
protected:
    fs::path dir;
    fs::path home;

    void SetUp() override
    {
        home = fs::current_path();
        dir = fs::temp_directory_path() /
              ("tap_new_file_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms(0755));  // nobody may look in, not write
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(home);
        fs::remove_all(dir);
    }

    static void fresh()
    {
        clear_page();
        reset_settings();
        reset_pagebufs();
        screen.fill(0);
        colormap.fill(0);
        infname.clear();
        colorsynch = 0;
        box = &single;
    }
};

TEST_F(NewFile, BothModesSayNewFileForWhatCannotBeOpened)
{
    const struct {
        const char* what;
        std::function<void()> make;  // what is at pic.ans
        bool unreadable;
        bool opens;
    } cases[] = {
        {"missing", [] {}, false, false},
        {"unreadable", [] {
             std::ofstream("pic.ans", std::ios::binary) << picture;
             fs::permissions("pic.ans", fs::perms::none);
         }, true, false},
        {"a directory", [] { fs::create_directory("pic.ans"); }, false, false},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("pic.ans", 0644), 0); }, false, false},
        {"a readable file", [] { std::ofstream("pic.ans", std::ios::binary) << picture; }, false, true},
    };
    using Start = SaveOutcome (*)(int, char**);
    const struct {
        const char* name;
        Start start;
    } modes[] = {{"default mode", startup}, {"canvas mode", canvas_startup}};

    for (const auto& k : cases) {
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(k.what) + ", " + m.name);
            fs::remove_all("pic.ans");
            k.make();
            const bool exists = fs::exists(fs::symlink_status("pic.ans"));
            const std::string before = exists && fs::is_regular_file("pic.ans") ? read_back("pic.ans") : "";
            fresh();
            PauseHost keys;
            std::string first_row;
            std::string asked;
            keys.before_read = [&](int n) {
                if (n == 0)
                    first_row = page_row(1);
                if (page_row(25).find("(Y/N)?") != std::string::npos)
                    asked = page_row(25);
            };
            // Leave at once and take the offered name; where something else
            // is at it, say no and leave with a blank name.
            keys.key(KeyName::end).enter();
            if (exists && !k.opens)
                keys.key('n').ctrl('y');

            std::string arg0 = "tapestrium";
            std::string arg1 = "pic";
            char* argv[] = {arg0.data(), arg1.data()};
            {
                const FilesAsNobody as_nobody(k.unreadable);
                if (k.unreadable) {
                    const int fd = open("pic.ans", O_RDONLY);
                    if (fd >= 0)
                        close(fd);
                    ASSERT_LT(fd, 0) << "the file can be read: the case tests nothing";
                }
                // Saved under the offered name, except where the answer was no.
                EXPECT_EQ(m.start(2, argv).saved, !(exists && !k.opens));
            }

            EXPECT_EQ(keys.keys_left(), 0u);
            EXPECT_EQ(infname, "pic.ans");
            if (k.opens) {
                EXPECT_TRUE(keys.sleeps.empty());
                EXPECT_EQ(first_row.substr(0, 11), "OLD PICTURE");
                EXPECT_EQ(asked, "");
            } else {
                EXPECT_EQ(keys.sleeps, std::vector<int>{500});
                ASSERT_EQ(keys.row2_at_pause.size(), 1u);
                EXPECT_EQ(keys.row2_at_pause[0].substr(0, 9), "New file.");
                EXPECT_EQ(first_row, std::string(80, ' '));
                const std::string question = exists ? "pic.ans exists and is not the file loaded. Replace it (Y/N)?" : "";
                EXPECT_EQ(asked.substr(0, question.size()), question);
            }
            if (exists && fs::is_regular_file(fs::symlink_status("pic.ans"))) {
                EXPECT_EQ(read_back("pic.ans"), before);
            }
        }
    }
}

}  // namespace
}  // namespace tap::test
