#include "saving/emergency.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <array>

#include "ansifile/encoder.h"
#include "ansifile/filename.h"
#include "ansifile/workspace.h"
#include "platform/fileio.h"
#include "platform/fixedtext.h"

namespace tap {

namespace {

// Everything below runs in a signal handler after a crash too: fixed
// buffers, system calls, reads of the work; the allocations are all in
// prepare_emergency_save and note_work_loaded.

constexpr std::string_view no_name_base = "tapestrium";
constexpr std::size_t path_room = 4096;
// A name tried: a base and ".save.1000".
using Name = FixedText<path_room + 16>;
using Reason = FixedText<2 * path_room + 128>;

// The places tried, in turn, each a path without its ".save".
std::array<FixedText<path_room>, 5> places;
std::size_t place_count = 0;

// What is kept: its document, how its file is written, when it holds
// nothing worth keeping, and what the messages call it.
struct Work {
    const void* doc;
    void (*put)(const void* doc, ByteSink& out);
    bool (*empty)(const void* doc);
    std::string_view name;
};

void put_workspace(const void*, ByteSink& out) { put_ansi_image(out, workspace(), saved_rows, false); }
// Nothing would be written but the first colour: no row has a character once
// its blanks on black are dropped (a new workspace, or the prompt for the
// input name).
bool workspace_empty(const void*) { return saved_row_count(workspace(), saved_rows) == 0; }
void put_canvas(const void* c, ByteSink& out) { put_canvas_image(out, *static_cast<const Canvas*>(c)); }
bool canvas_is_empty(const void* c) { return canvas_empty(*static_cast<const Canvas*>(c)); }

constexpr Work workspace_work = {nullptr, put_workspace, workspace_empty, "workspace"};
Work work = workspace_work;
std::string loaded_image;  // the work's bytes as loaded
bool loaded_known = false;

// The outcome's text.
Name kept_name;
Reason reason;

void describe_error(Reason& out, int error)
{
    const char* text = strerrordesc_np(error);
    if (text != nullptr) {
        out.append(text);
    } else {
        out.append("error ");
        out.append_number(static_cast<unsigned long>(error));
    }
}

void set_failure(const char* what, std::string_view path, int error)
{
    reason.clear();
    reason.append(what);
    reason.append(' ');
    reason.append(path);
    reason.append(": ");
    describe_error(reason, error);
}

// The n-th name for a base: base.save, base.save.1, ...; false when it does
// not fit.
bool numbered_name(Name& name, std::string_view base, int n)
{
    name.clear();
    name.append(base);
    name.append(".save");
    if (n > 0) {
        name.append('.');
        name.append_number(static_cast<unsigned long>(n));
    }
    return !name.cut();
}

void set_all_taken(std::string_view base)
{
    Name first;
    Name last;
    numbered_name(first, base, 0);
    numbered_name(last, base, emergency_name_tries);
    reason.clear();
    reason.append("every name from ");
    reason.append(first.view());
    reason.append(" to ");
    reason.append(last.view());
    reason.append(" is taken");
}

// Names fd as the first free name for base: 0, or the errno that ended
// the search (EEXIST: every name is taken).
int name_first_free(int fd, std::string_view base)
{
    int error = EEXIST;
    for (int n = 0; n <= emergency_name_tries && error == EEXIST; ++n)
        error = numbered_name(kept_name, base, n) ? name_file(fd, kept_name.c_str()) : ENAMETOOLONG;
    return error;
}

// The whole file, then its name: where the file system makes unnamed files
// and /proc names them. False when that way is not open; else true, saved
// telling whether the file has a name (kept_name) or not (reason).
bool save_unnamed_first(std::string_view base, const ByteSource& bytes, bool& saved)
{
    FixedText<path_room> dir;
    dir.append(directory_part(base));
    if (dir.cut())
        return false;
    FileDescriptor fd = unnamed_file(dir.c_str(), bytes);
    if (!fd)
        return false;
    const int error = name_first_free(fd.get(), base);
    fd.close();
    if (error == 0) {
        sync_directory(dir.c_str());
        saved = true;
        return true;
    }
    if (error == EEXIST) {
        set_all_taken(base);
        saved = false;
        return true;
    }
    return false;
}

// A taken name moves on to the next; any other failure ends the search, as
// the next name would fail the same way.
bool create_each_in_turn(std::string_view base, const ByteSource& bytes)
{
    for (int n = 0; n <= emergency_name_tries; ++n) {
        if (!numbered_name(kept_name, base, n)) {
            set_failure("can't create", kept_name.view(), ENAMETOOLONG);
            return false;
        }
        CreateStep failed = CreateStep::none;
        const int error = create_exclusive(kept_name.c_str(), bytes, failed);
        if (error == 0)
            return true;
        if (error != EEXIST) {
            set_failure(failed == CreateStep::create ? "can't create" : "can't write", kept_name.view(), error);
            return false;
        }
    }
    set_all_taken(base);
    return false;
}

bool save_under(std::string_view base, const ByteSource& bytes)
{
    bool saved = false;
    if (save_unnamed_first(base, bytes, saved))
        return saved;
    return create_each_in_turn(base, bytes);
}

void add_place(std::string_view base)
{
    for (std::size_t i = 0; i < place_count; ++i)
        if (places[i].view() == base)
            return;
    if (place_count == places.size())
        return;
    FixedText<path_room>& place = places[place_count++];
    place.clear();
    place.append(base);
}

// No input name, or one that names a directory ("", ".", "sub/"), whose
// ".save" would be a hidden file: the name of no input.
std::string base_of(std::string_view infname)
{
    return names_directory(infname) ? std::string(no_name_base) : name_to_path(infname);
}

// The work's file as it would be saved now.
ByteSource work_image() { return {work.put, work.doc}; }

// Whether bytes make exactly the image loaded.
bool as_loaded(const ByteSource& bytes)
{
    if (!loaded_known)
        return false;
    struct Comparison {
        std::string_view want;
        std::size_t at = 0;
        bool same = true;
    } cmp{loaded_image};
    {
        ByteSink out(
            [](void* to, const char* piece, std::size_t n) {
                auto& c = *static_cast<Comparison*>(to);
                if (c.same && (n > c.want.size() - c.at || std::memcmp(c.want.data() + c.at, piece, n) != 0))
                    c.same = false;
                c.at += n;
            },
            &cmp);
        bytes(out);
    }
    return cmp.same && cmp.at == loaded_image.size();
}

// "the workspace is empty", "the canvas is as it was loaded", ...
EmergencyOutcome not_saved(std::string_view why)
{
    reason.clear();
    reason.append("the ");
    reason.append(work.name);
    reason.append(" is ");
    reason.append(why);
    return {false, reason.view()};
}

EmergencySave as_save(const EmergencyOutcome& outcome)
{
    if (outcome.saved)
        return {true, std::string(outcome.text), ""};
    return {false, "", std::string(outcome.text)};
}

}  // namespace

std::string emergency_name(std::string_view infname, int n)
{
    Name name;
    numbered_name(name, base_of(infname), n);
    return std::string(name.view());
}

EmergencySave save_by_creating(std::string_view infname, std::string_view bytes)
{
    const std::string base = base_of(infname);
    if (create_each_in_turn(base, bytes_source(&bytes)))
        return {true, std::string(kept_name.view()), ""};
    return {false, "", std::string(reason.view())};
}

bool write_new_file(const std::string& path, std::string_view bytes, std::string& why)
{
    CreateStep failed = CreateStep::none;
    const int error = create_exclusive(path, bytes, failed);
    if (error == 0)
        return true;
    set_failure(failed == CreateStep::create ? "can't create" : "can't write", path, error);
    why = reason.view();
    return false;
}

void emergency_canvas(const Canvas* c)
{
    work = c != nullptr ? Work{c, put_canvas, canvas_is_empty, "canvas"} : workspace_work;
}

void prepare_emergency_save(std::string_view infname)
{
    place_count = 0;
    add_place(base_of(infname));
    add_place(no_name_base);
    for (const char* var : {"HOME", "TMPDIR"}) {
        const char* dir = std::getenv(var);
        if (dir != nullptr && *dir != '\0')
            add_place(std::string(dir) + "/" + std::string(no_name_base));
    }
    add_place("/tmp/" + std::string(no_name_base));
}

void note_work_loaded()
{
    loaded_known = false;
    const ByteSource image = work_image();
    loaded_image = bytes_of([&](ByteSink& out) { image(out); });
    loaded_known = true;
}

EmergencyOutcome keep_work()
{
    if (work.empty(work.doc))
        return not_saved("empty");
    const ByteSource image = work_image();
    if (as_loaded(image))
        return not_saved("as it was loaded");
    if (place_count == 0)
        add_place(no_name_base);
    for (std::size_t i = 0; i < place_count; ++i)
        if (save_under(places[i].view(), image))
            return {true, kept_name.view()};
    return {false, reason.view()};
}

EmergencySave emergency_save(std::string_view infname)
{
    prepare_emergency_save(infname);
    return as_save(keep_work());
}

EmergencySave emergency_save() { return emergency_save(infname); }

}  // namespace tap
