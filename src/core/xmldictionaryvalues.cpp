#include "core/xmldictionaryvalues.h"

#include "platform/base64.h"
#include "platform/folderitem.h"
#include "platform/numberformat.h"
#include "platform/numbers.h"

#include <QDate>
#include <QTime>

namespace XmlValues {

QString realText(double value)
{
    // The reader takes "." as the decimal point whatever the system writes.
    QString text = NumberFormat::Format(value, QStringLiteral("-#.0##############"));
    const QString separator = NumberFormat::DecimalSeparator();
    if (separator != QStringLiteral("."))
        text.replace(separator, QStringLiteral("."));
    return text;
}

double readNumber(const QString &text)
{
    return Numbers::val(text);
}

QString dateText(const Date &date)
{
    return date.sqlDateTime();
}

std::optional<Date> readDate(const QString &text)
{
    // Date and time are read apart: a wall-clock time that the local time
    // zone skips is still the time that was written.
    const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    const QDate d = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime t = parts.size() == 2 ? QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return Date(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QString colorText(const Color &color)
{
    return u'#' + Numbers::hexText(color.rgb());
}

Color readColor(const QString &text)
{
    // More hex digits than a colour holds would make a number no 64-bit
    // integer can hold: such a text reads as the brightest colour, white.
    double value = Numbers::val(QStringLiteral("&h") + text.mid(1));
    if (!(value >= -2147483648.0) || value > 4294967295.0)
        value = value > 0 ? double(0xFFFFFF) : 0;
    return Color::fromRgb(quint32(qint64(value)));
}

QStringList base64Lines(const QByteArray &bytes)
{
    return Base64::Encode(bytes, 45).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray readBase64(const QString &text)
{
    return Base64::Decode(text);
}

QByteArray fileReference(const FolderItem &file)
{
    return file.AbsolutePath().toUtf8();
}

std::shared_ptr<FolderItem> fileFromReference(const QByteArray &reference)
{
    const QString path = QString::fromUtf8(reference);
    if (path.isEmpty())
        return nullptr;
    return FolderItem::fromPath(path);
}

} // namespace XmlValues
