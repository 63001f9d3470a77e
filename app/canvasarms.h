#pragma once
// Canvas mode's own parts of the editing loop: the view over the canvas, the
// moves that page through it, the status line's extras, iCE colours and the
// SAUCE panel.
#include "ansifile/canvas.h"
#include "app/editor.h"

namespace tap {

void regrid(Editor& e);        // the grids, lines, view and cursor after the canvas changed
void paintoutside(const Editor& e);  // the screen rows below a canvas shorter than the view
bool placeview(Editor& e);     // scrolls the view to the cursor; true when it moved
void follow(Editor& e);        // the same, repainting when it moved
void pageup(Editor& e);        // cursor and view 22 rows up
void pagedown(Editor& e);      // cursor and view 22 rows down
void canvasstatus(const Editor& e);   // the height, and a cut-short load's note
void clearcutnote(Editor& e);         // the note goes, from the screen too
void canvasarm(Editor& e, int retcd); // ^Q R, ^Q C, Alt-I, Alt-S, Alt-W
void showice(const Canvas& c);        // bit 7 shown as the canvas's SAUCE flag says
void saucepanel(Canvas& c);           // reads and edits title, author and group

}  // namespace tap
