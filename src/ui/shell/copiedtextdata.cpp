#include "ui/shell/copiedtextdata.h"

#include "ui/shell/textfieldcommands.h"

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// Shorter texts convert in well under a millisecond when asked.
constexpr qsizetype kWorkerLeast = 256 * 1024;

// One thread for every conversion, kept for the program's life: the memory
// it frees is taken again by its next conversion, where a new thread began
// with none and waited for the system to hand out megabytes afresh.
QThreadPool &worker()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    // Below the window's thread, which it may share a core with: a copy
    // of megabytes converted at once held the window's turns behind it.
    pool.setThreadPriority(QThread::IdlePriority);
    return pool;
}

} // namespace

// The conversions of one text, made once by whoever comes first: the
// worker, or a read that finds it not yet begun; a read that finds it begun
// waits for it.
struct CopiedTextData::Conversion {
    Conversion(const QString &given, bool feeds) : text(given), lineFeeds(feeds) {}

    const QString text;
    const bool lineFeeds;
    std::atomic<bool> begun{false};
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    QByteArray plainBytes;
    QByteArray givenBytes;

    // True if this call made them.
    bool run()
    {
        if (begun.exchange(true))
            return false;
        QString lines = lineFeeds ? TextFieldCommands::WithLineFeeds(text) : text;
        QByteArray bytes = lines.toUtf8();
        // Without a line end to change, both formats are the same bytes.
        QByteArray own = lines.constData() == text.constData() ? bytes : text.toUtf8();
        const std::lock_guard<std::mutex> hold(lock);
        plainBytes = std::move(bytes);
        givenBytes = std::move(own);
        done = true;
        ended.notify_all();
        return true;
    }

    void waitDone()
    {
        if (run())
            return;
        std::unique_lock<std::mutex> hold(lock);
        ended.wait(hold, [this] { return done; });
    }
};

std::shared_ptr<CopiedTextData::Conversion> CopiedTextData::conversionFor(const QString &text, bool lineFeeds)
{
    if (text.size() < kWorkerLeast)
        return std::make_shared<Conversion>(text, lineFeeds);
    // A conversion holds its text, so a block still there with its length
    // is the same text: a string shared is copied before it is written to.
    static std::mutex lock;
    static std::vector<std::weak_ptr<Conversion>> held;
    const std::lock_guard<std::mutex> hold(lock);
    std::erase_if(held, [](const std::weak_ptr<Conversion> &conversion) { return conversion.expired(); });
    for (const std::weak_ptr<Conversion> &entry : held) {
        std::shared_ptr<Conversion> conversion = entry.lock();
        if (conversion && conversion->lineFeeds == lineFeeds && conversion->text.size() == text.size()
            && conversion->text.constData() == text.constData())
            return conversion;
    }
    auto conversion = std::make_shared<Conversion>(text, lineFeeds);
    held.push_back(conversion);
    // The worker holds the conversion while it runs: the data's end does
    // not wait for it.
    worker().start([conversion] {
        // Data let go before the worker began (copied over) needs no bytes.
        if (conversion.use_count() > 1)
            conversion->run();
    });
    return conversion;
}

CopiedTextData::CopiedTextData(const QString &text, LineEnds lineEnds, const QString &ownFormat)
    : mConversion(conversionFor(text, lineEnds == LineEnds::LineFeeds)), mOwnFormat(ownFormat)
{
}

CopiedTextData::~CopiedTextData() = default;

const QString &CopiedTextData::givenText() const { return mConversion->text; }

std::function<QByteArray()> CopiedTextData::plainBytesLater() const
{
    return [conversion = mConversion] {
        conversion->waitDone();
        return conversion->plainBytes;
    };
}

bool CopiedTextData::hasFormat(const QString &mimeType) const
{
    return mimeType == kPlainText || (!mOwnFormat.isEmpty() && mimeType == mOwnFormat);
}

QStringList CopiedTextData::formats() const
{
    QStringList all{kPlainText};
    if (!mOwnFormat.isEmpty())
        all.append(mOwnFormat);
    return all;
}

QVariant CopiedTextData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType))
        return QMimeData::retrieveData(mimeType, type);
    Conversion &conversion = *mConversion;
    const bool own = mimeType != kPlainText;
    // The text itself is asked for on this thread only (a paste, a check
    // that the clipboard holds some): the worker's bytes are not waited for.
    if (type.id() == QMetaType::QString) {
        if (own || !conversion.lineFeeds)
            return conversion.text;
        if (!mPlain)
            mPlain = TextFieldCommands::WithLineFeeds(conversion.text);
        return *mPlain;
    }
    conversion.waitDone();
    return own ? conversion.givenBytes : conversion.plainBytes;
}
