#pragma once
// The presenter and the terminal's key source: the only code that talks to
// the terminal.
