#pragma once
// The arms of the keys that only canvas mode binds, and its part of the
// status line and screen: the working colour, the height, a cut-short
// load's note, a command's note, and the glyph bar on row 25.
#include <functional>

#include "ansifile/document.h"
#include "app/editor.h"

namespace tap {

void canvasstatus(const Editor& e);   // the height, the cut note and the note
void clearcutnote(Editor& e);         // the cut note goes, from the screen too
void shownote(const Editor& e);       // the note onto the status line now, while a field is edited
void showice(const Document& d);      // bit 7 shown as the document's iCE state says
void toggleice(Editor& e);            // Alt-I
// Alt-S: reads and edits title, author and group; written, when given, is
// called after each field that changed is written.
void saucepanel(Document& d, const std::function<void()>& written = nullptr);
void saucearm(Editor& e);             // Alt-S, each field changed an undo step of its own
void writepngarm(Editor& e);          // Alt-W: the PNG beside the file, said on the status line
void depositglyph(Editor& e, int n);  // Alt-1 ... Alt-0: glyph n (1-10) of the set, as ^L deposits
void nextset(Editor& e, int by);      // Alt-. (1) and Alt-, (-1): the next or previous glyph set
void pickcell(Editor& e);             // Alt-P: the cell's colour and glyph become the working ones
void redoarm(Editor& e);              // Alt-R, Shift-F4

}  // namespace tap
