#pragma once
// Reading the emulated page in tests, with readable dumps for failures.
#include <string>

#include "platform/textpage.h"

namespace tap::test {

void clear_page();                      // the page 80 x 25 again, all 4000 bytes zero, console reset
std::string page_row(int y);            // the character bytes of row y (from 1), every column
std::string page_text(int x, int y, int n);  // n character bytes from (x, y)
unsigned char page_attr(int x, int y);  // the attribute of cell (x, y)
unsigned char page_char(int x, int y);
std::string page_dump();                // every row, printable, for failure messages

vscreen blank_page(unsigned char attr);  // a page of blanks, every cell in attr

}  // namespace tap::test
