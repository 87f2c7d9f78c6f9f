#pragma once
// A quick reader for the plain XML this program writes: UTF-8, elements with
// attributes, text with the predefined entities and character references
// (the program writes a carriage return in a value as "&#xd;"; a text's
// line ends of other programs' files, a carriage return alone or before a
// line feed, are read as XML reads them, as one line feed), comments and
// the usual XML declaration. It answers the few calls the document parser
// makes of QXmlStreamReader and hands out the same tokens for such a
// document, at a small part of the cost per character, which is what a file
// of several megabytes of indentation needs. Anything else it meets (a DTD,
// CDATA, processing instructions, another encoding, a carriage return in an
// attribute value or a comment, a fault of any kind) makes it stop with an
// error; the parser then reads the document again with QXmlStreamReader,
// which accepts or refuses it and words the refusal as before. The
// dictionary files' reader asks for two things more (Options): the layout
// text kept, and a document type declaration that only names an outside DTD
// passed on. A document too large to hold whole is given to the reader in
// parts (InParts), each token read once its bytes are in hand.
#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>

#include <cstring>
#include <utility>
#include <vector>

namespace XmlPlain {

// Whether the bytes from at to end begin with prefix. Inline, so that the
// comparison with a literal is compiled in place: the readers ask it at
// every tag.
inline bool startsWith(const char *at, const char *end, QByteArrayView prefix)
{
    return end - at >= prefix.size() && std::memcmp(at, prefix.data(), size_t(prefix.size())) == 0;
}

// Whether two short runs of bytes (names, values) are the same, compared in
// place rather than by a call.
inline bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.data()[i] != b.data()[i])
            return false;
    return true;
}

struct PlainReadOptions {
    // White space between tags is handed on as text, not passed over.
    bool keepLayout = false;
    // "<!DOCTYPE name PUBLIC "id" "url">" or "<!DOCTYPE name SYSTEM "url">"
    // before the document element is passed on as a DTD token; nothing of
    // it is read. Any other declaration stops the reader.
    bool passOutsideDoctype = false;
    // The document is only checked (and its element names read): a text
    // that is not all white space comes as a stand-in of one letter, and
    // attributes come without their names and values. What the document
    // holds is refused or accepted all the same.
    bool checkOnly = false;
    // The document passed a quick scan of its own already: its texts and
    // attribute values are ASCII without entities, control characters
    // other than tabs and line ends, or markup, and are taken as they stand.
    bool scanned = false;
};

class PlainXmlReader
{
public:
    using Options = PlainReadOptions;
    explicit PlainXmlReader(QByteArrayView utf8, Options options = Options());

    // A reader given its document in parts (addData, then endData), which
    // holds only what it has not read yet. A token whose bytes are not all
    // in hand makes readNext give Invalid with waiting() true; after the
    // next part it goes on from that token. A long text is handed out in
    // pieces as its bytes come, each parted from the next after a blank or
    // a line feed (QXmlStreamReader hands such a text out in pieces too).
    // Any other token of over kLongestWaitingToken bytes stops the reader
    // as a fault does: a fault, too, shows only once its bytes are in hand.
    // Not with passOutsideDoctype, scanned or checkOnly.
    struct InParts {};
    explicit PlainXmlReader(InParts);
    void addData(QByteArrayView bytes);
    // No more of the document comes.
    void endData();
    // Whether the last readNext ran out of the document given so far.
    bool waiting() const { return mWaiting; }
    static constexpr qsizetype kLongestWaitingToken = 1 << 20;
    // The least of a text in hand that is handed out as a piece.
    static constexpr qsizetype kTextPiece = 1 << 16;

    QXmlStreamReader::TokenType readNext();
    bool atEnd() const { return mAtEnd || mFailed; }
    bool hasError() const { return mFailed; }
    void raiseError(const QString &) { mFailed = true; }
    void setNamespaceProcessing(bool) {}

    QStringView name() const { return nameText(); }
    QStringView qualifiedName() const { return nameText(); }
    // The same name as a text of its own, shared by every tag of that name.
    const QString &nameText() const
    {
        // An end tag's name is made only when asked for: the parser does not ask.
        if (!mEndName.isEmpty()) {
            const QByteArrayView name = std::exchange(mEndName, QByteArrayView());
            const QString *kept = name.size() <= SharedTexts::kLongest ? mShared.names.find(name) : nullptr;
            mName = kept ? *kept : QString(QLatin1StringView(name.data(), name.size()));
        }
        return mName;
    }
    QStringView text() const { return mText; }
    // The same text as a text of its own, handed over: a text met before
    // is shared with the others like it.
    QString takeText() { return std::move(mText); }
    // An attribute as the parser's targets read it.
    struct Attribute {
        QString name;
        QString text;
        QStringView qualifiedName() const { return name; }
        QStringView value() const { return text; }
    };
    // The attributes of the start tag just read. Names and short plain
    // values are texts shared by every tag that repeats them.
    const std::vector<Attribute> &attributes() const { return mAttributes; }
    // Never met: such documents stop the reader.
    bool isCDATA() const { return false; }
    QStringView processingInstructionTarget() const { return {}; }
    QStringView processingInstructionData() const { return {}; }

    // A failed reading is always read again by QXmlStreamReader, whose
    // account of the fault is the one reported.
    int error() const { return 0; }
    qint64 lineNumber() const { return 0; }
    // Bytes not read yet.
    qsizetype bytesLeft() const { return mEnd - mPos; }
    qint64 columnNumber() const { return 0; }
    QString errorString() const { return QString(); }

    // Blocks made ready for long texts to come, their pages touched: a text
    // that fills one at least half is read into it, not into fresh memory.
    void giveTextBlocks(std::vector<QString> blocks) { mTextBlocks = std::move(blocks); }

