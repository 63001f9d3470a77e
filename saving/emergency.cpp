#include "saving/emergency.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ansifile/encoder.h"
#include "platform/fileio.h"
#include "ansifile/filename.h"
#include "ansifile/workspace.h"

namespace tap {

namespace {

constexpr const char* no_name_base = "tapestrium";

std::string failure(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// 0 when the file was made with every byte in it, else the errno of the
// step that failed (EEXIST: the name is taken), which reason then tells.
int create_and_write(const std::string& path, std::string_view bytes, std::string& reason)
{
    CreateStep failed = CreateStep::none;
    const int error = create_exclusive(path, bytes, failed);
    if (error != 0)
        reason = failure(failed == CreateStep::create ? "can't create" : "can't write", path, error);
    return error;
}

// The n-th name for a path without its ".save": base.save, base.save.1, ...
std::string numbered_name(const std::string& base, int n)
{
    std::string name = base + ".save";
    if (n > 0) {
        name += '.';
        name += std::to_string(n);
    }
    return name;
}

std::string base_of(std::string_view infname)
{
    return infname.empty() ? std::string(no_name_base) : name_to_path(infname);
}

std::string all_taken(const std::string& base)
{
    return "every name from " + numbered_name(base, 0) + " to " + numbered_name(base, emergency_name_tries)
           + " is taken";
}

// The whole file, then its name: where the file system makes unnamed files
// and /proc names them. False when that way is not open; result says what
// happened otherwise.
bool save_unnamed_first(const std::string& base, const std::string& bytes, EmergencySave& result)
{
    FileDescriptor fd = unnamed_file(directory_of(base), bytes);
    if (!fd)
        return false;
    int error = EEXIST;
    std::string path;
    for (int n = 0; n <= emergency_name_tries && error == EEXIST; ++n) {
        path = numbered_name(base, n);
        error = name_file(fd.get(), path);
    }
    fd.close();
    if (error == 0) {
        sync_directory(directory_of(path));
        result = {true, path, ""};
        return true;
    }
    if (error == EEXIST) {
        result = {false, "", all_taken(base)};
        return true;
    }
    return false;
}

// A taken name moves on to the next; any other failure ends the search, as
// the next name would fail the same way.
EmergencySave create_each_in_turn(const std::string& base, std::string_view bytes)
{
    EmergencySave result;
    for (int n = 0; n <= emergency_name_tries; ++n) {
        const std::string path = numbered_name(base, n);
        std::string reason;
        const int error = create_and_write(path, bytes, reason);
        if (error == 0) {
            result.saved = true;
            result.name = path;
            return result;
        }
        if (error != EEXIST) {
            result.reason = reason;
            return result;
        }
    }
    result.reason = all_taken(base);
    return result;
}

EmergencySave save_under(const std::string& base, const std::string& bytes)
{
    EmergencySave result;
    if (save_unnamed_first(base, bytes, result))
        return result;
    return create_each_in_turn(base, bytes);
}

// Where the work goes when the input's directory refuses it, in turn: the
// working directory, the home directory, the temporary directory.
std::vector<std::string> fallback_bases()
{
    std::vector<std::string> bases = {no_name_base};
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        bases.push_back(std::string(home) + "/" + no_name_base);
    bases.push_back(temporary_directory() + "/" + no_name_base);
    return bases;
}

}  // namespace

std::string emergency_name(std::string_view infname, int n) { return numbered_name(base_of(infname), n); }

EmergencySave save_by_creating(std::string_view infname, std::string_view bytes)
{
    return create_each_in_turn(base_of(infname), bytes);
}

bool write_new_file(const std::string& path, std::string_view bytes, std::string& reason)
{
    return create_and_write(path, bytes, reason) == 0;
}

EmergencySave emergency_save(std::string_view infname)
{
    // Nothing would be written but the first colour: no row has a character
    // once its blanks on black are dropped (a new workspace, or the prompt
    // for the input name).
    if (saved_row_count(workspace(), saved_rows) == 0)
        return {false, "", "the workspace is empty"};
    return emergency_save_image(infname, ansi_image());
}

EmergencySave emergency_save_image(std::string_view infname, const std::string& bytes)
{
    const std::string first_base = base_of(infname);
    const EmergencySave first = save_under(first_base, bytes);
    if (first.saved)
        return first;
    for (const std::string& base : fallback_bases()) {
        if (base == first_base)
            continue;
        EmergencySave fallback = save_under(base, bytes);
        if (fallback.saved)
            return fallback;
    }
    return first;
}

EmergencySave emergency_save() { return emergency_save(infname); }

}  // namespace tap
