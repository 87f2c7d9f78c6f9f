#include "updates/filesdatabaseread.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/classtags.h"
#include "model/xmlelementstream.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "updates/slicedwork.h"
#include "updates/versiondatabases.h"

#include <QFile>
#include <algorithm>
#include <utility>

namespace Updates {

namespace {

const QString kCaller = QStringLiteral("Updates.ReadFilesVersionDataXML");

// A database up to this size (some 1,000 items) is read whole in one short
// step; a larger one is streamed, which costs no more in all, since a whole
// read of 8 MB holds the event loop for over half a second.
constexpr qint64 kWholeReadBytes = 1024 * 1024;
// A streamed database is given to its reader this many bytes at a time: an
// item of many megabytes is read over many steps.
constexpr qint64 kFedBytes = 256 * 1024;

} // namespace

QString BelowDataFolder(const QString &path)
{
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : path.mid(colon + 1);
}

struct FilesDatabaseRead::State {
    using Token = XMLmodule::ElementStream::Token;

    FolderItemPtr file;
    QFile source;
    // Read by the document parser's rules, so that a large database reads
    // as the whole read of a small one does: by the quick reader, and from
    // the start again by the full one when the quick one does not take the
    // file (markup this program does not write, or a fault).
    std::unique_ptr<XMLmodule::ElementStream> xml;
    bool started = false;
    bool ended = false;
    FilesVersionDataPtr result;
    // The record being read, the last one read, and where the reader stands
    // (depths of the record and of its list; 0: outside).
    FilesVersionDataPtr current;
    FilesVersionDataPtr last;
    int depth = 0;
    int recordDepth = 0;
    int listDepth = 0;
    qint64 items = 0;
    // The element read to its end (or passed over), over as many steps as
    // its bytes take, and what it is.
    enum class Whole { None, Item, Version, Skipped };
    Whole whole = Whole::None;
    bool fed = false; // a part of the file was given to the reader since the time was looked at
    QByteArray part;

    bool end(const FilesVersionDataPtr &record)
    {
        result = record;
        ended = true;
        return true;
    }
    bool start()
    {
        started = true;
        if (!UsableDatabaseFile(file, kCaller))
            return end(nullptr);
        if (file->Length() <= kWholeReadBytes)
            return end(ReadFilesVersionDataXML(file));
        // Read from the file as the reader goes: no step holds the whole of it.
        source.setFileName(file->AbsolutePath());
        if (!source.open(QIODevice::ReadOnly)) {
            Prompts::FileNotReadableWarning(file, kCaller);
            return end(nullptr);
        }
        xml = std::make_unique<XMLmodule::ElementStream>(XMLmodule::ElementStream::PlainOnly());
        return false;
    }
    // The file read again from its start by the full reader; false once
    // the reading ended.
    bool readAgain()
    {
        current.reset();
        last.reset();
        depth = recordDepth = listDepth = 0;
        items = 0;
        whole = Whole::None;
        if (!source.seek(0)) {
            Prompts::FileNotReadableWarning(file, kCaller);
            return !end(nullptr);
        }
        xml = std::make_unique<XMLmodule::ElementStream>();
        return true;
    }
    // The next part of the file for the reader; at its end (or a fault of
    // the file), a document not ended is refused.
    void feed()
    {
        fed = true;
        // Into the room of the part before, which the quick reader has copied.
        part.resize(kFedBytes);
        const qint64 read = source.read(part.data(), kFedBytes);
        part.truncate(std::max<qint64>(read, 0));
        if (part.isEmpty())
            xml->endData();
        else
            xml->addData(part);
    }
    bool refuse()
    {
        if (xml->notPlain())
            return !readAgain();
        const XMLmodule::XmlParseError &error = xml->error();
        GlobalModule::xERROR(kCaller + QStringLiteral(" : the file is not valid XML (line ") + QString::number(error.line)
                             + QStringLiteral(", column ") + QString::number(error.column) + QStringLiteral("): ")
                             + error.message + QStringLiteral(" (") + file->AbsolutePath() + QStringLiteral(")"));
        return end(nullptr);
    }
    QString type() const { return xml->attribute(QStringLiteral("Type")); }

