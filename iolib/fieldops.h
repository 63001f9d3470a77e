#pragma once
// Private to the line field editor: cursor moves over a field text of len
// characters. Each takes the cursor column n and returns the new one.

namespace tap::field {

int word_left(const char* st, int n);
int word_right(const char* st, int n, int len);
int next_tab(int n, int len);
int end_of_text(const char* st, int len);
int start_of_text(const char* st, int len);
// One past the run that ^T removes from column n: a run of blanks, or the
// rest of a word; the last column never belongs to it.
int word_run_end(const char* st, int n, int len);

}  // namespace tap::field