    // A check (checkOnly) reads a longer text in pieces of about this many
    // bytes, each parted from the next after a blank or a line feed.
    static constexpr qsizetype kCheckedPiece = 1 << 14;

private:
    QXmlStreamReader::TokenType fail();
    QXmlStreamReader::TokenType readToken();
    // In parts: no token read, more of the document is needed.
    QXmlStreamReader::TokenType wait();
    // In parts: waits for the rest of the token at the reading place, or
    // stops the reader when the token is too long to wait for.
    QXmlStreamReader::TokenType holdOn();
    // In parts: whether the token at the reading place ends in the bytes in
    // hand (a text: has its '<', or a piece of it does), or may run past
    // them; what it looked through is kept for the next look (mHeld). A
    // token is read first and looked at so only when its reading fails or
    // its text runs to the end of the bytes in hand.
    bool tokenInHand();
    // In parts, before the bytes move: the views into them let go, and the
    // names of the open elements copied.
    void rebase();
    bool readDeclaration();
    QXmlStreamReader::TokenType readStartTag();
    QXmlStreamReader::TokenType readEndTag();
    QXmlStreamReader::TokenType readComment();
    QXmlStreamReader::TokenType readDoctype();
    // A quoted literal, moved past; false when there is none. With pubid
    // only the characters of a public identifier are taken.
    bool skipLiteral(bool pubid);
    QXmlStreamReader::TokenType readText();
    // A name at the reading place, moved past; empty when there is none.
    QByteArrayView readName();
    // Appends the characters of [from, to), which hold no markup; false when
    // they are no proper XML text (bad UTF-8, a control character, "]]>", an
    // entity other than the predefined ones, a reference to a character XML
    // does not allow).
    bool appendText(QString &out, const char *from, const char *to, bool attribute);
    // A check's reading of a text of more than kCheckedPiece bytes, from
    // to to: appendText's answer, a piece at a time into one small buffer
    // (mPiece) rather than the whole text into a buffer of twice its size,
    // and the stand-in as the text unless it is all white space.
    bool checkLongText(const char *from, const char *to);
    // The same, written at out, which it moves past them; room for
    // (to - from) + 1 characters.
    bool writeText(QChar *&out, const char *from, const char *to, bool attribute);
    void skipSpace();

    // Texts made from plain ASCII bytes, kept for the bytes that come again:
    // the same few element names, attribute names and "Type" values make up
    // most of a document's markup, and converting them is the reader's
    // largest cost per tag. Each thread keeps one set for all its readings,
    // as the files a program reads share their markup. A text met a second
    // time is kept as a lasting one (LastingTexts), whose copies are free.
    class SharedTexts
    {
    public:
        // The kept text of bytes of at most kLongest characters, or null the
        // first time they come: most texts of a document come once, and
        // keeping them would cost more than it saves.
        const QString *find(QByteArrayView bytes);
        static constexpr qsizetype kLongest = 40;

    private:
        static constexpr int kCount = 64; // slots, each chosen by the bytes' hash
        struct Entry {
            char bytes[kLongest];
            qsizetype size = -1;
            QString text; // made when the bytes come again
            bool made = false;
        };
        Entry mEntries[kCount];
    };
    struct Shared {
        SharedTexts names;
        SharedTexts values;
        SharedTexts texts;
    };
    static Shared &shared();
    // Whether an attribute value is proper XML; read as text only when it
    // holds more than plain characters.
    bool checkAttributeValue(const char *from, const char *to);
    // The text of a name: shared when it is short and met before, else made here.
    const QString &nameText(QByteArrayView name);

    // The text of an attribute value or a text between tags that needs no
    // more than its ASCII bytes as they stand, from texts; false for any
    // other, which appendText reads.
    bool sharedText(SharedTexts &texts, QString &out, const char *from, const char *to) const;

    const char *mPos;
    const char *mEnd;
    // In parts: the bytes not read yet, the names of the open elements once
    // their tags were let go, and what is known of a token whose bytes are
    // not all in hand: how many were looked through, the quote of a tag's
    // value they end in, and where the last blank or line feed of a text
    // ends among them. A piece of a text ends at mTextCut.
    bool mInParts = false;
    bool mFinal = true; // every byte of the document is in hand
    bool mWaiting = false;
    QByteArray mBytes;
    QByteArray mOpenNames;
    struct Held {
        qsizetype scanned = 0;
        qsizetype lastBreak = 0;
        char quote = 0;
    };
    Held mHeld;
    bool mHolding = false; // the token at the reading place waits for its rest
    qsizetype mTextCut = 0;
    const char *mMarkupStart = nullptr; // of the markup being read
    std::vector<QByteArrayView> mOpen;
    std::vector<QByteArrayView> mAttributeNames; // of the start tag being read
    bool mStarted = false;
    bool mRootSeen = false;
    bool mPendingEnd = false;
    bool mAtEnd = false;
    bool mFailed = false;
    bool mDoctypeSeen = false;
    Options mOptions;
    mutable QString mName;
    mutable QByteArrayView mEndName; // the end tag's name, not yet made into mName
    QString mText;
    QString mPiece; // checkLongText's
    std::vector<QString> mTextBlocks;
    std::vector<Attribute> mAttributes;
    // The bytes each of mAttributes was made from, name and value.
    std::vector<std::pair<QByteArrayView, QByteArrayView>> mAttributeBytes;
    QByteArrayView mLastName; // the last start tag's name, whose text is mLastNameText
    QString mLastNameText;
    Shared &mShared = shared();
    QString mMadeName; // the last name not shared
};

} // namespace XmlPlain