    void listItem()
    {
        ++items;
        if (!Text::Equals(xml->name(), QStringLiteral("ListData"))) {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in VariantListClass.FromXML()"));
            whole = Whole::Skipped;
            return;
        }
        if (Text::Equals(type(), QStringLiteral("Object"))) {
            current->myFilesList->ListData.append(Variant());
            whole = Whole::Skipped;
            return;
        }
        whole = Whole::Item;
    }
    void recordField()
    {
        const QString &name = xml->name();
        if (Text::Equals(name, QStringLiteral("FilesVersion"))) {
            whole = Whole::Version;
        } else if (Text::Equals(name, QStringLiteral("VersionFilesList"))
                   && Text::Equals(type(), QStringLiteral("VariantList"))) {
            current->myFilesList = std::make_shared<VariantListClass>();
            listDepth = depth;
        } else if (Text::Equals(name, QStringLiteral("VersionFilesList"))) {
            current->myFilesList = std::make_shared<VariantListClass>();
            whole = Whole::Skipped;
        } else {
            whole = Whole::Skipped; // kept by the record reader, never needed here
        }
    }
    // Reads on the element begun to its end, a child element of the record
    // or of its list read as FromXML reads it; false once the reading ended.
    bool readWhole()
    {
        Variant value;
        if (whole == Whole::Skipped)
            xml->skipElement();
        else
            value = xml->readValue(whole == Whole::Item ? Variant(current->myFilesList) : Variant());
        if (xml->waiting()) {
            feed();
            return true;
        }
        if (xml->refused())
            return !refuse();
        const bool item = listDepth && depth == listDepth + 1;
        switch (std::exchange(whole, Whole::None)) {
        case Whole::Item: current->myFilesList->ListData.append(value); break;
        case Whole::Version: current->myFilesVersion = value.toInteger(); break;
        case Whole::Skipped:
        case Whole::None: break;
        }
        --depth; // the element was read to its end
        if (item && items > kMaxUpdateItems) {
            GlobalModule::xERROR(kCaller
                                 + QStringLiteral(" : the file lists more than %1 items! (").arg(kMaxUpdateItems)
                                 + file->AbsolutePath() + QStringLiteral(")"));
            return !end(nullptr);
        }
        return true;
    }
    // One token and what it starts; false once the reading ended.
    bool token()
    {
        if (whole != Whole::None)
            return readWhole();
        switch (xml->next()) {
        case Token::Start:
            ++depth;
            if (listDepth && depth == listDepth + 1) {
                listItem();
                return readWhole();
            } else if (recordDepth && depth == recordDepth + 1) {
                recordField();
                if (whole != Whole::None)
                    return readWhole();
            } else if (depth == 2 && Text::Equals(type(), QStringLiteral("FilesVersionData"))) {
                current = std::make_shared<FilesVersionDataClass>();
                recordDepth = depth;
            }
            break;
        case Token::End:
            if (listDepth && depth == listDepth) {
                listDepth = 0;
            } else if (recordDepth && depth == recordDepth) {
                recordDepth = 0;
                last = current; // the last record of the file is the one read
            }
            --depth;
            break;
        case Token::Finished:
            return !end(last);
        case Token::Refused:
            return !refuse();
        case Token::Waiting:
            feed();
            break;
        case Token::Other:
            break;
        }
        if (xml->refused())
            return !refuse();
        return true;
    }
};

FilesDatabaseRead::FilesDatabaseRead(const FolderItemPtr &file) : d(std::make_unique<State>())
{
    d->file = file;
}

FilesDatabaseRead::~FilesDatabaseRead() = default;

bool FilesDatabaseRead::step()
{
    if (d->ended)
        return true;
    if (!d->started)
        return d->start();
    RegisterClassTags();
    XMLmodule::AcceptedClassTags accepted({QStringLiteral("AppVersionData"), QStringLiteral("FilesVersionData"),
                                           QStringLiteral("UpdateItem"), QStringLiteral("VariantList")});
    XMLmodule::ReadingScope scope;
    const SliceBudget budget;
    // The time is looked at every few tokens, and after each part of the
    // file given to the reader, whose reading may take as long as many tokens.
    while (budget.left())
        for (int i = 0; i < 64 && !std::exchange(d->fed, false); ++i)
            if (!d->token())
                return true;
    return false;
}

FilesVersionDataPtr FilesDatabaseRead::record() const
{
    return d->result;
}

} // namespace Updates
