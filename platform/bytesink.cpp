/*
 * Gathers bytes in a fixed buffer and passes them to the take callback when more come than fit, or
 * on a flush. Each piece's end is remembered before the buffer is reused, which lets tail answer
 * after a flush.
 */
#include "platform/bytesink.h"

#include <algorithm>
#include <cstring>

namespace tap {

void ByteSink::put_across(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (held_ == buffer_.size())
            flush();
        const std::size_t n = std::min(bytes.size(), buffer_.size() - held_);
        std::memcpy(buffer_.data() + held_, bytes.data(), n);
        held_ += n;
        bytes.remove_prefix(n);
    }
}

void ByteSink::flush()
{
    if (held_ == 0)
        return;
    remember(buffer_.data(), held_);
    take_(to_, buffer_.data(), held_);
    passed_ += held_;
    held_ = 0;
}

std::string_view ByteSink::tail()
{
    flush();
    return {last_.data(), last_len_};
}

// Keeps the last tail_bytes of what went by.
void ByteSink::remember(const char* bytes, std::size_t n)
{
    if (n >= tail_bytes) {
        std::memcpy(last_.data(), bytes + n - tail_bytes, tail_bytes);
        last_len_ = tail_bytes;
        return;
    }
    // With 100 bytes remembered and 50 new ones, keep is 78: bytes 22 to 99 move to the front,
    // overlapping their old place, and the 50 follow, 128 in all.
    const std::size_t keep = std::min(last_len_, tail_bytes - n);
    std::memmove(last_.data(), last_.data() + last_len_ - keep, keep);
    std::memcpy(last_.data() + keep, bytes, n);
    last_len_ = keep + n;
}

ByteSource bytes_source(const std::string_view* bytes)
{
    return {[](const void* from, ByteSink& out) { out.put(*static_cast<const std::string_view*>(from)); }, bytes};
}

}  // namespace tap
