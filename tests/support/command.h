#pragma once
// A program run to its end with no terminal: standard input from /dev/null,
// standard output and error caught, for the command-line exports and the
// tools they are checked against.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tap::test {

struct Command {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no '/'
    std::filesystem::path workdir = ".";
    // Set in the program's environment; an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> env = {};
};

struct CommandResult {
    int status = -1;  // the exit status, 128 + the signal, or -1 when it did not run or hung
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs it and waits for its end (a hang guard of 60 s kills it).
CommandResult run_command(const Command& c);

}  // namespace tap::test
