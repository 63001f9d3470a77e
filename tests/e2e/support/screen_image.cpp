/*
 * Builds one string per row, its number and text followed by runs of equal colours, then a last
 * line for the cursor, reading everything through Session's public getters.
 */
#include "tests/e2e/support/screen_image.h"

namespace tap::e2e {

std::vector<std::string> screen_image(const Session& s, int rows, bool seen_only)
{
    std::vector<std::string> out;
    for (int row = 1; row <= rows; ++row) {
        std::string line = std::to_string(row) + " |" + s.row_text(row) + "|";
        auto colours = [&](int col) {
            if (seen_only && s.glyph(row, col) == " ") return "-/" + std::to_string(s.bg(row, col));
            return std::to_string(s.fg(row, col)) + "/" + std::to_string(s.bg(row, col)) + (s.blink(row, col) ? "*" : "");
        };
        int start = 1;
        // The loop runs one column past the edge to close the last run; a row in default colours
        // throughout gives "1-80 7/0".
        for (int col = 2; col <= s.cols() + 1; ++col) {
            if (col <= s.cols() && colours(col) == colours(start)) continue;
            line += " " + std::to_string(start) + "-" + std::to_string(col - 1) + " " + colours(start);
            start = col;
        }
        out.push_back(line);
    }
    const Cursor at = s.cursor();
    out.push_back("cursor " + std::to_string(at.row) + "," + std::to_string(at.col) +
                  (s.cursor_visible() ? "" : " hidden"));
    return out;
}

}  // namespace tap::e2e
