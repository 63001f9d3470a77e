#pragma once
// What the program waits on: keys, time and sound. The terminal provides one
// host; tests provide a scripted one. The console is the only caller.

#include "platform/frame.h"
#include "platform/key.h"

namespace tap {

// A cell's size on the terminal's screen in pixels; 0 where it is not known.
struct CellSize {
    int width = 0, height = 0;
};

class Host {
public:
    virtual ~Host() = default;
    // The next key.
    virtual Key readkey() = 0;
    // Show the frame on the user's screen, and read nothing else; called
    // before every wait.
    virtual void present(const Frame& frame) { (void)frame; }
    // The size of the user's screen.
    virtual Geometry screen() { return {}; }
    // From now on readkey() also gives Key::resized() when the screen's size
    // has changed, before the keys typed after that.
    virtual void report_resizes() {}
    // The console bell (the character 7 written to the console).
    virtual void bell() {}
    // The speaker: a tone of hz for ms milliseconds.
    virtual void tone(int hz, int ms) { (void)hz; (void)ms; }
    virtual void sleep(int ms) { (void)ms; }
    // Between the steps of a long job that reads no keys: a stop signal
    // that is waiting is served here, as at a key read (the program ends).
    virtual void breakcheck() {}
    // The mouse's presses, drags, releases and wheel as keys (Key::Kind::mouse),
    // where the terminal reports them; off gives the terminal its own use of
    // the mouse back.
    virtual void report_mouse(bool on) { (void)on; }
    // The size of a cell, for mouse reports that count pixels.
    virtual CellSize cell_pixels() { return {}; }
};

// The host in use. Until one is set, a host with no keys is used, whose
// readkey() ends the program: nothing can wait forever on no input.
Host& host();
void set_host(Host* h);

}  // namespace tap
