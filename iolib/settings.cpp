#include "iolib/settings.h"

namespace tap {

char insert = 0;
int insertx = 60;
int inserty = 1;
int colx = 0;
int coly = 0;
int trimblanks = 0;
int colons = 0;
int nobeep = 0;

}  // namespace tap
