#include "ansifile/pngimage.h"

#include <ansilove.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <memory>

#include "ansifile/filename.h"

namespace tap {

namespace {

// libansilove and the graphics libraries under it (some fifty) are loaded
// only when a picture is drawn, so that starting the editor does not pay for
// them each time.
struct Ansilove {
    decltype(&ansilove_init) init = nullptr;
    decltype(&ansilove_ansi) ansi = nullptr;
    decltype(&ansilove_error) error = nullptr;
    decltype(&ansilove_clean) clean = nullptr;
    std::string failure;  // why it could not be loaded

    static const Ansilove& get()
    {
        static const Ansilove lib = load();
        return lib;
    }

private:
    static Ansilove load()
    {
        Ansilove lib;
        void* handle = dlopen(TAP_ANSILOVE_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            lib.failure = why != nullptr ? why : "libansilove could not be loaded";
            return lib;
        }
        lib.init = reinterpret_cast<decltype(&ansilove_init)>(dlsym(handle, "ansilove_init"));
        lib.ansi = reinterpret_cast<decltype(&ansilove_ansi)>(dlsym(handle, "ansilove_ansi"));
        lib.error = reinterpret_cast<decltype(&ansilove_error)>(dlsym(handle, "ansilove_error"));
        lib.clean = reinterpret_cast<decltype(&ansilove_clean)>(dlsym(handle, "ansilove_clean"));
        if (!lib.init || !lib.ansi || !lib.error || !lib.clean) {
            lib = Ansilove{};
            lib.failure = "libansilove lacks the functions it should have";
        }
        return lib;  // the handle stays open for the run
    }
};

// libansilove's context for one drawing of bytes we own: they are lent to
// it, never mapped, so it is given back MAP_FAILED (nothing to unmap) before
// it frees what it made.
class Drawing {
public:
    explicit Drawing(std::string& bytes) : lib_(Ansilove::get())
    {
        if (!lib_.init)
            return;
        init_ok_ = lib_.init(&ctx_, &options_) == 0;
        ctx_.buffer = reinterpret_cast<std::uint8_t*>(bytes.data());
        ctx_.length = bytes.size();
    }
    ~Drawing()
    {
        if (!init_ok_)
            return;
        ctx_.buffer = static_cast<std::uint8_t*>(MAP_FAILED);
        ctx_.maplen = 0;
        lib_.clean(&ctx_);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    PngImage draw(bool ice, int columns)
    {
        if (!lib_.init)
            return {{}, lib_.failure};
        if (!init_ok_)
            return {{}, "libansilove did not start"};
        options_.font = ANSILOVE_FONT_CP437;
        options_.bits = 8;
        options_.icecolors = ice;
        options_.columns = static_cast<std::int16_t>(columns);
        if (lib_.ansi(&ctx_, &options_) != 0 || ctx_.png.buffer == nullptr || ctx_.png.length <= 0)
            return {{}, error()};
        return {std::string(reinterpret_cast<const char*>(ctx_.png.buffer), static_cast<size_t>(ctx_.png.length)), {}};
    }

private:
    std::string error()
    {
        const char* why = lib_.error(&ctx_);
        return why != nullptr && *why != '\0' ? why : "libansilove could not draw it";
    }

    const Ansilove& lib_;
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
    if (names_directory(name))
        return name;  // no hidden ".png" in it: writing there fails
    const size_t ext = extension_start(name);
    return (ext == std::string::npos ? name : name.substr(0, ext)) + ".png";
}

}  // namespace tap
