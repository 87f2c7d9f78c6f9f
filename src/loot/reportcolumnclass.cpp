/*
 * Fits titles, cell values and dividers to the fixed width of one report column. The three Format
 * methods all end in PadString, which alone applies width and justification, so neighbouring
 * columns line up without separators. The settings are kept as record properties and read again at
 * each call, so a change takes effect on the next text formatted.
 */
#include "loot/reportcolumnclass.h"

#include "core/globalmodule.h"
#include "platform/text.h"

namespace {
const QString kName = QStringLiteral("Name");
const QString kTitle = QStringLiteral("Title");
const QString kJustification = QStringLiteral("Justification");
const QString kWidth = QStringLiteral("Width");
} // namespace

ReportColumnClass::ReportColumnClass(const Variant &parent) : LootRecord(parent)
{
    SetValue(kJustification, QStringLiteral("Left"));
    SetValue(kName, QString());
    // At width 0 every text is cut to nothing, so a column made this way shows nothing until it
    // gets a width.
    SetValue(kWidth, qint32(0));
    SetValue(kTitle, QString());
}

ReportColumnClass::ReportColumnClass(const Variant &parent, const QString &name, const QString &title,
                                     const QString &justification, qint32 width)
    : LootRecord(parent)
{
    // The justification is not checked here; an unknown word is reported only when a text has to
    // be padded.
    SetValue(kJustification, justification);
    SetValue(kName, name);
    SetValue(kWidth, width);
    SetValue(kTitle, title);
}

ReportColumnPtr ReportColumnClass::New(const QString &name, const QString &title, const QString &justification,
                                       qint32 width, const Variant &parent)
{
    return std::make_shared<ReportColumnClass>(parent, name, title, justification, width);
}

QString ReportColumnClass::mName() const { return textOf(kName); }
void ReportColumnClass::setMName(const QString &name) { SetValue(kName, name); }
QString ReportColumnClass::mTitle() const { return textOf(kTitle); }
void ReportColumnClass::setMTitle(const QString &title) { SetValue(kTitle, title); }
QString ReportColumnClass::mJustification() const { return textOf(kJustification); }
void ReportColumnClass::setMJustification(const QString &justification) { SetValue(kJustification, justification); }
qint32 ReportColumnClass::mWidth() const { return integerOf(kWidth, 0); }
void ReportColumnClass::setMWidth(qint32 width) { SetValue(kWidth, width); }

QString ReportColumnClass::FormatTitle() const { return PadString(mTitle()); }

QString ReportColumnClass::FormatData(const Variant &value) const
{
    return value.isNil() ? FormatDivider(QStringLiteral(" ")) : PadString(value.toString());
}

QString ReportColumnClass::FormatDivider(const QString &piece) const
{
    const qint32 width = mWidth();
    // A piece of several characters comes out too long and is cut by PadString: "-=" at width 5 is
    // repeated to ten characters and fitted to "-=-=-".
    return PadString(width > 0 ? piece.repeated(width) : QString());
}

QString ReportColumnClass::PadString(const QString &text) const
{
    const qint32 width = std::max(0, mWidth());
    const qsizetype length = text.size();
    // A text that is too long keeps its start whatever the justification: "12345" at width 3
    // becomes "123".
    if (length > width)
        return text.left(width);
    if (length == width)
        return text;
    const qsizetype room = width - length;
    const QString justification = mJustification();
    if (Text::Equals(justification, QStringLiteral("Left")))
        return text + QString(room, u' ');
    if (Text::Equals(justification, QStringLiteral("Right")))
        return QString(room, u' ') + text;
    // An odd blank goes to the right: 5 characters at width 10 leave room for 5, 2 before the text
    // and 3 after.
    if (Text::Equals(justification, QStringLiteral("MIddle")))
        return QString(room / 2, u' ') + text + QString(room - room / 2, u' ');
    GlobalModule::xERROR(QStringLiteral("Justification unknown:") + justification);
    // The text goes back without padding, so the rest of that report line moves to the left.
    return text;
}
