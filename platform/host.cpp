/*
 * Keeps one current host pointer that is never null: passing null to set_host() restores the
 * built-in host, whose key read exits with status 2.
 */
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

namespace tap {

namespace {

class NoInput : public Host {
public:
    Key readkey() override
    {
        std::fputs("tapestrium: no key source\n", stderr);
        std::exit(2);
    }
};

NoInput noinput;
Host* current = &noinput;

}  // namespace

Host& host() { return *current; }
void set_host(Host* h) { current = h ? h : &noinput; }

}  // namespace tap
