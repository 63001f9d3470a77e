/*
 * Defines the field editor's settings as plain globals; they and reset_settings draw on the same
 * constants, so a start value is changed in one place.
 */
#include "iolib/settings.h"

namespace tap {

namespace {

// The values every setting has when the program starts.
struct Initial {
    char insert = 0;
    int insertx = 60;
    int inserty = 1;
    int colx = 0;
    int coly = 0;
    int trimblanks = 0;
    int colons = 0;
    int nobeep = 0;
};
// Being constexpr, it lets the globals below have their values before any dynamic initialiser
// runs.
constexpr Initial initial;

}  // namespace

char insert = initial.insert;
int insertx = initial.insertx;
int inserty = initial.inserty;
int colx = initial.colx;
int coly = initial.coly;
int trimblanks = initial.trimblanks;
int colons = initial.colons;
int nobeep = initial.nobeep;

void reset_settings()
{
    insert = initial.insert;
    insertx = initial.insertx;
    inserty = initial.inserty;
    colx = initial.colx;
    coly = initial.coly;
    trimblanks = initial.trimblanks;
    colons = initial.colons;
    nobeep = initial.nobeep;
}

}  // namespace tap
