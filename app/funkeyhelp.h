#pragma once

namespace tap {

void funkey_help();  // the function-key bar on the key row (25), in blue on light grey

}  // namespace tap
