#include "updates/filesdatabaseread.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "model/classtags.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "updates/slicedwork.h"
#include "updates/versiondatabases.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

namespace Updates {

namespace {

const QString kCaller = QStringLiteral("Updates.ReadFilesVersionDataXML");

// A database up to this size (some 10,000 items) is read whole in one short
// step, the quickest way; a larger one is streamed.
constexpr qint64 kWholeReadBytes = 8 * 1024 * 1024;

} // namespace

QString BelowDataFolder(const QString &path)
{
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : path.mid(colon + 1);
}

struct FilesDatabaseRead::State {
    FolderItemPtr file;
    QFile source;
    QXmlStreamReader xml;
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
        xml.setDevice(&source);
        return false;
    }
    bool refuse(const QString &message)
    {
        GlobalModule::xERROR(kCaller + QStringLiteral(" : the file is not valid XML (line ") + QString::number(xml.lineNumber())
                             + QStringLiteral(", column ") + QString::number(xml.columnNumber()) + QStringLiteral("): ")
                             + message + QStringLiteral(" (") + file->AbsolutePath() + QStringLiteral(")"));
        return end(nullptr);
    }
    QString type() const { return xml.attributes().value(QStringLiteral("Type")).toString(); }

    // The element the reader stands at, whole, as a node of a document of
    // its own; the reader moves to its end.
    QDomElement element(QDomDocument &doc)
    {
        auto make = [&] {
            QDomElement made = doc.createElement(xml.name().toString());
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                made.setAttribute(attribute.name().toString(), attribute.value().toString());
            return made;
        };
        QDomElement top = make();
        doc.appendChild(top);
        QDomElement at = top;
        for (int inside = 1; inside > 0 && !xml.atEnd();) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: {
                const QDomElement child = make();
                at.appendChild(child);
                at = child;
                ++inside;
                break;
            }
            case QXmlStreamReader::EndElement:
                at = at.parentNode().toElement();
                --inside;
                break;
            case QXmlStreamReader::Characters:
                // Space between elements is no text of the document, as the parser keeps it.
                if (!xml.isWhitespace())
                    at.appendChild(doc.createTextNode(xml.text().toString()));
                break;
            default:
                break;
            }
        }
        return top;
    }
    // A child element of the record or of its list, read as FromXML reads it.
    Variant readValue(const Variant &parent)
    {
        // One document serves every element: a new one per item costs more than reading it.
        const QDomElement node = element(scratch);
        const Variant value = xml.hasError() ? Variant() : XMLmodule::FromXML(node, parent);
        scratch.removeChild(node);
        return value;
    }
    void listItem()
    {
        ++items;
        if (!Text::Equals(xml.name().toString(), QStringLiteral("ListData"))) {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in VariantListClass.FromXML()"));
            xml.skipCurrentElement();
            return;
        }
        if (Text::Equals(type(), QStringLiteral("Object"))) {
            current->myFilesList->ListData.append(Variant());
            xml.skipCurrentElement();
            return;
        }
        current->myFilesList->ListData.append(readValue(Variant(current->myFilesList)));
    }
    void recordField()
    {
        const QString name = xml.name().toString();
        if (Text::Equals(name, QStringLiteral("FilesVersion"))) {
            current->myFilesVersion = readValue(Variant()).toInteger();
        } else if (Text::Equals(name, QStringLiteral("VersionFilesList"))
                   && Text::Equals(type(), QStringLiteral("VariantList"))) {
            current->myFilesList = std::make_shared<VariantListClass>();
            listDepth = depth;
        } else if (Text::Equals(name, QStringLiteral("VersionFilesList"))) {
            current->myFilesList = std::make_shared<VariantListClass>();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement(); // kept by the record reader, never needed here
        }
    }
    // One token and what it starts; false once the reading ended.
    bool token()
    {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return !refuse(QStringLiteral("a document type declaration is not allowed"));
        case QXmlStreamReader::StartElement:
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
        case QXmlStreamReader::EndElement:
            if (listDepth && depth == listDepth) {
                listDepth = 0;
            } else if (recordDepth && depth == recordDepth) {
                recordDepth = 0;
                last = current; // the last record of the file is the one read
            }
            --depth;
            break;
        case QXmlStreamReader::EndDocument:
            return !end(last);
        default:
            break;
        }
        if (xml.hasError())
            return !refuse(xml.errorString());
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
