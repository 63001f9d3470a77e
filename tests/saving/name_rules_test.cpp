// The default mode's name rules from the name given at start-up to the file
// saved: the loader and the save add ".ans" by one rule (the last path
// component has no extension), the name offered drops only the last
// component's extension, and a name that ends in a directory never becomes
// a hidden file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ansifile/encoder.h"
#include "ansifile/loader.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "saving/writer.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::files_in;
using test::read_file;

// Takes the name offered with Enter, answers Y to any question and a key to
// any message, and leaves with ^Y when the prompt comes back; keeps every
// row 25 it answered.
class AnsweringHost : public test::ScriptedHost {
public:
    AnsweringHost()
    {
        before_read = [this](int) {
            const std::string row = test::page_row(25);
            const std::string trimmed = row.substr(0, row.find_last_not_of(' ') + 1);
            if (row.find("(Y/N)?") != std::string::npos) {
                key('Y');
            } else if (row.find("Press key...") != std::string::npos) {
                key('x');
            } else if (row.rfind("Output file", 0) == 0) {
                offered.push_back(trimmed.substr(std::min<size_t>(24, trimmed.size())));
                if (offered.size() == 1)
                    enter();
                else
                    ctrl('y');
                return;
            } else {
                return;
            }
            answered.push_back(trimmed);
        };
    }
    std::vector<std::string> offered;   // the field each time the prompt came
    std::vector<std::string> answered;  // questions and messages, in turn
};

TEST(NameRules, FromTheNameGivenToTheFileSaved)
{
    const std::string exists = " exists and is not the file loaded. Replace it (Y/N)?";
    const struct {
        const char* given;
        std::vector<const char*> files;  // made first, each holding its own path
        const char* opened;              // the name the loader opened
        const char* loads;               // the file whose bytes the page shows; "" for "New file."
        const char* offered;
        const char* saved;               // the file Enter saves; "" when refused
        std::vector<std::string> answered;  // questions and messages on the way
    } cases[] = {
        {"pic", {"pic", "pic.ans"}, "pic.ans", "pic.ans", "pic", "pic.ans", {}},
        {"pic.ans", {"pic.ans"}, "pic.ans", "pic.ans", "pic", "pic.ans", {}},
        {"./art/pic", {"art/pic", "art/pic.ans"}, "./art/pic.ans", "art/pic.ans", "./art/pic", "./art/pic.ans", {}},
        {"v1.2/x", {"v1.2/x", "v1.2/x.ans"}, "v1.2/x.ans", "v1.2/x.ans", "v1.2/x", "v1.2/x.ans", {}},
        {"v1.2/x.txt", {"v1.2/x.txt"}, "v1.2/x.txt", "v1.2/x.txt", "v1.2/x", "v1.2/x.ans", {}},
        {".hidden", {".hidden", ".hidden.ans"}, ".hidden.ans", ".hidden.ans", ".hidden", ".hidden.ans", {}},
        {"dir/.hidden.ans", {"dir/.hidden.ans"}, "dir/.hidden.ans", "dir/.hidden.ans", "dir/.hidden",
         "dir/.hidden.ans", {}},
        {"..ans", {"..ans", "..ans.ans"}, "..ans.ans", "..ans.ans", "..ans", "..ans.ans", {}},
        {"a.b.c", {"a.b.c"}, "a.b.c", "a.b.c", "a.b", "a.b", {}},
        {"pic.", {"pic."}, "pic.", "pic.", "pic", "pic.ans", {}},
        {"pic", {}, "pic.ans", "", "pic", "pic.ans", {}},
        // Names of directories: never "..ans", "sub/.ans", ...; the save refuses.
        {".", {}, ".", "", ".", "", {"." + exists, "Can't create .. Press key..."}},
        {"..", {}, "..", "", "..", "", {".." + exists, "Can't create ... Press key..."}},
        {"sub/", {}, "sub/", "", "sub/", "", {"sub/" + exists, "Can't create sub/. Press key..."}},
        {"sub.d/", {}, "sub.d/", "", "sub.d/", "", {"sub.d/" + exists, "Can't create sub.d/. Press key..."}},
        {"sub/..", {}, "sub/..", "", "sub/..", "", {"sub/.." + exists, "Can't create sub/... Press key..."}},
        {"nodir/", {}, "nodir/", "", "nodir/", "", {"Can't create nodir/. Press key..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        test::ScratchDir dir;
        for (const char* d : {"art", "v1.2", "dir", "sub", "sub.d"})
            fs::create_directory(d);
        for (const char* f : c.files)
            test::write_file(f, std::string(f) + "\r\n");
        const std::vector<std::string> before = files_in(dir.path());
        const std::vector<std::string> in_sub = files_in("sub");

        test::start_loading();
        reset_settings();
        infname = c.given;
        AnsweringHost host;
        const LoadedFile loaded = getfile(infname);
        EXPECT_EQ(infname, c.opened);
        const std::string loads(c.loads);
        if (loads.empty())
            EXPECT_EQ(screen[0], '\0') << "a file was loaded";
        else
            EXPECT_EQ(test::row_text(0, 0, static_cast<int>(loads.size()) + 1), loads + ' ');
        const std::string image = ansi_image();
        const SaveOutcome outcome = savefile(infname, loaded, false).value();  // as loaded: ^Y leaves without a question

        ASSERT_FALSE(host.offered.empty());
        EXPECT_EQ(host.offered.front(), c.offered);
        EXPECT_EQ(host.answered, c.answered);
        EXPECT_EQ(outcome.saved, *c.saved != '\0');
        if (*c.saved != '\0') {
            EXPECT_EQ(outcome.path, c.saved);
            EXPECT_EQ(read_file(c.saved), image);
        } else {
            EXPECT_EQ(files_in(dir.path()), before);
            EXPECT_EQ(files_in("sub"), in_sub);
        }
    }
}

}  // namespace
}  // namespace tap
