// The ANSI tokenizer: the events it reports for bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ansiparser.h"

namespace tap::ansi {
namespace {

// Every event as a line of text.
class Recorder final : public Sink {
public:
    // The run is copied, since a string_view does not own the bytes it shows.
    void text(std::string_view run) override { events.push_back("text:" + std::string(run)); }
    void control(unsigned char c) override { events.push_back(c == '\r' ? "CR" : "LF"); }
    // Writes the sequence back much as it was sent, so that an expected event can be read against
    // its input: ESC[38:5:196;1m becomes "csi:38:5:196;1m". A count of 0 leaves just the final
    // byte, as in "csi:m".
    void csi(const Csi& s) override
    {
        std::string e = "csi:";
        if (s.marker)
            e += s.marker;
        for (int i = 0; i < s.count; ++i) {
            e += (i ? ";" : "") + std::to_string(s.param[i]);
            // Sub-parameters as kept; one flagged but not kept as a bare ':'.
            if (s.sub[i] && s.sub_count[i] == 0)
                e += ":";
            // The sub-parameters of all parameters share one array; sub_at is where those of
            // parameter i begin and sub_count how many there are.
            for (int k = 0; k < s.sub_count[i]; ++k)
                e += ":" + std::to_string(s.subval[static_cast<size_t>(s.sub_at[i] + k)]);
        }
        // Records only that there was an intermediate byte, not which one.
        if (s.intermediate)
            e += "+i";
        e += s.final;
        events.push_back(e);
    }
    void esc(char final) override { events.push_back(std::string("esc:") + final); }
    std::vector<std::string> events;
};

// One parser takes all the chunks, so a sequence cut between two of them is carried over. A
// sequence still open at the end leaves no event.
std::vector<std::string> events_of(const std::vector<std::string>& chunks)
{
    Parser p;
    Recorder r;
    for (const auto& c : chunks)
        p.feed(c, r);
    return r.events;
}

using Events = std::vector<std::string>;

TEST(AnsiParser, Events)
{
    const std::string E = "\x1b";
    // The room for 16 sub-parameters is for the whole sequence: 16 colons after the first
    // parameter use it up, so the 7 in 2:7 is only flagged and shows as "2:". The overlong case is
    // 73 bytes, ESC and final byte included. ESC ( B is consumed without any event.
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        Events events;
    } cases[] = {
        {"a text run, whole", {"ab\x01\x7f\xff"}, {"text:ab\x01\x7f\xff"}},
        {"CR and LF split runs", {"a\r\nb"}, {"text:a", "CR", "LF", "text:b"}},
        {"parameters", {E + "[1;33;44m"}, {"csi:1;33;44m"}},
        {"no parameters", {E + "[m"}, {"csi:m"}},
        {"omitted parameters are 0", {E + "[;5H" + E + "[5;H"}, {"csi:0;5H", "csi:5;0H"}},
        {"a private marker", {E + "[?7h"}, {"csi:?7h"}},
        {"an intermediate byte", {E + "[0 q"}, {"csi:0+iq"}},
        {"sub-parameters are kept with their parameter", {E + "[38:5:196;1m"}, {"csi:38:5:196;1m"}},
        {"an empty sub-parameter is 0", {E + "[38:2::1:2:3m"}, {"csi:38:2:0:1:2:3m"}},
        {"sub-parameters of two parameters", {E + "[38:5:9;48:2:1:2:3m"}, {"csi:38:5:9;48:2:1:2:3m"}},
        {"past 16 sub-parameters they are flagged, not kept", {E + "[1" + std::string(16, ':') + ";2:7m"},
         {"csi:1:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0;2:m"}},
        {"values are clamped", {E + "[123456789C"}, {"csi:9999C"}},
        {"16 parameters are kept", {E + "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m"},
         {"csi:1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"}},
        {"a sequence split over three feeds", {E, "[3", "1mX"}, {"csi:31m", "text:X"}},
        {"ESC and a final byte", {E + "7" + E + "(B" + "x"}, {"esc:7", "text:x"}},
        {"a control byte abandons the sequence and is itself", {E + "[31\rX"}, {"CR", "text:X"}},
        {"a glyph byte abandons the sequence and is drawn", {E + "[31\xdbX"}, {"text:\xdbX"}},
        {"ESC inside a sequence starts a new one", {E + "[31" + E + "[32m"}, {"csi:32m"}},
        {"an overlong sequence is consumed, not reported", {E + "[" + std::string(70, '1') + "mX"}, {"text:X"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(events_of(c.chunks), c.events) << c.name;
}

// Adjacent text events as one: how a stream is cut into feeds may cut a run.
Events joined(const Events& events)
{
    Events out;
    for (const auto& e : events) {
        // Joins only text that directly follows text: "text:a" and "text:b" become "text:ab", but
        // a CR between them keeps them apart. The 5 is the length of "text:".
        if (!out.empty() && e.rfind("text:", 0) == 0 && out.back().rfind("text:", 0) == 0)
            out.back() += e.substr(5);
        else
            out.push_back(e);
    }
    return out;
}

// Fed one byte at a time, the parser never has a whole sequence at hand, so each one must go
// through the state it keeps between feeds.
Events events_bytewise(const std::string& bytes)
{
    std::vector<std::string> chunks;
    for (const char c : bytes)
        chunks.emplace_back(1, c);
    return joined(events_of(chunks));
}

// A sequence read in one go where the bytes at hand hold it whole, and byte
// by byte where a feed ends inside it, come out the same: seeded streams of
// the bytes sequences are made of, around the cases that stop a sequence.
TEST(AnsiParser, ASequenceReadsTheSameWholeAsByteByByte)
{
    const std::string E = "\x1b";
    std::vector<std::string> streams = {
        E + "[1;33;44mab" + E + "[m" + E + "[;5H" + E + "[5;H",
        E + "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m",
        E + "[123456789C" + E + "[0;31\rx" + E + "[31\xdbX" + E + "[31" + E + "[32m",
        E + "[" + std::string(61, '1') + "mA" + E + "[" + std::string(62, '1') + "mB",  // 64 and 65 bytes
        E + "[38:5:196;1m" + E + "[?7h" + E + "[0 q" + E + "7" + E + "(B",
    };
    // A fixed seed makes a failure repeatable. The generator's numbers are set by the C++
    // standard, and taking remainders instead of a library distribution keeps the streams the same
    // on every platform.
    std::mt19937 rng(19);
    // Repeated characters are drawn more often: ESC stands in three times and ';' four times, so
    // that sequences often begin, gain parameters and are broken off.
    const std::string alphabet = std::string("0123456789;;;;:[?  mHJKAx\r\n\x1b\x1b\x1b\xdb\x07");
    for (int n = 0; n < 300; ++n) {
        std::string s;
        const int len = static_cast<int>(rng() % 80);
        for (int i = 0; i < len; ++i)
            s.push_back(alphabet[rng() % alphabet.size()]);
        streams.push_back(s);
    }
    // The whole stream is joined as well, so both sides are compared in the same form and only a
    // real difference in events counts.
    for (const auto& s : streams)
        EXPECT_EQ(joined(events_of({s})), events_bytewise(s)) << testing::PrintToString(s);
}

TEST(AnsiParser, ResetLeavesASequence)
{
    Parser p;
    Recorder r;
    // Leaves the parser inside a sequence, so that without the reset the "1m" below would complete
    // ESC[31m instead of being text.
    p.feed("\x1b[3", r);
    EXPECT_TRUE(p.in_sequence());
    p.reset();
    p.feed("1m", r);
    EXPECT_EQ(r.events, Events{"text:1m"});
}

}  // namespace
}  // namespace tap::ansi
