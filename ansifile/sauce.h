#pragma once
// The SAUCE record that ANSI art keeps after its Ctrl-Z: a 128-byte record at
// the very end of the file, optionally preceded by a comment block ("COMNT"
// and 64-byte lines). This is the only code that knows its layout.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytesink.h"
#include "platform/textpage.h"

namespace tap {

inline constexpr int sauce_record_bytes = 128;
inline constexpr int sauce_title_len = 35;
inline constexpr int sauce_author_len = 20;
inline constexpr int sauce_group_len = 20;

struct Sauce {
    // The record exactly as read (or built), so fields nobody edits go back
    // byte for byte.
    std::array<char, sauce_record_bytes> record{};
    std::vector<std::string> comments;  // each exactly 64 bytes, as stored

    // Text fields without their trailing padding; setters pad with blanks.
    std::string title() const;
    std::string author() const;
    std::string group() const;
    void set_title(std::string_view s);
    void set_author(std::string_view s);
    void set_group(std::string_view s);
    bool ice() const;        // flags bit 0: bit 7 of an attribute is a bright background
    void set_ice(bool on);
    bool character_size() const;  // a character file whose TInfo1 and TInfo2 are columns and rows
    int height() const;      // TInfo2 of such a file; 0 when not set
    int width() const;       // TInfo1 of such a file; 0 when not set
    // The data type when it is not character art ("BinaryText", "bitmap",
    // ...), "" when it is.
    std::string other_data_type() const;

    // A new record: "SAUCE00", today's date, an ANSi character file of width
    // columns and height rows.
    static Sauce blank(int width = page_cols, int height = page_rows);
};

// The record at the end of a whole file, or nothing when the tail is not a
// sound SAUCE record (a damaged or partial record is ignored).
std::optional<Sauce> read_sauce(std::string_view file);
// Whether the last sauce_record_bytes of file begin as a record does (the
// test read_sauce starts with); async-signal-safe.
bool ends_like_record(std::string_view file);

// Bytes of the comment block and record as they stand at the end of a file.
size_t sauce_bytes(const Sauce& s);

// What follows the art in a saved file: Ctrl-Z, the comment block if any, and
// the record with its file size (the art's bytes) brought up to date, and for
// a file whose record gives columns and rows (character_size) its width and
// height, each where it is not 0 (the width also where it is not 80); the comment count made that of the block
// written. Every other byte is as it was.
std::string sauce_tail(const Sauce& s, size_t art_bytes, int height, int width = page_cols);
// The same put into out, allocating nothing: async-signal-safe. It reads the
// record and, of the comments, at most 255 lines of 64 bytes.
void put_sauce_tail(ByteSink& out, const Sauce& s, size_t art_bytes, int height, int width = page_cols);

}  // namespace tap
