// Placeholder entry until the terminal layer lands.
#include "app/startup.h"

int main(int argc, char** argv) { return tap::main(argc, argv); }
