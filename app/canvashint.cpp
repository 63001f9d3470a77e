/*
 * Words the note on a loaded file from its row count and SAUCE flag, then fits it to the columns
 * given.
 */
#include "app/canvashint.h"

#include "ansifile/encoder.h"
#include "saving/shownname.h"

namespace tap {

std::string canvas_hint(const LoadedFile& f, std::string_view name, std::size_t columns)
{
    const bool tall = f.rows > saved_rows;
    if (!tall && !f.sauce)
        return "";
    const std::string rows = std::to_string(f.rows) + " rows";
    const std::string what = !tall   ? "a SAUCE record; --canvas keeps it"
                             : f.sauce ? rows + ", SAUCE; --canvas edits all"
                                       : rows + ", " + std::to_string(saved_rows) + " shown; --canvas edits all";
    const std::string named = shown_name(name) + ": " + what;
    // The name goes whole or not at all; the text after it may still lose its end when columns is
    // small.
    return named.size() <= columns ? named : what.substr(0, columns);
}

}  // namespace tap
