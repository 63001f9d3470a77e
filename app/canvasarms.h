#pragma once
// The arms of the keys that only canvas mode binds, and its part of the
// status line: the height, a cut-short load's note, a command's note.
#include "ansifile/document.h"
#include "app/editor.h"

namespace tap {

void canvasstatus(const Editor& e);   // the height, the cut note and the note
void clearcutnote(Editor& e);         // the cut note goes, from the screen too
void showice(const Document& d);      // bit 7 shown as the document's iCE state says
void toggleice(Editor& e);            // Alt-I
void saucepanel(Document& d);         // Alt-S: reads and edits title, author and group
void writepngarm(Editor& e);          // Alt-W: the PNG beside the file, said on the status line

}  // namespace tap
