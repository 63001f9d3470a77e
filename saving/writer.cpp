#include "saving/writer.h"

#include "ansifile/encoder.h"
#include "ansifile/workspace.h"

namespace tap {

std::string otfile;
SaveOutcome saveoutcome;

void ctrim(int i) { ctrim(workspace(), i); }

void changecolor(int attrib) { append_sgr(otfile, attrib); }

int savefile(bool changed)
{
    otfile = ansi_image();
    const std::optional<SaveOutcome> outcome =
        save_prompt(default_output_name(infname), otfile, saved_row_count(workspace(), saved_rows), loadedfile, changed);
    if (!outcome)
        return back_to_editing;
    saveoutcome = *outcome;
    return 1;
}

}  // namespace tap
