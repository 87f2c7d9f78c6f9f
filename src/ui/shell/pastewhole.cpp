/*
 * Joins a long paste with the text on either side of it ahead of its landing: make builds the
 * whole, and takeFor gives it up only if all three parts still match.
 */
#include "ui/shell/pastewhole.h"

#include "platform/text.h"
#include "ui/shell/textfieldcommands.h"

#include <utility>

PasteWhole::PasteWhole(QString before, QString after, bool lineFeedsOnly)
    : mBefore(std::move(before)), mAfter(std::move(after)), mLineFeedsOnly(lineFeedsOnly)
{
}

void PasteWhole::make(QString &text)
{
    if (mLineFeedsOnly)
        text = TextFieldCommands::WithLineFeeds(text);
    // Tested after the line ends are converted, because the caller's text must be changed even
    // when it is too short to join.
    if (text.size() < kMadeFrom)
        return;
    QString whole;
    whole.reserve(mBefore.size() + text.size() + mAfter.size());
    whole.append(mBefore);
    whole.append(text);
    whole.append(mAfter);
    mText = text;
    std::vector<int> pairs;
    const bool paired = Text::PairPlaces(reinterpret_cast<const char16_t *>(whole.constData()), whole.size(), pairs);
    mWhole.surrogates = !paired || !pairs.empty();
    if (paired)
        mWhole.pairs = std::move(pairs);
    mWhole.text = std::move(whole);
}

std::optional<PasteWhole::Whole> PasteWhole::takeFor(QStringView before, const QString &inserted,
                                                     QStringView after)
{
    // The text read is mostly passed on as it is; one made again on the way
    // is compared.
    if (!holdsWhole() || before != mBefore || after != mAfter || !Text::SameText(inserted, mText))
        return std::nullopt;
    mText = QString();
    // The exchange leaves a null text behind, so holdsWhole() turns false and a second call gets
    // nothing.
    return std::exchange(mWhole, Whole());
}
