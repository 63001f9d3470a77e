/*
 * Runs a program with posix_spawn, sends its two output streams to temporary files, and polls
 * until it ends or the deadline passes. The files are read only after the process has been waited
 * for, then removed. Files rather than pipes mean that a program with much output can't block
 * while nobody reads.
 */
#include "tests/support/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

extern char** environ;

namespace tap::test {

namespace {

std::string slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> environment(const Command& c)
{
    // Starts from this process's variables and applies c.env in order, so the last entry for a
    // name wins. The map keeps each name once.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        const size_t eq = kv.find('=');
        if (eq != std::string::npos)
            vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [name, value] : c.env) {
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars)
        out.push_back(name + "=" + value);
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& words)
{
    // The pointers lead into the strings of words, so words must outlive the result and stay
    // unchanged. The closing null ends the list for posix_spawnp.
    std::vector<char*> p;
    for (std::string& w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

CommandResult run_command(const Command& c)
{
    CommandResult r;
    // Process id and clock reading keep the captures of parallel test processes and successive
    // runs apart.
    const std::filesystem::path capture = std::filesystem::temp_directory_path()
                                          / ("tap_command_" + std::to_string(getpid()) + "_"
                                             + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string out = capture.string() + ".out", err = capture.string() + ".err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string dir = c.workdir.string();
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    std::vector<std::string> words = c.argv;
    std::vector<std::string> env = environment(c);
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // The status keeps its default of -1, and err holds this message instead of program
        // output.
        r.err = "could not start " + c.argv[0];
        return r;
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    // WNOHANG makes waitpid return 0 while the program still runs, which lets the loop check the
    // deadline between sleeps of 5 ms.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        kill(pid, SIGKILL);
        // Collects the killed process, so that no zombie stays behind.
        waitpid(pid, &status, 0);
        r.status = -1;
    } else if (WIFEXITED(status)) {
        r.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // As shells report it: a program ended by SIGKILL (9) gives 137.
        r.status = 128 + WTERMSIG(status);
    }
    r.out = slurp(out);
    r.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

}  // namespace tap::test
