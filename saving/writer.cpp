/*
 * Encodes the workspace and hands it to the save prompt, with thin wrappers over the encoder.
 */
#include "saving/writer.h"

#include "ansifile/encoder.h"
#include "ansifile/workspace.h"

namespace tap {

void ctrim(int i) { ctrim(workspace(), i); }

void changecolor(std::string& otfile, int attrib) { append_sgr(otfile, attrib); }

std::optional<SaveOutcome> savefile(std::string_view infname, const LoadedFile& source, bool changed)
{
    // Encoded once, before the prompt, so a retry writes the same bytes.
    const std::string otfile = ansi_image();
    return save_prompt(default_output_name(infname), otfile, saved_row_count(workspace(), saved_rows), source, changed);
}

}  // namespace tap
