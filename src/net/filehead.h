#pragma once
// Who a file message is for, read from the start of its XML while the rest
// is still on its way: when the sending copy writes the recipient list
// before the content, the host tells a file for its own user from one it
// only passes on before the file has come whole.
#include <QByteArrayView>
#include <QStringList>
#include <QXmlStreamReader>
#include <optional>

namespace FileHead {

// How far into a file message its recipient list is looked for. A copy
// that writes the list before the content names it within this; this
// program writes it after the content.
constexpr qsizetype kLongestHead = 64 * 1024;

// Reads one message's head as its bytes come, each byte once, however
// small the pieces: a holder that sends a byte per write costs no more
// than one that sends the file whole.
class Scanner
{
public:
    // The bytes of the message that follow those taken so far; nothing
    // more is read once the list came or the head ended without it.
    void Feed(QByteArrayView more);
    // The names of the list once it has come whole (participant records
    // by their names); none while it has not.
    const std::optional<QStringList> &Recipients() const { return mRecipients; }
    // The list came, or will not: the head ran past kLongestHead, or what
    // came is no message.
    bool Done() const { return mDone; }
    qsizetype Taken() const { return mTaken; }

private:
    void take(QXmlStreamReader::TokenType token);

    QXmlStreamReader mXml;
    qsizetype mTaken = 0;
    bool mDone = false;
    std::optional<QStringList> mRecipients;
    // Where the reader stands: the depth of the open elements (the message
    // object's own fields stand at 3: Root, Object, field), inside the list,
    // and the entry under way (a name, or a participant record's name).
    int mDepth = 0;
    bool mInList = false;
    bool mEntryIsRecord = false;
    bool mInName = false;
    QStringList mNames;
    QString mEntry;
};

// The list of a head that has come as far as it has; none while the list
// has not come whole.
std::optional<QStringList> Recipients(QByteArrayView head);

// The bytes of file heads read so far in this process: the work the host
// spends on them, which tests count.
qint64 BytesParsed();

} // namespace FileHead
