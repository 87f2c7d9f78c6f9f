// The texts the XML reader keeps for the life of the program: whole and
// equal to their bytes however many are asked for, after the store is full,
// and after the thread that made them has ended.
#include "core/lastingtexts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(LastingTexts, TextsStayWholeWhenTheStoreIsFullAndAfterTheirThreadEnds)
{
    std::vector<std::pair<QByteArray, QString>> made;
    bool filled = false;
    std::thread worker([&] {
        for (int i = 0; i < 200000 && !filled; ++i) {
            const QByteArray bytes = "Element_" + QByteArray::number(i) + QByteArray(i % 30, 'x');
            if (std::optional<QString> text = XmlPlain::LastingTexts::get(bytes))
                made.emplace_back(bytes, *text);
            else
                filled = true;
        }
        // The same bytes again give the text already kept.
        ASSERT_FALSE(made.empty());
        const std::optional<QString> again = XmlPlain::LastingTexts::get(made.front().first);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->constData(), made.front().second.constData());
    });
    worker.join();
    EXPECT_TRUE(filled) << "the store is bounded";
    ASSERT_GT(made.size(), 1000u);
    for (const auto &[bytes, text] : made)
        ASSERT_EQ(text, QString::fromLatin1(bytes));
    // A copy changed is a text of its own.
    QString changed = made.back().second;
    changed += u'!';
    EXPECT_EQ(made.back().second, QString::fromLatin1(made.back().first));
    // This thread's store is its own, with room still.
    EXPECT_TRUE(XmlPlain::LastingTexts::get("Type"));
}

} // namespace
