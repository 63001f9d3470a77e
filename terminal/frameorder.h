#pragma once
// Run ordering for the frame writer: the order of a frame's runs that costs
// the fewest bytes, counting every cursor move and colour change between
// them, ending with the cursor where the frame wants it. Runs away from there
// can go on a detour: the cursor and its colours saved there, the runs
// written, and both restored in one sequence, which also leaves the colours
// the next frame most likely wants.
#include <functional>
#include <utility>
#include <vector>

#include "terminal/framecells.h"
#include "terminal/framecost.h"
#include "terminal/framerows.h"

namespace tap {

// One step of an order: a run (its index), or the detour's start (-1).
struct Step {
    int run = -1;
    bool operator==(const Step&) const = default;
};

// A run written from a pen: its bytes, and the pen and cursor it leaves.
struct Written {
    int pen = -1, bytes = 0;
    Pos cursor;
};

class RunOrder {
public:
    // What run number `run` costs written from pen.
    using Trial = std::function<Written(int run, int pen)>;

    // The cheapest order of runs for a terminal with its cursor at `cursor`
    // writing in pen, to end at target, with detours where `detours` allows
    // them (the terminal's save and restore take the colours along). A run
    // with one in `after` comes after that one. Up to a handful of runs
    // every order is tried; more (a repaint) go top to bottom, the run that
    // ends at target last. cols: the terminal's width.
    std::vector<Step> order(FrameCost& cost, const std::vector<Run>& runs, Pos cursor, int pen, Pos target,
                            bool detours, int cols, const Trial& trial);

private:
    std::vector<std::vector<std::pair<int, Written>>> written_;  // per run, per entering pen
};

}  // namespace tap
