#include "ansifile/canvas.h"

#include <algorithm>

namespace tap {

Canvas blank_canvas(int rows) { return blank_document(std::clamp(rows, canvas_min_rows, canvas_max_rows)); }

}  // namespace tap
