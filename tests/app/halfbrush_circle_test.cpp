// The half-block brush's drawing as an ANSI art viewer draws it: a disc in
// one colour inside a ring in another, painted with pixel drags through the
// editing loop and saved, is drawn by the ansilove command pixel for pixel
// as painted (each half-cell an 8 x 8 square of the 8 x 16 font's cell).
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ansifile/canvas.h"
#include "platform/vgacolour.h"
#include "tests/app/canvas_fixture.h"
#include "tests/support/png_pixels.h"

namespace tap::test {
namespace {

namespace fs = std::filesystem;

constexpr int cols = 80, pixel_rows = 40;  // a canvas of 20 rows, two pixels a cell

// The colour painted at pixel (x, y), or -1 outside the circle.
int painted(int x, int y, int ring, int disc)
{
    const double r = std::hypot(x + 0.5 - 40, y + 0.5 - 20);
    return r < 12.5 ? disc : r < 16.5 ? ring : -1;
}

class BrushCircle : public CanvasLoop {
public:
    void SetUp() override
    {
        CanvasLoop::SetUp();
        c = blank_canvas(20);
        keys.cell_size = {8, 16};
    }
    void colour(int fg)
    {
        std::array<char, 4> hex{};
        std::snprintf(hex.data(), hex.size(), "0%X", fg);
        keys.fkey(5).type(hex.data());
    }
    // A drag along pixel row y from column x0 to x1, as pixel reports.
    void stroke(int x0, int x1, int y)
    {
        const auto at = [](int x) { return x * 8 + 4; };
        keys.mouse(MouseButton::left, MouseAction::press, at(x0), y * 8 + 4, 0, true);
        keys.mouse(MouseButton::left, MouseAction::drag, at(x1), y * 8 + 4, 0, true);
        keys.mouse(MouseButton::left, MouseAction::release, at(x1), y * 8 + 4, 0, true);
    }
    // Every run of one colour on each pixel row, a drag each, colour by colour.
    void paint(int ring, int disc)
    {
        for (const int colour_now : {disc, ring}) {
            colour(colour_now);
            for (int y = 0; y < pixel_rows; ++y)
                for (int x = 0; x < cols; ++x) {
                    if (painted(x, y, ring, disc) != colour_now)
                        continue;
                    int end = x;
                    while (end + 1 < cols && painted(end + 1, y, ring, disc) == colour_now)
                        ++end;
                    stroke(x, end, y);
                    x = end;
                }
        }
    }
};

TEST_F(BrushCircle, AnsiloveDrawsTheCircleAsPainted)
{
    struct Pair {
        const char* name;
        bool ice;
        int ring, disc;
    };
    // Without iCE a dark and a bright colour can share any cell; two bright
    // ones need iCE colours.
    const Pair pairs[] = {{"yellow ring, red disc", false, 14, 4}, {"yellow ring, light red disc, iCE", true, 14, 12}};
    const fs::path dir = fs::temp_directory_path() / ("tap_brush_circle_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        SetUp();
        if (p.ice)
            keys.alt('i');
        keys.alt('d');
        paint(p.ring, p.disc);
        run();
        const fs::path file = dir / "circle.ans";
        std::ofstream(file, std::ios::binary) << canvas_image(c);
        const Pixels drawn = ansilove_drawing(file);
        ASSERT_EQ(drawn.error, "");
        ASSERT_EQ(drawn.width, 640);
        ASSERT_GE(drawn.height, 20 * 16);
        int wrong = 0;
        for (int y = 0; y < pixel_rows; ++y)
            for (int x = 0; x < cols; ++x) {
                const int want = painted(x, y, p.ring, p.disc);
                const std::uint32_t rgb = vga_colour(want < 0 ? 0 : want);
                // The middle of the pixel's 8 x 8 square.
                const size_t at = (static_cast<size_t>(y * 8 + 4) * static_cast<size_t>(drawn.width) + static_cast<size_t>(x * 8 + 4)) * 3;
                const std::uint32_t got = drawn.rgb[at] << 16 | drawn.rgb[at + 1] << 8 | drawn.rgb[at + 2];
                if (got != rgb && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " against " << rgb;
            }
        EXPECT_EQ(wrong, 0);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tap::test
