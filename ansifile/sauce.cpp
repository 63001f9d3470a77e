/*
 * Reads, edits and writes the SAUCE record that closes an artwork file, together with its comment
 * block. read_sauce copies the record whole and the getters and setters work on those raw bytes,
 * so fields that nothing here touches survive from load to save. put_sauce_tail writes a Ctrl-Z,
 * the comments and then the record, the layout read_sauce looks for from the file's end. It brings
 * the file size, dimensions and comment count up to date on a copy, leaving the caller's Sauce as
 * it was.
 */
#include "ansifile/sauce.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace tap {

namespace {

// Byte offsets of the record's fields.
constexpr size_t id_at = 0;          // "SAUCE" and the version "00"
constexpr size_t title_at = 7;
constexpr size_t author_at = 42;
constexpr size_t group_at = 62;
constexpr size_t date_at = 82;       // CCYYMMDD
constexpr size_t filesize_at = 90;   // 4 bytes, little-endian
constexpr size_t datatype_at = 94;
constexpr size_t filetype_at = 95;
constexpr size_t tinfo1_at = 96;     // width, for character files
constexpr size_t tinfo2_at = 98;     // height, for character files
constexpr size_t comments_at = 104;  // lines in the comment block
constexpr size_t flags_at = 105;

constexpr std::string_view record_id = "SAUCE00";
constexpr std::string_view comment_id = "COMNT";
constexpr size_t comment_line = 64;
// The record counts its comment lines in a single byte.
constexpr int max_comment_lines = 255;
constexpr char datatype_character = 1;
constexpr char filetype_ansi = 1;
constexpr unsigned char ice_flag = 0x01;
constexpr char ctrl_z = 0x1A;

std::string field(const std::array<char, sauce_record_bytes>& r, size_t at, size_t len)
{
    std::string s(r.data() + at, len);
    // Fields may be padded with blanks or NULs. The length 2 is needed, as the NUL would otherwise
    // end the set after the blank; a field of padding alone comes back empty.
    const size_t end = s.find_last_not_of(std::string_view(" \0", 2));
    s.resize(end == std::string::npos ? 0 : end + 1);
    return s;
}

void set_field(std::array<char, sauce_record_bytes>& r, size_t at, size_t len, std::string_view s)
{
    // Longer text is cut to the field and shorter text is filled with blanks, so nothing of the
    // old value remains and the next field is never touched.
    const size_t n = std::min(len, s.size());
    std::memcpy(r.data() + at, s.data(), n);
    std::memset(r.data() + at + n, ' ', len - n);
}

unsigned get16(const std::array<char, sauce_record_bytes>& r, size_t at)
{
    // Low byte first: 0x2C 0x01 gives 44 + 256 = 300. Without the casts a byte of 0x80 or more
    // could be negative and spoil the sum.
    return static_cast<unsigned char>(r[at]) | static_cast<unsigned char>(r[at + 1]) << 8;
}

void put_le(std::array<char, sauce_record_bytes>& r, size_t at, unsigned long v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        r[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string Sauce::title() const { return field(record, title_at, sauce_title_len); }
std::string Sauce::author() const { return field(record, author_at, sauce_author_len); }
std::string Sauce::group() const { return field(record, group_at, sauce_group_len); }
void Sauce::set_title(std::string_view s) { set_field(record, title_at, sauce_title_len, s); }
void Sauce::set_author(std::string_view s) { set_field(record, author_at, sauce_author_len, s); }
void Sauce::set_group(std::string_view s) { set_field(record, group_at, sauce_group_len, s); }

bool Sauce::ice() const { return (static_cast<unsigned char>(record[flags_at]) & ice_flag) != 0; }

void Sauce::set_ice(bool on)
{
    const auto flags = static_cast<unsigned char>(record[flags_at]);
    // Changes the one bit and keeps the other flags of the byte.
    record[flags_at] = static_cast<char>(on ? flags | ice_flag : flags & ~ice_flag);
}

// Character files whose TInfo1 and TInfo2 are columns and rows: ASCII, ANSi,
// ANSiMation, PCBoard, Avatar and TundraDraw (not RIP, HTML or source).
bool Sauce::character_size() const
{
    // File type numbers have these meanings only under the character data type, so that is checked
    // first.
    if (record[datatype_at] != datatype_character)
        return false;
    switch (record[filetype_at]) {
    case 0: case 1: case 2: case 4: case 5: case 8: return true;
    default: return false;
    }
}

// 0 stands both for a size the record leaves out and for a file type whose fields are not columns
// and rows.
int Sauce::height() const { return character_size() ? static_cast<int>(get16(record, tinfo2_at)) : 0; }

int Sauce::width() const { return character_size() ? static_cast<int>(get16(record, tinfo1_at)) : 0; }

std::string Sauce::other_data_type() const
{
    switch (record[datatype_at]) {
    // Empty means character data, whatever its file type; so RIP gives no name here although its
    // width and height are 0.
    case datatype_character: return "";
    case 0: return "no data type";
    case 2: return "a bitmap";
    case 3: return "a vector drawing";
    case 4: return "audio";
    case 5: return "BinaryText";
    case 6: return "XBin";
    case 7: return "an archive";
    case 8: return "a program";
    default: return "data type " + std::to_string(static_cast<unsigned char>(record[datatype_at]));
    }
}

Sauce Sauce::blank(int width, int height)
{
    Sauce s;
    std::memcpy(s.record.data() + id_at, record_id.data(), record_id.size());
    s.set_title("");
    s.set_author("");
    s.set_group("");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 16> date{};
    // The eight digits are copied without strftime's closing NUL, which would run into the file
    // size field. Any other length leaves the date as it was.
    if (std::strftime(date.data(), date.size(), "%Y%m%d", &local) == 8)
        std::memcpy(s.record.data() + date_at, date.data(), 8);
    s.record[datatype_at] = datatype_character;
    s.record[filetype_at] = filetype_ansi;
    put_le(s.record, tinfo1_at, static_cast<unsigned long>(width), 2);
    put_le(s.record, tinfo2_at, static_cast<unsigned long>(height), 2);
    return s;
}

// The record must close the file and begin with "SAUCE00". Its comment block,
// when the record counts one, stands right before it and begins with "COMNT";
// a block that is not there is left out and the record kept.
bool ends_like_record(std::string_view file)
{
    // The size test must come first: in a shorter file the subtraction would wrap round.
    return file.size() >= sauce_record_bytes
           && file.substr(file.size() - sauce_record_bytes, record_id.size()) == record_id;
}

std::optional<Sauce> read_sauce(std::string_view file)
{
    if (!ends_like_record(file))
        return std::nullopt;
    const std::string_view tail = file.substr(file.size() - sauce_record_bytes);
    Sauce s;
    std::memcpy(s.record.data(), tail.data(), sauce_record_bytes);
    const size_t lines = static_cast<unsigned char>(s.record[comments_at]);
    // Two comment lines make a block of 5 + 2 * 64 = 133 bytes.
    const size_t block = comment_id.size() + lines * comment_line;
    const size_t before = file.size() - sauce_record_bytes;
    // The count alone is not believed: the block must fit before the record and start with its id.
    // A caller that passes just the record's bytes, as the loader does, therefore gets no
    // comments.
    if (lines > 0 && before >= block && file.substr(before - block, comment_id.size()) == comment_id) {
        const std::string_view text = file.substr(before - block + comment_id.size(), lines * comment_line);
        // Lines keep their full 64 bytes, padding included.
        for (size_t i = 0; i < lines; ++i)
            s.comments.emplace_back(text.substr(i * comment_line, comment_line));
    }
    return s;
}

size_t sauce_bytes(const Sauce& s)
{
    // Counts the record and the comment block with its id, but not the Ctrl-Z that put_sauce_tail
    // writes before them.
    return sauce_record_bytes + (s.comments.empty() ? 0 : comment_id.size() + s.comments.size() * comment_line);
}

std::string sauce_tail(const Sauce& s, size_t art_bytes, int height, int width)
{
    // Shares the one writer, so the string and the streamed tail have the same bytes.
    return bytes_of([&](ByteSink& out) { put_sauce_tail(out, s, art_bytes, height, width); });
}

void put_sauce_tail(ByteSink& out, const Sauce& s, size_t art_bytes, int height, int width)
{
    std::array<char, sauce_record_bytes> record = s.record;
    const size_t lines = std::min(s.comments.size(), static_cast<size_t>(max_comment_lines));
    // The field has 4 bytes, so a larger size is written as the greatest value it can hold instead
    // of wrapping to a small one.
    put_le(record, filesize_at, art_bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : art_bytes, 4);
    // A size left 0 (not given) stays so, but for a width other than the 80
    // that viewers take for none; other data types' fields mean something
    // else and are kept as they are.
    if (s.character_size()) {
        // A width of 0 stays 0 when saving 80 columns but becomes 132 when saving 132; a width
        // already given is always replaced.
        if (get16(record, tinfo1_at) != 0 || width != page_cols)
            put_le(record, tinfo1_at, static_cast<unsigned long>(width), 2);
        if (get16(record, tinfo2_at) != 0)
            put_le(record, tinfo2_at, static_cast<unsigned long>(height), 2);
    }
    // The count comes from the lines written here, so a record that counted a block read_sauce did
    // not find is saved with 0.
    record[comments_at] = static_cast<char>(lines);
    // The Ctrl-Z ends the text for LineTyper, which keeps the comments and the record from being
    // typed as art.
    out.put(ctrl_z);
    if (lines > 0) {
        out.put(comment_id);
        for (size_t i = 0; i < lines; ++i) {
            // Each line must fill exactly 64 bytes, since read_sauce finds the block's start by
            // multiplying the count; longer lines are cut and shorter ones padded.
            const std::string_view line = std::string_view(s.comments[i]).substr(0, comment_line);
            out.put(line);
            for (size_t pad = line.size(); pad < comment_line; ++pad)
                out.put(' ');
        }
    }
    // The record goes last because ends_like_record looks for it only in the file's final bytes.
    out.put(std::string_view(record.data(), record.size()));
}

}  // namespace tap
