// Styled text as an element: one "Run" child per style run, its style in the
// attribute "Attributes" (flags, red, green, blue, size and font joined by
// "_") and its text in one "Text" child written as a String value.
#include "model/xmlcodec_p.h"
#include "model/xmlreaders_p.h"
#include "model/xmlsink_p.h"
#include "model/xmlmodule.h"

#include "core/globalmodule.h"
#include "core/xmllayout.h"
#include "platform/numbers.h"
#include "platform/styledtext.h"
#include "platform/text.h"

#include <cmath>

namespace XMLmodule {

namespace {

const QString kRun = QStringLiteral("Run");
const QString kText = QStringLiteral("Text");
const QString kAttributes = QStringLiteral("Attributes");
constexpr int kStyleFields = 6;

QString flag(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }

QString attributesText(const StyleRun &run)
{
    const Color c = run.TextColor();
    return flag(run.Bold()) + flag(run.Italic()) + flag(run.Underline()) + u'_' + QString::number(c.red()) + u'_'
           + QString::number(c.green()) + u'_' + QString::number(c.blue()) + u'_' + QString::number(run.Size())
           + u'_' + XmlLayout::xmlSafeText(run.Font());
}

bool flagAt(const QString &text, int index)
{
    return index < text.size() && text.at(index).toUpper() == u'T';
}

int numberField(const QStringList &fields, int index)
{
    const double v = index < fields.size() ? Numbers::val(fields.at(index)) : 0;
    return std::isnan(v) ? 0 : int(qBound(-1.0e6, std::trunc(v), 1.0e6));
}

} // namespace

namespace detail {

// Styles a run from its attributes text. The font is everything after the
// fifth "_", so a font name that holds "_" comes back whole.
void ApplyRunAttributes(StyleRun &run, const QString &attributes)
{
    const QStringList fields = attributes.split(u'_');
    if (attributes.isEmpty() || fields.size() < kStyleFields)
        GlobalModule::xERROR(QStringLiteral("CountFields <> 6 in StyledText_FromXML()"));
    run.SetBold(flagAt(attributes, 0));
    run.SetItalic(flagAt(attributes, 1));
    run.SetUnderline(flagAt(attributes, 2));
    run.SetTextColor(Color(numberField(fields, 1), numberField(fields, 2), numberField(fields, 3)));
    run.SetSize(numberField(fields, 4));
    run.SetFont(fields.size() >= kStyleFields ? QStringList(fields.mid(kStyleFields - 1)).join(u'_') : QString());
}

void WriteStyledText(ValueSink &sink, const StyledText &text, const QString &name, int level, bool closing)
{
    if (text.StyleRunCount() == 0)
        return;
    sink.open(SafeElementName(name), level);
    sink.attribute(QStringLiteral("Type"), QStringLiteral("StyledText"));
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const StyleRunPtr run = text.StyleRun(i);
        sink.open(kRun, level + 1);
        sink.attribute(kAttributes, attributesText(*run));
        WriteValue(sink, Variant(run->Text()), kText, level + 2, false);
        sink.close(level + 1, true);
    }
    sink.close(level, closing);
}

} // namespace detail

void StyledText_ToXML(const StyledTextPtr &text, QDomNode &node, QDomDocument &doc, const QString &name,
                      int indentLevel, bool closingTag)
{
    if (!text)
        return;
    detail::DomSink sink(node, doc);
    detail::WriteStyledText(sink, *text, name, indentLevel, closingTag);
}

StyledTextPtr StyledText_FromXML(const QDomNode &node) { return detail::ReadStyledText(detail::DomNodeRef(node)); }

} // namespace XMLmodule
