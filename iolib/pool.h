#pragma once
// Private to the page-buffer routines: buffer lookup with on-demand growth.
#include "platform/textpage.h"

namespace tap {

// Buffer n, growing the pool first when n is not yet covered; null when n is
// not a buffer the pool can hold (below 0, or 10 and above).
vscreen* pool_buffer(int n);

// The single-colour attribute of bclear and bwrite: bback * 16 + bfore.
unsigned char buffer_attr();

}  // namespace tap
