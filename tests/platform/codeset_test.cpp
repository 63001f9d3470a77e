// Whether the terminal takes UTF-8 follows the environment's locale, as in
// other terminal programs.
#include "platform/codeset.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tap {
namespace {

// Sets the three locale variables for one case and puts them back after.
class LocaleVariables {
public:
    // A nullptr means the variable is to be unset, not empty. The environment belongs to the whole
    // process, so no other thread should read it while such an object lives.
    LocaleVariables(const char* lc_all, const char* lc_ctype, const char* lang)
    {
        for (int i = 0; i < 3; ++i) {
            const char* now = std::getenv(names[i]);
            // Copied before anything is set, because a later setenv() may make the pointer from
            // getenv() invalid.
            saved[i] = now ? std::optional<std::string>(now) : std::nullopt;
        }
        set(names[0], lc_all);
        set(names[1], lc_ctype);
        set(names[2], lang);
    }
    ~LocaleVariables()
    {
        for (int i = 0; i < 3; ++i)
            set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
    }

private:
    static void set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // An empty optional records that the variable was not set, so the destructor removes it
    // instead of leaving an empty string.
    std::optional<std::string> saved[3];
};

TEST(Codeset, FollowsTheLocaleOfTheEnvironment)
{
    struct Case {
        const char *lc_all, *lc_ctype, *lang;
        bool utf8;
    };
    // The values are in the order in which they take precedence: LC_ALL, LC_CTYPE, LANG.
    const Case cases[] = {
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "C.UTF-8", false},       // LC_ALL first
        {nullptr, "C.UTF-8", "C", true},        // then LC_CTYPE
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "xx_YY.UTF-8", true},  // not installed: its name says it
        {nullptr, nullptr, "xx_YY.utf8", true},
        {nullptr, nullptr, "xx_YY.ISO-8859-1", false},
    };
    for (const Case& c : cases) {
        // Needs a name: an unnamed temporary would put the old values back before the check runs.
        LocaleVariables set(c.lc_all, c.lc_ctype, c.lang);
        EXPECT_EQ(locale_is_utf8(), c.utf8) << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
                                            << " " << (c.lang ? c.lang : "-");
    }
}

TEST(Codeset, AChoiceOverridesTheLocale)
{
    // With a locale that is not UTF-8, the first true below can only come from the choice.
    LocaleVariables c_locale(nullptr, nullptr, "C");
    set_terminal_utf8(true);
    EXPECT_TRUE(terminal_utf8());
    set_terminal_utf8(false);
    EXPECT_FALSE(terminal_utf8());
    set_terminal_utf8(true);
}

}  // namespace
}  // namespace tap
