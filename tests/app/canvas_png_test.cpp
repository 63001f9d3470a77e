// Alt-W: the canvas as it is now, as a PNG beside its file, and the status
// line saying where it went or why it did not, until the next command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ansifile/pngimage.h"
#include "ansifile/workspace.h"
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

namespace fs = std::filesystem;

class CanvasPng : public CanvasLoop {
protected:
    fs::path dir = fs::temp_directory_path()
                   / ("tap_canvas_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::string note;  // the status line's note while the key after Alt-W is awaited
    std::string after; // the same place once that key was read

    void SetUp() override
    {
        CanvasLoop::SetUp();
        fs::remove_all(dir);
        fs::create_directories(dir / "a-rather-long-directory-name");
        keys.before_read = [&](int n) {
            if (n == 1)  // the Down after Alt-W
                note = page_text(43, 24, 24);
            if (n == 2)  // the End after it
                after = page_text(43, 24, 24);
        };
    }
    void TearDown() override
    {
        infname.clear();
        fs::remove_all(dir);
        CanvasLoop::TearDown();
    }
    void alt_w_then_down()
    {
        keys.alt('w').key(KeyName::down);
        run();
    }
    static std::string bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(CanvasPng, WritesBesideTheFileAndSaysWhere)
{
    infname = (dir / "art.ans").string();
    const std::string want = png_image(c).png;
    alt_w_then_down();
    EXPECT_EQ(bytes(dir / "art.png"), want);
    const std::string said = "Wrote " + (dir / "art.png").string();
    // A long name keeps its end.
    ASSERT_GT(said.size(), 24u);
    EXPECT_EQ(note, "Wrote ..." + said.substr(said.size() - 15));
    EXPECT_EQ(after.substr(0, 5), "of 60");  // the next command brings the height back
}

TEST_F(CanvasPng, SaysWhenThereIsNoName)
{
    infname.clear();
    alt_w_then_down();
    EXPECT_EQ(note, "No PNG: no file name    ");
}

TEST_F(CanvasPng, SaysWhenItCannotCreateThePng)
{
    fs::create_directory(dir / "taken.png");
    infname = (dir / "taken.ans").string();
    alt_w_then_down();
    EXPECT_EQ(note, "Can't create ...aken.png");
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
}

}  // namespace
}  // namespace tap::test
