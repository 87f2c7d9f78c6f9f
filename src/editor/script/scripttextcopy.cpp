/*
 * Copies a GapBuffer's text in parts and hands the whole to a callback. start drops any copy under
 * way and calls readPart, which re-arms a zero-interval timer until the end is reached. stop
 * clears all progress, and a set mStorage is what marks a copy as running.
 */
#include "editor/script/scripttextcopy.h"

#include "editor/gapbuffer.h"

ScriptTextCopy::ScriptTextCopy(QObject *parent, std::function<void(const QString &)> finished)
    : QObject(parent), mFinished(std::move(finished))
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &ScriptTextCopy::readPart);
}

void ScriptTextCopy::start(std::shared_ptr<const GapBuffer> storage)
{
    stop();
    if (!storage)
        return;
    mStorage = std::move(storage);
    mLength = mStorage->Length();
    readPart();
}

void ScriptTextCopy::stop()
{
    mTimer.stop();
    mStorage.reset();
    mText = QString();
    mRead = 0;
}

void ScriptTextCopy::readPart()
{
    if (!mStorage)
        return;
    const int length = mStorage->Length();
    if (length != mLength) {
        stop();
        return;
    }
    if (mRead == 0 && length <= kPart) {
        const QString whole = mStorage->getText(0, length);
        stop();
        mFinished(whole);
        return;
    }
    // Room for a few characters beyond the plane, two units each, without
    // counting them first: that would read all the text in this turn.
    if (mRead == 0)
        mText.reserve(qsizetype(length) + length / 16 + 16);
    mText += mStorage->getText(mRead, std::min(kPart, length - mRead));
    // A length of 2,500,000 is read as 1,048,576, then 1,048,576, then 402,848.
    mRead = std::min(mRead + kPart, length);
    if (mRead < length) {
        mTimer.start();
        return;
    }
    // Moved out first because stop clears mText. Stopping before the callback lets it start a new
    // copy.
    const QString whole = std::move(mText);
    stop();
    mFinished(whole);
}
