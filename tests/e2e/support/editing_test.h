#pragma once
// A test that runs the editor in a fresh directory and edits an empty
// workspace: the fixture of the tests that start from the editing screen.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {

class EditingTest : public testing::Test {
protected:
    // Starts the editor (on a terminal of type term, when given), answers
    // the input file prompt with Enter and waits for the editing screen.
    Session& start_editing(const std::string& term = "")
    {
        Launch launch{TAP_BINARY, {}, dir_.path()};
        if (!term.empty())
            launch.env = {{"TERM", term}};
        session_.emplace(launch);
        start_empty(*session_);
        return *session_;
    }

    TempDir dir_;
    std::optional<Session> session_;
};

}  // namespace tap::e2e
