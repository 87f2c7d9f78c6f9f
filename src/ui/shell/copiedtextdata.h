#pragma once
// A text put on the clipboard or in a drag: other programs read it as UTF-8
// plain text, with line feeds where asked, and a copy of this program may
// read the text as given under a format of its own. Made at once, it holds
// the text shared, not copied; the conversions of a long text are made on a
// worker thread started here, so neither the copy nor a later read of
// megabytes by another program holds the window for them. A read that
// comes before the worker is done waits for it (or makes them itself if
// the worker has not begun). The worker reads only the text it was given,
// which nothing changes: a string shared is copied before it is written to.
#include <QMimeData>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CopiedTextData : public QMimeData
{
    Q_OBJECT
public:
    enum class LineEnds { AsGiven, LineFeeds };
    // ownFormat, if not empty, carries text itself, line ends and all.
    CopiedTextData(const QString &text, LineEnds lineEnds, const QString &ownFormat = QString());
    ~CopiedTextData() override;

    // The text as given, for this program's own paste: no conversion.
    const QString &givenText() const;
    // The plain text's UTF-8 bytes for a reader on another thread (one that
    // sends them to another program): made there if the worker has not
    // begun them, else waited for. Holds the conversion, not this data.
    std::function<QByteArray()> plainBytesLater() const;
    const QString &ownFormat() const { return mOwnFormat; }

    bool hasFormat(const QString &mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    struct Conversion;
    // The conversions of a text offered already and still held (all of a
    // field selected, so X's selection, then copied), or new ones: a text
    // of megabytes is converted once, not twice over on one worker while a
    // read waits behind the first.
    static std::shared_ptr<Conversion> conversionFor(const QString &text, bool lineFeeds);
    std::shared_ptr<Conversion> mConversion;
    // The text with line feeds, once asked for.
    mutable std::optional<QString> mPlain;
    QString mOwnFormat;
};
