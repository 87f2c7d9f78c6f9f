/*
 * Fills a text field without blocking the event loop for long. The first slice replaces the old
 * text at once; a zero-interval timer then has nextSlice append the others until finish unlocks
 * the field and announces the end.
 */
#include "loot/widgets/slicedtextfill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

SlicedTextFill::SlicedTextFill(QPlainTextEdit *field) : QObject(field), mField(field)
{
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &SlicedTextFill::nextSlice);
}

void SlicedTextFill::fill(const QString &text)
{
    // Ends a fill still running, whose slices would otherwise mix with the new text.
    mTimer.stop();
    mText = text;
    mDone = sliceEnd(0);
    mField->setPlainText(mDone == mText.size() ? mText : mText.left(mDone));
    if (mDone == mText.size()) {
        finish();
        return;
    }
    mField->setReadOnly(true);
    mTimer.start();
}

void SlicedTextFill::finish()
{
    // Stopped before the signal, so isFilling is already false for its receivers.
    mTimer.stop();
    mText.clear();
    mField->setReadOnly(false);
    emit filled();
}

qsizetype SlicedTextFill::sliceEnd(qsizetype from) const
{
    const qsizetype end = std::min(mText.size(), from + kSliceChars);
    if (end == mText.size())
        return end;
    const qsizetype lineEnd = mText.lastIndexOf(u'\n', end - 1);
    // A line end counts only in the slice's second half, from character 100,000 on, so slices
    // never become tiny.
    if (lineEnd >= from + kSliceChars / 2)
        return lineEnd + 1;
    // One very long line: never between the halves of a surrogate pair.
    return mText.at(end - 1).isHighSurrogate() ? end - 1 : end;
}

void SlicedTextFill::nextSlice()
{
    const qsizetype end = sliceEnd(mDone);
    QTextDocument *document = mField->document();
    // The text the program puts in is no step to undo.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(mText).mid(mDone, end - mDone).toString());
    document->setUndoRedoEnabled(undo);
    mDone = end;
    if (mDone == mText.size())
        finish();
}
