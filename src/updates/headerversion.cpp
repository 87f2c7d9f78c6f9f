#include "updates/headerversion.h"

#include "model/xmldocuments.h"
#include "model/xmlelementstream.h"

#include <QFile>

#include <limits>
#include <optional>

namespace Updates {

namespace {

const QString kHeaderType = QStringLiteral("GeneralInfo");
// Tokens read between looks at the clock.
constexpr int kTokensBetweenLooks = 256;
// Bytes read from a file before its size is asked.
constexpr qint64 kFirstRead = 64 * 1024;

} // namespace

struct HeaderVersionRead::State {
    enum class Phase { Open, Find, ReadToEnd, Ended };
    FolderItemPtr file;
    QFile source;
    std::unique_ptr<XMLmodule::ElementStream> xml;
    std::shared_ptr<GeneralinfoClass> found;
    Phase phase = Phase::Open;

    void end(std::shared_ptr<GeneralinfoClass> header = nullptr)
    {
        found = std::move(header);
        xml.reset();
        phase = Phase::Ended;
    }
    void open()
    {
        if (!file) {
            end();
            return;
        }
        source.setFileName(file->AbsolutePath());
        if (!source.open(QIODevice::ReadOnly)) {
            end();
            return;
        }
        // As every reader of data files takes it: the header of a file small
        // enough to be read whole only when all of it reads, that of a large
        // one from its start when the start holds it, else again only when
        // all of the file reads.
        // Most data files are small and read whole at once, without a look
        // at their size first, which costs the system as much as the read.
        QByteArray bytes(kFirstRead, Qt::Uninitialized);
        const qint64 first = source.read(bytes.data(), kFirstRead);
        if (first < 0) {
            end();
            return;
        }
        bytes.truncate(first);
        if (first < kFirstRead || !XMLmodule::LargeXmlFile(source.size())) {
            if (first == kFirstRead)
                bytes += source.readAll();
            const std::optional<Variant> header = XMLmodule::FirstValueOfType(bytes, kHeaderType, Variant());
            end(header ? header->as<GeneralinfoClass>() : nullptr);
            return;
        }
        if (!source.seek(0)) {
            end();
            return;
        }
        if (const std::optional<Variant> atStart = XMLmodule::FirstValueOfTypeAtStart(file, kHeaderType, Variant())) {
            end(atStart->as<GeneralinfoClass>());
            return;
        }
        xml = std::make_unique<XMLmodule::ElementStream>(&source);
        phase = Phase::Find;
    }
    // The first element of the header's type in a large file, found and
    // read as every reader of data files finds and reads it.
    void find(const SliceBudget &budget)
    {
        for (int n = 1; phase == Phase::Find; ++n) {
            if (n % kTokensBetweenLooks == 0 && !budget.left())
                return;
            switch (xml->next()) {
            case XMLmodule::ElementStream::Token::Start:
                if (xml->attribute(QStringLiteral("Type")) == kHeaderType) {
                    found = xml->readValue(Variant()).as<GeneralinfoClass>();
                    if (xml->refused() || !found)
                        end();
                    else
                        phase = Phase::ReadToEnd;
                }
                break;
            case XMLmodule::ElementStream::Token::Finished:
            case XMLmodule::ElementStream::Token::Refused:
                end();
                return;
            default:
                break;
            }
        }
    }
    // Past the start of a large file, the rest of it must read too.
    void readToEnd(const SliceBudget &budget)
    {
        for (int n = 1;; ++n) {
            if (n % kTokensBetweenLooks == 0 && !budget.left())
                return;
            const XMLmodule::ElementStream::Token token = xml->next();
            if (token == XMLmodule::ElementStream::Token::Refused) {
                end();
                return;
            }
            if (token == XMLmodule::ElementStream::Token::Finished) {
                end(found);
                return;
            }
        }
    }
};

HeaderVersionRead::HeaderVersionRead(const FolderItemPtr &file) : d(std::make_unique<State>())
{
    d->file = file;
}

HeaderVersionRead::~HeaderVersionRead() = default;

bool HeaderVersionRead::step(const SliceBudget &budget)
{
    if (d->phase == State::Phase::Open)
        d->open();
    if (d->phase == State::Phase::Find)
        d->find(budget);
    if (d->phase == State::Phase::ReadToEnd)
        d->readToEnd(budget);
    return d->phase == State::Phase::Ended;
}

std::shared_ptr<GeneralinfoClass> HeaderVersionRead::result() const
{
    return d->phase == State::Phase::Ended ? d->found : nullptr;
}

std::shared_ptr<GeneralinfoClass> ReadHeaderVersion(const FolderItemPtr &file)
{
    HeaderVersionRead read(file);
    const SliceBudget unlimited(std::numeric_limits<qint64>::max());
    while (!read.step(unlimited)) {
    }
    return read.result();
}

} // namespace Updates
