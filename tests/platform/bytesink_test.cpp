// The byte sink: whatever is put comes out whole and in order, in pieces no
// larger than its buffer, and the last bytes put can be looked at, across
// the points where it hands a piece on.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/bytesink.h"

namespace tap {
namespace {

struct Pieces {
    std::string bytes;
    std::vector<std::size_t> sizes;
};

void take(void* to, const char* bytes, std::size_t n)
{
    auto& p = *static_cast<Pieces*>(to);
    p.bytes.append(bytes, n);
    p.sizes.push_back(n);
}

TEST(ByteSink, HandsOnEveryByteInOrderAndKeepsTheLastOnes)
{
    std::mt19937 rng(7);
    // Around the tail's length and the buffer's, and several buffers long.
    for (const std::size_t total : {0, 1, 127, 128, 129, 16383, 16384, 16385, 16384 + 127, 16384 + 129, 70000}) {
        for (const std::size_t largest_put : {1, 3, 200, 40000}) {
            SCOPED_TRACE(std::to_string(total) + " bytes, puts of up to " + std::to_string(largest_put));
            std::string input(total, '\0');
            for (char& c : input)
                c = static_cast<char>(rng());
            Pieces out;
            std::string tail;
            std::size_t size = 0;
            {
                ByteSink sink(take, &out);
                for (std::size_t at = 0; at < total;) {
                    const std::size_t n = std::min(total - at, 1 + rng() % largest_put);
                    if (n == 1)
                        sink.put(input[at]);
                    else
                        sink.put(std::string_view(input).substr(at, n));
                    at += n;
                }
                size = sink.size();
                tail = std::string(sink.tail());
            }
            EXPECT_EQ(size, total);
            EXPECT_EQ(out.bytes, input);
            EXPECT_EQ(tail, input.substr(total - std::min<std::size_t>(total, ByteSink::tail_bytes)));
            for (const std::size_t n : out.sizes)
                EXPECT_LE(n, 16384u);
        }
    }
}

TEST(ByteSink, BytesOfCollectsWhatIsPut)
{
    const std::string big(50000, 'q');
    EXPECT_EQ(bytes_of([&](ByteSink& out) {
                  out.put("ab");
                  out.put(big);
                  out.put('c');
              }),
              "ab" + big + "c");
    const std::string_view view = "from a view";
    const ByteSource source = bytes_source(&view);
    EXPECT_EQ(bytes_of([&](ByteSink& out) {
                  source(out);
                  source(out);
              }),
              "from a viewfrom a view");
}

}  // namespace
}  // namespace tap
