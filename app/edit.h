#pragma once
#include <functional>

#include "ansifile/canvas.h"
#include "app/policy.h"

namespace tap {

// Asked once End or ^W has ended the loop (row 24 cleared), with whether the
// work differs from what it was when the loop began: true leaves; false goes
// on editing with the screen and the cursor as they were. Without it, End
// and ^W leave at once.
using LeaveCheck = std::function<bool(bool changed)>;

// The editing loop over the document, as the policy says, until End or ^W
// (and mayleave) end it; the cursor starts at (*px, *py) and is left there.
int edit(Document& doc, const Policy& policy, int* px, int* py, const LeaveCheck& mayleave = nullptr);
// The same loop over a whole canvas, shown 22 rows at a time on screen rows
// 1-22 with the view following the cursor; *py is a canvas row. source: what
// the load left out (rows past the limit are said until the first key).
int editcanvas(Canvas& c, int* px, int* py, const LoadedFile& source = {}, const LeaveCheck& mayleave = nullptr);

}  // namespace tap
