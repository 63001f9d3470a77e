// The line field editor's settings start as the program starts them.
#include <gtest/gtest.h>

#include "iolib/settings.h"

namespace tap::test {
namespace {

TEST(Settings, ResetGivesTheValuesAtProgramStart)
{
    insert = 1;
    insertx = 5;
    inserty = 6;
    colx = 7;
    coly = 8;
    trimblanks = 1;
    colons = 1;
    nobeep = 1;
    reset_settings();
    EXPECT_EQ(insert, 0);
    EXPECT_EQ(insertx, 60);
    EXPECT_EQ(inserty, 1);
    EXPECT_EQ(colx, 0);
    EXPECT_EQ(coly, 0);
    EXPECT_EQ(trimblanks, 0);
    EXPECT_EQ(colons, 0);
    EXPECT_EQ(nobeep, 0);
}

}  // namespace
}  // namespace tap::test
