#pragma once
// Test builds only: crashes of the editor itself on cue, so that the tests
// can see what a real fault does to the work and the terminal.
#include "platform/host.h"

namespace tap {

// With TAPESTRIUM_TEST_CRASH set to KIND:N in a test build, a host that
// passes everything on to inner and, asked for a key after N keys, crashes
// as KIND says: null (a write through a null pointer), overflow (the stack
// runs out), abort, divide (an integer division by zero) or trap (an illegal
// instruction), or twice (a write through a null pointer, then an abort in
// the last words). Otherwise, and in every other build, inner itself.
Host* crash_on_cue(Host* inner);

// What a crash runs before the program dies (see term::on_crash): with the
// KIND twice, last words that abort before they begin; otherwise, and in
// every other build, last_words itself.
using LastWords = void (*)(int signo, void (*give_back_terminal)());
LastWords last_words_on_cue(LastWords last_words);

}  // namespace tap
