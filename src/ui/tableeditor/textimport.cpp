#include "ui/tableeditor/textimport.h"

#include "core/prompts.h"
#include "tables/tableclass.h"
#include "tables/tablelimits.h"

#include <QFile>
#include <QStringDecoder>

namespace TextImport {

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

std::shared_ptr<TableClass> FromText(const QString &source)
{
    QString text = source;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    qint64 columns = 1;
    for (const QStringView &line : lines)
        columns = std::max<qint64>(columns, line.count(u';') + 1);
    const qint64 rows = lines.size();
    if (!TableLimits::fits(rows, columns)) {
        Prompts::MsgBox_vl(QStringLiteral("This text file has too many rows or columns to be imported as a table (%1 "
                                          "rows by %2 columns).")
                               .arg(rows)
                               .arg(columns));
        return nullptr;
    }
    auto table = TableClass::New();
    table->thisTable.dimension(int(rows), int(columns));
    const Variant empty{QString()};
    for (int r = 0; r < rows; ++r) {
        const QList<QStringView> fields = lines.at(r).split(u';');
        for (int c = 0; c < columns; ++c)
            table->thisTable.set(r, c, c < fields.size() ? Variant(fields.at(c).toString()) : empty);
    }
    table->ColumnNamesResize(int(columns) - 1);
    for (int c = 0; c < columns; ++c)
        table->SetColumnName(c, QString());
    return table;
}

std::shared_ptr<TableClass> Read(const FolderItemPtr &file)
{
    QFile in(file->NativePath());
    if (!in.open(QIODevice::ReadOnly)) {
        Prompts::FileNotReadableWarning(file, QString());
        return nullptr;
    }
    return FromText(decode(in.readAll()));
}

} // namespace TextImport
