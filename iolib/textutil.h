#pragma once
// Small text routines shared by the field editor and its callers.

namespace tap {

void pad(char* st, int len);                   // st becomes exactly len characters
void trim(char* st);                           // cuts trailing blanks and line feeds
char* strdel(char* st, int start, int count);  // removes count characters at start

}  // namespace tap
