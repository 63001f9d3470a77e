#pragma once
// Bytes made a piece at a time and handed on through a buffer of fixed size:
// to a string, to a file, to a comparison. Making an image of any length this
// way needs no memory of its own and allocates nothing on the way (unless
// what takes the pieces does), so a signal handler can make one.
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tap {

class ByteSink {
public:
    // Takes each piece in turn: take(to, bytes, n).
    using Take = void (*)(void* to, const char* bytes, std::size_t n);

    ByteSink(Take take, void* to) : take_(take), to_(to) {}
    ~ByteSink() { flush(); }
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    void put(char c)
    {
        if (held_ == buffer_.size())
            flush();
        buffer_[held_++] = c;
    }
    void put(std::string_view bytes)
    {
        if (bytes.size() <= buffer_.size() - held_) {
            std::memcpy(buffer_.data() + held_, bytes.data(), bytes.size());
            held_ += bytes.size();
        } else {
            put_across(bytes);
        }
    }

    // Hands on what is held.
    void flush();
    // How many bytes were put.
    std::size_t size() const { return passed_ + held_; }
    // The last bytes put, at most tail_bytes of them.
    std::string_view tail();

    static constexpr std::size_t tail_bytes = 128;

private:
    void put_across(std::string_view bytes);  // more than the buffer has room for
    void remember(const char* bytes, std::size_t n);

    Take take_;
    void* to_;
    std::array<char, 16384> buffer_;
    std::size_t held_ = 0;
    std::size_t passed_ = 0;
    std::array<char, tail_bytes> last_;
    std::size_t last_len_ = 0;
};

// What make(sink) puts, as a string; room: what to reserve for it first
// (memory reserved and not used is never touched, so a generous guess costs
// nothing, and growing instead would copy and touch twice as much).
template <class Make>
std::string bytes_of(Make&& make, std::size_t room = 0)
{
    std::string out;
    out.reserve(room);
    {
        ByteSink sink([](void* to, const char* bytes, std::size_t n) { static_cast<std::string*>(to)->append(bytes, n); },
                      &out);
        make(sink);
    }
    return out;
}

// Bytes that an image is made of, made again each time they are asked for:
// write(from, sink) puts them. Async-signal-safe when write is.
struct ByteSource {
    void (*write)(const void* from, ByteSink& out) = nullptr;
    const void* from = nullptr;

    void operator()(ByteSink& out) const { write(from, out); }
};

// The source whose bytes are *bytes (which must outlive it).
ByteSource bytes_source(const std::string_view* bytes);

}  // namespace tap
