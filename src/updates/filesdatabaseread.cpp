#include "updates/filesdatabaseread.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/classtags.h"
#include "model/xmlelementstream.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "updates/slicedwork.h"
#include "updates/versiondatabases.h"

#include <QDomDocument>
#include <QFile>

namespace Updates {

namespace {

const QString kCaller = QStringLiteral("Updates.ReadFilesVersionDataXML");

// A database up to this size (some 1,000 items) is read whole in one short
// step; a larger one is streamed, which costs no more in all, since a whole
// read of 8 MB holds the event loop for over half a second.
constexpr qint64 kWholeReadBytes = 1024 * 1024;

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
    // as the whole read of a small one does.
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
    QDomDocument scratch;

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
        xml = std::make_unique<XMLmodule::ElementStream>(&source);
        return false;
    }
    bool refuse()
    {
        const XMLmodule::XmlParseError &error = xml->error();
        GlobalModule::xERROR(kCaller + QStringLiteral(" : the file is not valid XML (line ") + QString::number(error.line)
                             + QStringLiteral(", column ") + QString::number(error.column) + QStringLiteral("): ")
                             + error.message + QStringLiteral(" (") + file->AbsolutePath() + QStringLiteral(")"));
        return end(nullptr);
    }
    QString type() const { return xml->attribute(QStringLiteral("Type")); }

    // A child element of the record or of its list, read as FromXML reads it.
    Variant readValue(const Variant &parent)
    {
        // One document serves every element: a new one per item costs more than reading it.
        const QDomElement node = xml->readElement(scratch);
        if (node.isNull())
            return Variant();
        const Variant value = XMLmodule::FromXML(node, parent);
        scratch.removeChild(node);
        return value;
    }
    void listItem()
    {
        ++items;
        if (!Text::Equals(xml->name(), QStringLiteral("ListData"))) {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in VariantListClass.FromXML()"));
            xml->skipElement();
            return;
        }
        if (Text::Equals(type(), QStringLiteral("Object"))) {
            current->myFilesList->ListData.append(Variant());
            xml->skipElement();
            return;
        }
        current->myFilesList->ListData.append(readValue(Variant(current->myFilesList)));
    }
    void recordField()
    {
        const QString &name = xml->name();
        if (Text::Equals(name, QStringLiteral("FilesVersion"))) {
            current->myFilesVersion = readValue(Variant()).toInteger();
        } else if (Text::Equals(name, QStringLiteral("VersionFilesList"))
                   && Text::Equals(type(), QStringLiteral("VariantList"))) {
            current->myFilesList = std::make_shared<VariantListClass>();
            listDepth = depth;
        } else if (Text::Equals(name, QStringLiteral("VersionFilesList"))) {
            current->myFilesList = std::make_shared<VariantListClass>();
            xml->skipElement();
        } else {
            xml->skipElement(); // kept by the record reader, never needed here
        }
    }
    // One token and what it starts; false once the reading ended.
    bool token()
    {
        switch (xml->next()) {
        case Token::Start:
            ++depth;
            if (listDepth && depth == listDepth + 1) {
                listItem();
                --depth; // the item was read to its end
                if (items > kMaxUpdateItems) {
                    GlobalModule::xERROR(kCaller + QStringLiteral(" : the file lists more than %1 items! (").arg(kMaxUpdateItems)
                                         + file->AbsolutePath() + QStringLiteral(")"));
                    return !end(nullptr);
                }
            } else if (recordDepth && depth == recordDepth + 1) {
                recordField();
                if (!listDepth)
                    --depth; // the field was read to its end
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
    while (budget.left())
        for (int i = 0; i < 64; ++i)
            if (!d->token())
                return true;
    return false;
}

FilesVersionDataPtr FilesDatabaseRead::record() const
{
    return d->result;
}

} // namespace Updates
