#include "ansifile/pngimage.h"

#include <ansilove.h>
#include <sys/mman.h>

#include <memory>

#include "ansifile/filename.h"

namespace tap {

namespace {

// libansilove's context for one drawing of bytes we own: they are lent to
// it, never mapped, so it is given back MAP_FAILED (nothing to unmap) before
// it frees what it made.
class Drawing {
public:
    explicit Drawing(std::string& bytes)
    {
        init_ok_ = ansilove_init(&ctx_, &options_) == 0;
        ctx_.buffer = reinterpret_cast<std::uint8_t*>(bytes.data());
        ctx_.length = bytes.size();
    }
    ~Drawing()
    {
        ctx_.buffer = static_cast<std::uint8_t*>(MAP_FAILED);
        ctx_.maplen = 0;
        ansilove_clean(&ctx_);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    PngImage draw(bool ice, int columns)
    {
        if (!init_ok_)
            return {{}, "libansilove did not start"};
        options_.font = ANSILOVE_FONT_CP437;
        options_.bits = 8;
        options_.icecolors = ice;
        options_.columns = static_cast<std::int16_t>(columns);
        if (ansilove_ansi(&ctx_, &options_) != 0 || ctx_.png.buffer == nullptr || ctx_.png.length <= 0)
            return {{}, error()};
        return {std::string(reinterpret_cast<const char*>(ctx_.png.buffer), static_cast<size_t>(ctx_.png.length)), {}};
    }

private:
    std::string error()
    {
        const char* why = ansilove_error(&ctx_);
        return why != nullptr && *why != '\0' ? why : "libansilove could not draw it";
    }

    ansilove_ctx ctx_{};
    ansilove_options options_{};
    bool init_ok_ = false;
};

}  // namespace

PngImage png_image(const Canvas& c)
{
    std::string saved = canvas_image(c);
    Drawing drawing(saved);
    return drawing.draw(c.ice(), c.width);
}

std::string png_name(const std::string& name)
{
    const size_t ext = extension_start(name);
    return (ext == std::string::npos ? name : name.substr(0, ext)) + ".png";
}

}  // namespace tap
