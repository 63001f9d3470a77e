#pragma once
// Typed field entry through the line field editor, and spare text utilities.

namespace tap {

int getint(int x, int y, int* i, int w);
int getfloat(int x, int y, float* f, int w, int d);
int getachar(int x, int y, char* ch);
int nonblank(const char* st);
char* lcase(char* st);
char* ucase(char* st);

}  // namespace tap
