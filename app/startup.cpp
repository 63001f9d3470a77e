#include "app/startup.h"

namespace tap {

int main(int, char**) { return 0; }

}  // namespace tap
