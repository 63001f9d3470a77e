#pragma once
// Text in a buffer of fixed size, for what a signal handler puts together
// (a file name, a reason): appending never allocates; what does not fit is
// left out, and cut() says so.
#include <array>
#include <cstddef>
#include <string_view>

namespace tap {

template <std::size_t N>
class FixedText {
public:
    void clear()
    {
        len_ = 0;
        cut_ = false;
        text_[0] = '\0';
    }
    void append(std::string_view s)
    {
        for (const char c : s)
            append(c);
    }
    void append(char c)
    {
        if (len_ == N) {
            cut_ = true;
            return;
        }
        text_[len_++] = c;
        text_[len_] = '\0';
    }
    // A number in decimal.
    void append_number(unsigned long n)
    {
        std::array<char, 24> digits;
        std::size_t i = digits.size();
        do {
            digits[--i] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        append(std::string_view(digits.data() + i, digits.size() - i));
    }
    // Keeps the first n characters.
    void shorten(std::size_t n)
    {
        if (n < len_) {
            len_ = n;
            text_[len_] = '\0';
        }
    }

    std::string_view view() const { return {text_.data(), len_}; }
    const char* c_str() const { return text_.data(); }
    std::size_t size() const { return len_; }
    bool empty() const { return len_ == 0; }
    // Something appended did not fit.
    bool cut() const { return cut_; }

private:
    std::array<char, N + 1> text_{};
    std::size_t len_ = 0;
    bool cut_ = false;
};

}  // namespace tap
