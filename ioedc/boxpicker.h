#pragma once
#include "ioedc/boxchars.h"

namespace tap {

// Shows the box-set picker, reads one key and returns the chosen set (the
// current set for a key other than a-i). The screen is left as it was.
const BOXCHARS* get_boxchar();

}  // namespace tap
