// beep and the warble.
#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

#include "iolib/settings.h"
#include "iolib/sound.h"
#include "tests/support/scripted_host.h"

namespace tap::test {
namespace {

// Compares the tones a scripted host records as pairs of frequency and milliseconds. beep sounds
// whatever nobeep holds, so the switch has to be honoured by the code that calls it.
TEST(Sound, BeepIs200HzFor250msWhateverNobeepHolds)
{
    for (const int quiet : {0, 1}) {
        nobeep = quiet;
        ScriptedHost host;
        beep();
        EXPECT_EQ(host.tones, (std::vector<std::pair<int, int>>{{200, 250}}));
    }
    // No fixture resets the global here, so it is put back by hand.
    nobeep = 0;
}

TEST(Sound, StubWarblesForOneSecond)
{
    ScriptedHost host;
    stub();
    // Fatal, because the loop reads entries in pairs and would run past an odd count.
    ASSERT_EQ(host.tones.size(), 20u);
    for (size_t i = 0; i < host.tones.size(); i += 2) {
        EXPECT_EQ(host.tones[i], (std::pair<int, int>{400, 50}));
        EXPECT_EQ(host.tones[i + 1], (std::pair<int, int>{200, 50}));
    }
    const int total = std::accumulate(host.tones.begin(), host.tones.end(), 0,
                                      [](int sum, const auto& t) { return sum + t.second; });
    EXPECT_EQ(total, 1000);
}

}  // namespace
}  // namespace tap::test
