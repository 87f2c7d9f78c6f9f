/*
 * Streams a files version database token by token and keeps only a path and a version for each
 * item. The caller repeats step until it stops saying Reading; step opens the file once, then
 * readToken passes each element to startElement and endElement, which track their place by depth
 * alone. The versions are complete only after Done, since a later record in the file discards
 * those of an earlier one.
 */
#include "updates/installedversions.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "platform/text.h"
#include "updates/slicedwork.h"
#include "updates/updateitemclass.h"
#include "updates/versiondatabases.h"

#include <QFile>
#include <QXmlStreamReader>

namespace Updates {

namespace {

const QString kCaller = QStringLiteral("Updates.ReadFilesVersionDataXML");

bool named(QStringView name, const QString &wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

// "Data:Maps:a.xml" gives "Maps:a.xml"; a path without a colon gives an empty string.
QString BelowDataFolder(const QString &path)
{
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : path.mid(colon + 1);
}

struct InstalledVersionsReader::State {
    FolderItemPtr file;
    QFile source;
    QXmlStreamReader xml;
    bool opened = false;
    bool failed = false;
    // Where the reader stands: the depth of the current element, and the
    // depths of the record, its list and the item being read (0: none).
    int depth = 0;
    // With the record under the root these become 2, 3 and 4, and an item's fields lie at depth 5.
    // Each goes back to 0 when its element ends, so elements elsewhere in the file match nothing.
    int recordDepth = 0;
    int listDepth = 0;
    int itemDepth = 0;
    qint64 items = 0;
    bool sawRecord = false;
    QString itemPath;
    qint32 itemVersion = -1;
    Dictionary versions;

    bool open()
    {
        // Set before the first check, so that the opening is tried only once.
        opened = true;
        if (!UsableDatabaseFile(file, kCaller))
            return false;
        // Read from the file as the reader goes: no step holds the whole of it.
        source.setFileName(file->AbsolutePath());
        if (!source.open(QIODevice::ReadOnly)) {
            Prompts::FileNotReadableWarning(file, kCaller);
            return false;
        }
        xml.setDevice(&source);
        return true;
    }
    // Returns false so that readToken can report and stop in one statement.
    bool notXml(const QString &message)
    {
        GlobalModule::xERROR(kCaller + QStringLiteral(" : the file is not valid XML (line ")
                             + QString::number(xml.lineNumber()) + QStringLiteral(", column ")
                             + QString::number(xml.columnNumber()) + QStringLiteral("): ") + message
                             + QStringLiteral(" (") + file->AbsolutePath() + QStringLiteral(")"));
        return false;
    }
    QString type() const { return xml.attributes().value(QStringLiteral("Type")).toString(); }
    void startElement()
    {
        ++depth;
        const QStringView name = xml.name();
        if (depth == 2 && Text::Equals(type(), QStringLiteral("FilesVersionData"))) {
            // The last record of the file is the one read.
            recordDepth = depth;
            versions = Dictionary();
            // The count starts again too, so the cap holds for each record by itself.
            items = 0;
        } else if (recordDepth && depth == recordDepth + 1 && named(name, QStringLiteral("VersionFilesList"))) {
            listDepth = depth;
        } else if (listDepth && depth == listDepth + 1) {
            // Counted before the type is looked at: entries that are no update items use up the
            // cap as well.
            ++items;
            if (Text::Equals(type(), QStringLiteral("UpdateItem"))) {
                itemDepth = depth;
                itemPath.clear();
                // An item without a FileVersion element gets the version a new update item has,
                // not that of the item before it.
                itemVersion = UpdateItemClass().FileVersion;
            } else {
                GlobalModule::xERROR(QStringLiteral("FilesVersionDataClass.ToDict : UpdateItemClass was Nil!"));
            }
        } else if (itemDepth && depth == itemDepth + 1) {
            // A field of the item; a later element of a field wins.
            const bool path = named(name, QStringLiteral("Path_From"));
            const bool version = named(name, QStringLiteral("FileVersion"));
            if (!path && !version)
                return;
            // The type must be taken now: readElementText moves the reader on to the end element,
            // which has no attributes. Text typed as Integer that does not parse gives 0, and " 12
            // " gives 12.
            const bool integer = Text::Equals(type(), QStringLiteral("Integer"));
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            --depth; // readElementText consumed the end of the element
            if (path)
                itemPath = text;
            else
                itemVersion = integer ? text.trimmed().toInt() : Variant(text).toInteger();
        }
    }
    void endElement()
    {
        // The depth is compared before it is lowered, as an end element still belongs to the level
        // its start opened. The item is stored only here because its path and version may come in
        // either order.
        if (itemDepth && depth == itemDepth) {
            itemDepth = 0;
            // Paths as the item gives them: "\" stands for ":".
            const QString path = QString(itemPath).replace(QLatin1Char('\\'), QLatin1Char(':'));
            if (path.isEmpty())
                GlobalModule::xERROR(QStringLiteral("FilesVersionDataClass.ToDict : UpdateItemClass.Path_From was Blank!"));
            else
                versions.setValue(BelowDataFolder(path), Variant(itemVersion));
        } else if (listDepth && depth == listDepth) {
            listDepth = 0;
        } else if (recordDepth && depth == recordDepth) {
            recordDepth = 0;
        }
        --depth;
    }
    // One token; false when the file ended or failed.
    bool readToken()
    {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return notXml(QStringLiteral("a document type declaration is not allowed"));
        case QXmlStreamReader::StartElement:
            startElement();
            // Kept apart from recordDepth, which is 0 again by the end of the file.
            sawRecord = sawRecord || recordDepth != 0;
            // A list of exactly kMaxUpdateItems entries still passes; the next one ends the
            // reading.
            if (items > kMaxUpdateItems) {
                GlobalModule::xERROR(kCaller + QStringLiteral(" : the file lists more than %1 items! (").arg(kMaxUpdateItems)
                                     + file->AbsolutePath() + QStringLiteral(")"));
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            endElement();
            break;
        case QXmlStreamReader::Invalid:
            return notXml(xml.errorString());
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break;
        }
        // readElementText reads on inside startElement, so an error it meets comes after the
        // switch has chosen its case.
        if (xml.hasError())
            return notXml(xml.errorString());
        return true;
    }
};

InstalledVersionsReader::InstalledVersionsReader(const FolderItemPtr &file) : d(std::make_unique<State>())
{
    d->file = file;
}

InstalledVersionsReader::~InstalledVersionsReader() = default;

// Failed is remembered and returned again without touching the file.
InstalledVersionsReader::Outcome InstalledVersionsReader::step()
{
    if (d->failed)
        return Outcome::Failed;
    if (!d->opened && !d->open()) {
        d->failed = true;
        return Outcome::Failed;
    }
    const SliceBudget budget;
    while (budget.left()) {
        // The clock is looked at once per 256 tokens, so a slice can run over by up to one such
        // batch.
        for (int i = 0; i < 256; ++i) {
            if (d->readToken())
                continue;
            // A file without a files record reads as no database at all.
            if (d->xml.tokenType() == QXmlStreamReader::EndDocument && !d->xml.hasError() && d->sawRecord)
                return Outcome::Done;
            d->failed = true;
            // Drops what was read so far, so that a partial list cannot pass for the installed
            // files.
            d->versions = Dictionary();
            return Outcome::Failed;
        }
    }
    return Outcome::Reading;
}

const Dictionary &InstalledVersionsReader::versions() const
{
    return d->versions;
}

} // namespace Updates
