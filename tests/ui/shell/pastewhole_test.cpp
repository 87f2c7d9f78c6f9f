// A long paste from another program put together with the text around it
// as it is read: given only where the control still holds that text around
// the same pasted text, once; short pastes are left to land as they come.
#include "ui/shell/pastewhole.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Just long enough to be put together with its surroundings.
const QString kLong = QString(PasteWhole::kMadeFrom, u'p');

// Each refused case changes one of the three parts, so a match on the other two is shown not to be
// enough.
TEST(PasteWhole, TheWholeIsGivenOnlyWhereTheTextAroundAndThePasteAreAsItWasMadeFrom)
{
    // Same length as the paste, with one character different, so comparing lengths alone would let
    // it through.
    QString changedPaste = kLong;
    changedPaste[5] = u'q';
    const struct {
        const char *name;
        QString before;
        QString inserted;
        QString after;
        bool given;
    } cases[] = {
        {"as made", QStringLiteral("ab"), kLong, QStringLiteral("cd\u00E9"), true},
        {"a key typed before it", QStringLiteral("abx"), kLong, QStringLiteral("cd\u00E9"), false},
        {"the text after changed", QStringLiteral("ab"), kLong, QStringLiteral("cd"), false},
        {"another text of the same length", QStringLiteral("ab"), changedPaste, QStringLiteral("cd\u00E9"), false},
        {"part of the paste", QStringLiteral("ab"), kLong.left(10), QStringLiteral("cd\u00E9"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PasteWhole whole(QStringLiteral("ab"), QStringLiteral("cd\u00E9"), false);
        QString text = kLong;
        // Takes the paste and joins it with the text before and after that the constructor was
        // given; takeFor later compares all three parts with what the control reports.
        whole.make(text);
        ASSERT_TRUE(whole.holdsWhole());
        const std::optional<PasteWhole::Whole> given = whole.takeFor(c.before, c.inserted, c.after);
        EXPECT_EQ(given.has_value(), c.given);
        if (!c.given)
            continue;
        // Compared inside EXPECT_TRUE so that a failure doesn't print the long texts.
        EXPECT_TRUE(given->text == QStringLiteral("ab") + kLong + QStringLiteral("cd\u00E9"));
        // The accented letter lies outside ASCII but is a single UTF-16 unit, so it doesn't count
        // as a surrogate.
        EXPECT_FALSE(given->surrogates);
        // Once: a second edit is its own.
        EXPECT_FALSE(whole.takeFor(c.before, c.inserted, c.after));
        EXPECT_FALSE(whole.holdsWhole());
    }
}

TEST(PasteWhole, LineEndsAreTurnedAsTheControlTakesThemAndShortPastesAreNotPutTogether)
{
    // With true, make rewrites the caller's string: both "\r\n" and a lone "\r" become "\n". The
    // edit must then be matched with the rewritten text, as takeFor is below.
    PasteWhole fed(QStringLiteral("a"), QStringLiteral("b"), true);
    QString text = QStringLiteral("x\r\ny\rz") + kLong;
    fed.make(text);
    EXPECT_TRUE(text == QStringLiteral("x\ny\nz") + kLong);
    const std::optional<PasteWhole::Whole> given = fed.takeFor(QStringLiteral("a"), text, QStringLiteral("b"));
    ASSERT_TRUE(given);
    EXPECT_TRUE(given->text == QStringLiteral("a") + text + QStringLiteral("b"));

    // With false the line ends stay as they came.
    PasteWhole asGiven(QStringLiteral("a"), QStringLiteral("b"), false);
    QString kept = QStringLiteral("x\r\ny") + kLong;
    asGiven.make(kept);
    EXPECT_TRUE(kept.startsWith(QStringLiteral("x\r\ny")));

    // Line ends are turned in a short paste too, though no whole is kept and takeFor gives
    // nothing.
    PasteWhole shortPaste(QStringLiteral("a"), QStringLiteral("b"), true);
    QString small = QStringLiteral("x\r\ny");
    shortPaste.make(small);
    EXPECT_EQ(small, QStringLiteral("x\ny"));
    EXPECT_FALSE(shortPaste.holdsWhole());
    EXPECT_FALSE(shortPaste.takeFor(QStringLiteral("a"), small, QStringLiteral("b")));
}

TEST(PasteWhole, ACharacterOutsideTheFirstPlaneAnywhereInTheWholeIsTold)
{
    // First the pair opens the text before the paste, at place 0; then that text is empty and the
    // pair follows the long run, at place kLong.size().
    for (const QString &before : {QStringLiteral("\U0001D11E"), QString()}) {
        PasteWhole whole(before, QStringLiteral("b"), false);
        QString text = kLong + (before.isEmpty() ? QStringLiteral("\U0001F600") : QString());
        whole.make(text);
        const std::optional<PasteWhole::Whole> given = whole.takeFor(before, text, QStringLiteral("b"));
        ASSERT_TRUE(given);
        EXPECT_TRUE(given->surrogates);
        // Where the pair is, so that the field need not read the text for it.
        ASSERT_TRUE(given->pairs);
        // Places count UTF-16 units from the start of the whole, and a pair is listed once, by its
        // first half.
        EXPECT_EQ(*given->pairs, std::vector<int>{before.isEmpty() ? int(kLong.size()) : 0});
    }
    PasteWhole plain(QStringLiteral("\u00E9"), QString(), false);
    QString text = kLong;
    plain.make(text);
    const std::optional<PasteWhole::Whole> given = plain.takeFor(QStringLiteral("\u00E9"), text, QString());
    ASSERT_TRUE(given);
    EXPECT_FALSE(given->surrogates);
    // An empty list says that there are no pairs; this differs from the missing list of the lone
    // surrogate below.
    EXPECT_EQ(given->pairs, std::vector<int>{});
    // A lone surrogate is told too, with no places: the field mends it.
    const QString lone(QChar(0xD83D));
    PasteWhole broken(lone, QString(), false);
    text = kLong;
    broken.make(text);
    const std::optional<PasteWhole::Whole> mended = broken.takeFor(lone, text, QString());
    ASSERT_TRUE(mended);
    EXPECT_TRUE(mended->surrogates);
    EXPECT_FALSE(mended->pairs);
}

} // namespace
