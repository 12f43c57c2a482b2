/*
 * Checks that setup::CurrentUserName takes the login from USER, keeps a short one whole, cuts a
 * 40-character one to 25, and restores USER afterwards.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "setup/settings.h"

namespace {

TEST(CurrentUserName, LongLoginNamesAreCutTo25Characters) {
    const char* saved = getenv("USER");
    const std::string previous = saved ? saved : "";
    const std::string login(40, 'u');
    setenv("USER", login.c_str(), 1);
    EXPECT_EQ(setup::CurrentUserName(), login.substr(0, 25));
    setenv("USER", "ivanov", 1);
    EXPECT_EQ(setup::CurrentUserName(), "ivanov");
    if (saved) setenv("USER", previous.c_str(), 1); else unsetenv("USER");
}

}  // namespace
