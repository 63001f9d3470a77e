#pragma once
// Canvas mode's undo steps: every change to the document (its cells, its
// height, its SAUCE record and iCE state) is one step of the history, made
// when the command that changed it ends, or, for the field editor, when the
// key that changed the row ends. F4 undoes a step, Alt-R redoes it, and the
// cursor goes back to where the change was.
#include "app/editor.h"

namespace tap {

void startsteps(Editor& e);           // the history starts from the document as it is
void openchange(Editor& e);           // a change of the whole document begins
void openchange(Editor& e, int first, int last);  // of rows first..last only
void closechange(Editor& e);          // what changed since it opened becomes a step, unless a tool holds it
void fieldstep(Editor& e, int before, int after);  // a key changed the cursor row
void undostep(Editor& e);             // F4
void redostep(Editor& e);             // Alt-R, Shift-F4

}  // namespace tap
