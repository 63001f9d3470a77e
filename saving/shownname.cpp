/*
 * Escapes a name in alternating runs, ASCII through printable_name and high bytes copied
 * unchanged, then shortens it from the end until it fits.
 */
#include "saving/shownname.h"

#include "platform/printable.h"

namespace tap {

std::string shown_name(std::string_view name, size_t columns)
{
    const auto shown = [](std::string_view text) {
        std::string out;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = at;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
                ++end;
            out += printable_name(text.substr(at, end - at));
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
                out.push_back(text[end++]);
            at = end;
        }
        return out;
    };
    std::string out = shown(name);
    if (out.size() <= columns)
        return out;
    // Bytes come off the raw name, not the escaped text, so no escape is split: "picture1" in 6
    // columns gives "pic...".
    for (size_t keep = name.size(); keep > 0; --keep) {
        out = shown(name.substr(0, keep - 1)) + "...";
        if (out.size() <= columns)
            return out;
    }
    return "...";
}

}  // namespace tap
