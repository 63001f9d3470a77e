#pragma once
// The exports of the command line: FILE loaded as canvas mode loads it, then
// written as a PNG (--export=png) or as UTF-8 text for terminals
// (--export=utf8), with no terminal needed.
#include "app/options.h"

namespace tap {

// o.export_as and o.file are set. Returns the exit status: 0 when the
// picture was written; 1, with a message on standard error, when the file
// could not be read or the picture not drawn or written.
int export_picture(const Options& o);

}  // namespace tap
