#include "terminal/frameorder.h"

namespace tap {

namespace {

// Up to this many runs every order is tried; more (a repaint) go top to
// bottom, which is close to the best when the runs are many and long.
constexpr int search_limit = 6;

// Top to bottom, but the run that leaves the cursor at target goes last when
// nothing has to come after it.
std::vector<Step> top_to_bottom(const std::vector<Run>& runs, Pos target, int cols)
{
    const int n = static_cast<int>(runs.size());
    int last = -1;
    for (int i = 0; i < n; ++i) {
        const Run& r = runs[static_cast<size_t>(i)];
        const Pos after = r.erase > 0 ? Pos{r.row, r.begin} : Pos{r.end == cols ? -1 : r.row, r.end};
        if (after == target && r.erase == 0)
            last = i;
    }
    std::vector<Step> steps;
    for (int i = 0; i < n; ++i) {
        if (i != last)
            steps.push_back({i});
    }
    if (last >= 0)
        steps.push_back({last});
    return steps;
}

}  // namespace

std::vector<Step> RunOrder::order(FrameCost& cost, const std::vector<Run>& runs, Pos cursor, int pen, Pos target,
                                  bool detours, int cols, const Trial& trial)
{
    const int n = static_cast<int>(runs.size());
    if (n > search_limit)
        return top_to_bottom(runs, target, cols);
    written_.assign(static_cast<size_t>(n), {});
    auto written = [&](int run, int from) {
        auto& memo = written_[static_cast<size_t>(run)];
        for (const auto& [p, w] : memo) {
            if (p == from)
                return w;
        }
        const Written w = trial(run, from);
        memo.emplace_back(from, w);
        return w;
    };
    const unsigned everything = (1u << n) - 1;
    std::vector<Step> steps, path;
    int best = impossible;
    const int save = static_cast<int>(cost.codes().sc.size());
    const int restore = static_cast<int>(cost.codes().rc.size());
    auto search = [&](auto& self, Pos at, int p, int bytes, unsigned done, bool away) -> void {
        if (bytes >= best)
            return;
        if (done == everything) {
            bytes += away ? restore : cost.move(at, target);
            if (bytes < best) {
                best = bytes;
                steps = path;
            }
            return;
        }
        if (detours && !away) {
            path.push_back({-1});
            self(self, target, p, bytes + cost.move(at, target) + save, done, true);
            path.pop_back();
        }
        for (int i = 0; i < n; ++i) {
            const Run& r = runs[static_cast<size_t>(i)];
            if ((done & (1u << i)) != 0 || (r.after >= 0 && (done & (1u << r.after)) == 0))
                continue;
            const Written w = written(i, p);
            path.push_back({i});
            self(self, w.cursor, w.pen, bytes + cost.move(at, {r.row, r.begin}) + w.bytes, done | (1u << i), away);
            path.pop_back();
        }
    };
    search(search, cursor, pen, 0, 0, false);
    return steps;
}

}  // namespace tap
