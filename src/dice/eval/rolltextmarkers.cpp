// Cutting the markers of one level out of a roll text: comments between
// double quotes, sound names between "#" and directive blocks between ":".
#include "dice/eval/basecalcclass.h"
#include "dice/eval/dicemodule.h"
#include "model/stringmanipulation.h"
#include "platform/text.h"

namespace {

// The quick test in SetNonCalcItems spells out the same three characters; a marker added only here
// would never be reached in a text without the others.
const QString kMarkers = QStringLiteral("\"#:");

bool nameAccepted(const QStringList *names, const QString &name)
{
    // No list accepts every name, but an empty list accepts none. ParseDirectives differs: there
    // an empty list filters nothing.
    return !names || Text::ListContains(*names, name);
}

} // namespace

// Stores what the accepted markers hold in this node and returns the text without them. Markers
// that are not accepted stay in the text, unread.
QString BaseCalcClass::SetNonCalcItems(const QString &source, const QString &acceptedMarkers,
                                       const QStringList *acceptedNames)
{
    // Most texts hold no marker at all: one plain pass says so at once.
    if (Text::SignsIn(source, "\"#:") == 0)
        return source;
    QString text = source;
    int pos = 1;
    while (pos <= text.size()) {
        // The search skips bracketed blocks and other sections, so markers inside them are left
        // for their own level. Positions are 1-based, and 0 means none.
        const int p = DICE::FindFirstOf(text, kMarkers, pos);
        if (p == 0)
            break;
        const QChar marker = text.at(p - 1);
        // p, used as a 0-based index, is the character after the opener. In 2#a# p is 2 and close
        // is 4, so the content is a, three characters are removed and 2 remains.
        const int close = int(text.indexOf(marker, p)) + 1; // plain search, nothing skipped
        if (close == 0) {
            pos = p + 1; // a lone marker stays in the text
            continue;
        }
        if (!acceptedMarkers.isEmpty() && !acceptedMarkers.contains(marker)) {
            // Going on behind the closing marker keeps it from being taken for the opener of
            // another pair.
            pos = close + 1;
            continue;
        }
        const QString content = text.mid(p, close - p - 1);
        if (marker == u'#') {
            VariantListPtr sounds = OwnValue(CalcKeys::RollSounds).as<VariantListClass>();
            if (!sounds) {
                sounds = std::make_shared<VariantListClass>();
                StoreValue(CalcKeys::RollSounds, sounds);
            }
            sounds->Append(content);
        } else if (marker == u'"') {
            StoreValue(CalcKeys::RollTexts, StringManipulation::AddToString(RollTexts(), content, QStringLiteral(" ")));
        } else {
            // What stands before the first "=" decides for the whole block; a refused block stays
            // in the text.
            const int eq = int(content.indexOf(u'='));
            const QString name = eq < 0 ? content : content.left(eq);
            if (!nameAccepted(acceptedNames, name)) {
                pos = close + 1;
                continue;
            }
            ParseDirectives(content, acceptedNames);
        }
        text.remove(p - 1, close - p + 1);
        // The text behind the cut has moved up to p, so a marker directly following is found next.
        pos = p;
    }
    return text;
}

void BaseCalcClass::ParseDirectives(const QString &block, const QStringList *acceptedNames)
{
    const QString trimmed = Text::Trim(block);
    if (trimmed.isEmpty())
        return;
    // When only templates are wanted, a ";" belongs to the template: Template=a;b is then one
    // template, a;b. Otherwise it would be split into the template a and a directive b without a
    // value.
    const bool templateOnly = acceptedNames && acceptedNames->size() == 1
                              && Text::Equals(acceptedNames->first(), QStringLiteral("Template"));
    const QStringList items = templateOnly ? QStringList{trimmed} : trimmed.split(u';');
    for (const QString &raw : items) {
        const QString item = Text::Trim(raw);
        if (item.isEmpty())
            continue;
        const int eq = int(item.indexOf(u'='));
        const QString name = Text::Trim(eq < 0 ? item : item.left(eq));
        if (acceptedNames && !acceptedNames->isEmpty() && !Text::ListContains(*acceptedNames, name))
            continue;
        if (Text::Equals(name, QStringLiteral("Template"))) {
            AddTemplate(eq < 0 ? QString() : Text::Trim(item.mid(eq + 1)));
            continue;
        }
        // A name without "=" is still set, with an empty value.
        if (eq < 0) {
            SetDirective(name, QString());
            continue;
        }
        // Empty pieces at the front of the value are dropped ("",,d" gives "d").
        QStringList pieces = item.mid(eq + 1).split(u',');
        // Only the front is cleared: ",,a,,b" becomes "a,,b", and a value of nothing but commas
        // becomes empty.
        while (!pieces.isEmpty() && pieces.first().isEmpty())
            pieces.removeFirst();
        SetDirective(name, pieces.join(u','));
    }
}
