#pragma once
// The progress line of a long load: "Loading pic.ans ... 45 %" on row 25 once
// the load has taken half a second, shown over the page (the page itself is
// not changed, so the screen after the load is as it would be without it).
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tap {

// The line for name with done of total bytes read, cut to fit columns (a
// long name keeps its end, after "...").
std::string progress_line(std::string_view name, std::size_t done, std::size_t total, std::size_t columns);

class LoadProgress {
public:
    using Clock = std::chrono::steady_clock::time_point (*)();

    // A load of total bytes of the file name, starting now.
    LoadProgress(std::string name, std::size_t total, Clock clock = std::chrono::steady_clock::now);

    // done bytes are read: shows the line when the load has run for
    // shown_after and the percentage differs from the one shown.
    void at(std::size_t done);

    static constexpr std::chrono::milliseconds shown_after{500};

private:
    std::string name_;
    std::size_t total_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    int shown_ = -1;  // the percentage shown; -1 for none yet
};

}  // namespace tap
