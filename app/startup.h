#pragma once

namespace tap {

// Start-up: settings, banner, input name, load, edit, save. argv[1], when
// given, is the input file name.
int main(int argc, char** argv);

}  // namespace tap
