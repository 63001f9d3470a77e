#include "iolib/sound.h"

#include "platform/console.h"

namespace tap {

void beep() { con::tone(200, 250); }

// Ten rounds of a high and a low note, 100 ms a round.
void stub()
{
    for (int i = 0; i < 10; ++i) {
        con::tone(400, 50);
        con::tone(200, 50);
    }
}

}  // namespace tap
