/*
 * Checks what System reports about the user's name, the double-click interval and the menu bar
 * height. The name rule is tried first on given account strings, so its outcome does not depend on
 * the machine, and then against the passwd entry of the user running the tests.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

struct NameCase {
    const char *name;
    QString account;
    QString gecos;
    bool shortName;
    QString expected;
};

TEST(SystemTest, UserNameIsTheFullNameElseTheAccountName)
{
    // At 300 characters this exceeds the 255 a name may have, so the last row expects exactly the
    // first 255.
    const QString longName(300, u'x');
    const std::vector<NameCase> cases = {
        {"full name", "ann", "Ann Lee", false, "Ann Lee"},
        {"full name before room and phones", "ann", "Ann Lee,Room 4,555-1234,,", false, "Ann Lee"},
        {"short name asked", "ann", "Ann Lee", true, "ann"},
        {"no full name", "ann", "", false, "ann"},
        {"empty first field", "ann", ",Room 4", false, "ann"},
        {"blanks trimmed", "ann", "  Ann  ", false, "Ann"},
        {"long name capped", "ann", longName, false, longName.left(255)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(System::NameFromAccount(c.account, c.gecos, c.shortName), c.expected);
    }
}

TEST(SystemTest, LoginUserNameReadsTheAccountDatabase)
{
    const passwd *entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(System::LoginUserName(true), QString::fromLocal8Bit(entry->pw_name));
    // Only non-emptiness is checked, since the full name differs between machines.
    EXPECT_FALSE(System::LoginUserName().isEmpty());
}

TEST(SystemTest, DoubleClickIntervalWithoutAGuiIsHalfASecond)
{
    // The interval is in ticks of a sixtieth of a second: 30 / 60 = 0.5 s.
    EXPECT_EQ(System::DoubleClickTicks(), 30);
}

TEST(SystemTest, NoScreenWideMenuBarTakesRoomAtTheTop)
{
    EXPECT_EQ(System::MenuBarHeight(), 0);
}

} // namespace
