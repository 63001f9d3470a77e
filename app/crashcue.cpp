/*
 * Wraps the host so that a chosen fault strikes at a counted key read, and can replace the last
 * words with an abort. Both take their cue from one environment variable; without a cue, or
 * without TAP_TEST_HOOKS, each hands back what it was given.
 */
#include "app/crashcue.h"

#ifdef TAP_TEST_HOOKS
#include <cstdlib>
#include <cstring>
#include <string_view>
#endif

namespace tap {

#ifdef TAP_TEST_HOOKS
namespace {

// The faults are real ones, not signals raised: the sanitizers are told to
// keep out of the way, as they would catch some of them first.
volatile int never = 0;

__attribute__((no_sanitize("address", "undefined"))) void write_through_null()
{
    // The pointer itself is volatile, so the compiler cannot assume it is null and drop the store.
    int* volatile p = nullptr;
    *p = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int run_out_of_stack(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    // A volatile read that might be nonzero keeps the compiler from treating the recursion as
    // endless.
    if (never != 0)
        return frame[0];
    // Adding frame[0] after the call stops it becoming a tail call that reuses one frame.
    return run_out_of_stack(depth + 1) + frame[0];
}

__attribute__((no_sanitize("undefined"))) void divide_by_zero()
{
    volatile int dividend = 1;
    volatile int zero = never;
    volatile int quotient = dividend / zero;
    (void)quotient;
}

void crash(std::string_view kind)
{
    if (kind == "null" || kind == "twice")
        write_through_null();
    else if (kind == "overflow")
        run_out_of_stack(0);
    else if (kind == "abort")
        std::abort();
    else if (kind == "divide")
        divide_by_zero();
    else if (kind == "trap")
        __builtin_trap();
}

class CrashOnCue : public Host {
public:
    CrashOnCue(Host* inner, std::string_view kind, long keys) : inner_(inner), kind_(kind), left_(keys) {}

    Key readkey() override
    {
        // With null:2 two reads pass and the third crashes before inner is asked. An unknown kind
        // does nothing, and the count runs on below zero, so later reads pass too.
        if (left_-- == 0)
            crash(kind_);
        return inner_->readkey();
    }
    void present(const Frame& frame) override { inner_->present(frame); }
    Geometry screen() override { return inner_->screen(); }
    void report_resizes() override { inner_->report_resizes(); }
    void bell() override { inner_->bell(); }
    void tone(int hz, int ms) override { inner_->tone(hz, ms); }
    void sleep(int ms) override { inner_->sleep(ms); }
    void breakcheck() override { inner_->breakcheck(); }

private:
    Host* inner_;
    // Views the environment's own string, which must stay unchanged while the host is in use.
    std::string_view kind_;
    long left_;
};

// The cue: its kind, and in keys the number after the colon; none when
// TAPESTRIUM_TEST_CRASH is not set as KIND:N.
std::string_view cue_kind(long* keys)
{
    const char* cue = std::getenv("TAPESTRIUM_TEST_CRASH");
    const char* colon = cue != nullptr ? std::strchr(cue, ':') : nullptr;
    if (colon == nullptr)
        return {};
    // Text that is not a number counts as 0, so the first read crashes.
    if (keys != nullptr)
        *keys = std::atol(colon + 1);
    return std::string_view(cue, static_cast<size_t>(colon - cue));
}

}  // namespace

Host* crash_on_cue(Host* inner)
{
    long keys = 0;
    const std::string_view kind = cue_kind(&keys);
    if (kind.empty())
        return inner;
    // Built once: a later call returns this same host, still passing on to the first inner.
    static CrashOnCue host(inner, kind, keys);
    return &host;
}

LastWords last_words_on_cue(LastWords last_words)
{
    if (cue_kind(nullptr) != "twice")
        return last_words;
    return [](int, void (*)()) { std::abort(); };
}
#else
Host* crash_on_cue(Host* inner) { return inner; }
LastWords last_words_on_cue(LastWords last_words) { return last_words; }
#endif

}  // namespace tap
