#include "ansifile/workspace.h"

namespace tap {

grid screen{};
grid colormap{};
std::string infname;

}  // namespace tap
