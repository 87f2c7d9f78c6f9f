#include "net/filehead.h"

namespace FileHead {

namespace {
qint64 gBytesParsed = 0;
} // namespace

qint64 BytesParsed()
{
    return gBytesParsed;
}

void Scanner::Feed(QByteArrayView more)
{
    if (mDone || more.isEmpty())
        return;
    mTaken += more.size();
    gBytesParsed += more.size();
    mXml.addData(more.toByteArray());
    while (!mDone) {
        const QXmlStreamReader::TokenType token = mXml.readNext();
        if (mXml.hasError()) {
            // The end of what came so far: the reader goes on where it
            // stopped when more comes. Any other fault: no list.
            if (mXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                mDone = true;
            break;
        }
        if (token == QXmlStreamReader::EndDocument)
            mDone = true;
        else
            take(token);
    }
    if (mTaken >= kLongestHead)
        mDone = true;
}

void Scanner::take(QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartElement:
        ++mDepth;
        if (mDepth == 3) {
            mInList = mXml.name() == QStringLiteral("Recipients");
        } else if (mInList && mDepth == 4) {
            mEntryIsRecord = mXml.attributes().value(QStringLiteral("Type")) == QStringLiteral("Participant");
            mEntry.clear();
        } else if (mInList && mDepth == 5 && mEntryIsRecord && mXml.name() == QStringLiteral("Name")) {
            mInName = true;
            mEntry.clear();
        }
        return;
    case QXmlStreamReader::Characters:
        // An entry's own text, or its record's name's own text; nothing
        // of the elements below them.
        if (mInList && ((mDepth == 4 && !mEntryIsRecord) || (mDepth == 5 && mInName)))
            mEntry += mXml.text();
        return;
    case QXmlStreamReader::EndElement:
        if (mInList && mDepth == 5)
            mInName = false;
        else if (mInList && mDepth == 4)
            mNames << mEntry;
        else if (mInList && mDepth == 3) {
            mRecipients = mNames;
            mDone = true;
        }
        --mDepth;
        return;
    default:
        return;
    }
}

std::optional<QStringList> Recipients(QByteArrayView head)
{
    Scanner scanner;
    scanner.Feed(head);
    return scanner.Recipients();
}

} // namespace FileHead
