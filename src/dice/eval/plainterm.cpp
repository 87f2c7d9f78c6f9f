/*
 * Turns the text of a single term into a value and draws it in colour. PlainTermNode gathers text
 * through AddSymbol, and the first request for its value evaluates that text as a bracketed
 * sub-roll, a dice term or a number. In each case the outcome is a PlainDieRecord stored under
 * CalcKeys::Result, which holds the unsigned total and, for rolled dice, the dice themselves. The
 * sign is stored apart and multiplied in when the value is read. A sub-roll is also kept under its
 * own key, so that display, dropping, sounds, texts and scripts can be passed on to it.
 */
#include "dice/eval/plainterm_p.h"

#include "core/globalmodule.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/eval/termstyle_p.h"
#include "model/numberformatting.h"
#include "platform/dictionary.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <algorithm>
#include <vector>

namespace {

const QString kRolls = QStringLiteral("Rolls");
const QString kNumDrop = QStringLiteral("NumDrop");
const QString kDropThese = QStringLiteral("DropThese");
const QString kCalc = QStringLiteral("Calc");
const QString kComputed = QStringLiteral("Computed");
const QString kSign = QStringLiteral("Sign");
const QString kSubRoll = QStringLiteral("SubRoll");

using namespace TermStyle;

// Reads the digits at pos; -1 when there are none.
int readCount(const QString &text, qsizetype &pos)
{
    // pos is left on the first character that is not a digit, so calls can be chained along one
    // text. For "12d6" from 0 this gives 12 and leaves pos at 2, on the "d".
    const qsizetype begin = pos;
    while (pos < text.size() && text.at(pos).isDigit())
        ++pos;
    if (pos == begin)
        return -1;
    // At most ten digits are converted, so the 64-bit number cannot overflow; the result is then
    // capped to fit an int. 9999999999 becomes 2147483647.
    const qint64 n = text.mid(begin, pos - begin).left(10).toLongLong();
    return int(qMin<qint64>(n, 2147483647));
}

} // namespace

// --- The die record ------------------------------------------------------------------

PlainDieRecord::PlainDieRecord(const TablePtr &directives, const Variant &parent) : BaseCalcClass(directives, parent)
{
    // The list has to exist from the start, because Append silently ignores a value when there is
    // none to push to.
    StoreValue(kRolls, std::make_shared<VariantListClass>());
    StoreValue(kNumDrop, qint32(0));
    StoreValue(CalcKeys::Result, qint32(0));
}

BaseCalcPtr PlainDieRecord::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return std::make_shared<PlainDieRecord>(directives, parent);
}

VariantListPtr PlainDieRecord::GetRolls() const { return OwnValue(kRolls).as<VariantListClass>(); }
double PlainDieRecord::orderValue() const { return OwnValue(CalcKeys::Result).toDouble(); }
void PlainDieRecord::SetResult(double value) { StoreValue(CalcKeys::Result, value); }

void PlainDieRecord::Append(double value)
{
    if (const VariantListPtr rolls = GetRolls())
        rolls->Push(value);
}

// Drops the lowest dice and totals the rest. The stored rolls keep their order, since only a copy
// is sorted. With 6, 4, 4, 1 and numDrop 2, kept is 2, the total is 10, and DropThese counts one 4
// and one 1.
void PlainDieRecord::DoTotal(int numDrop, const TablePtr &directives)
{
    Q_UNUSED(directives);
    std::vector<double> dice;
    if (const VariantListPtr rolls = GetRolls())
        for (const Variant &v : std::as_const(rolls->ListData))
            dice.push_back(v.toDouble());
    std::sort(dice.begin(), dice.end(), std::greater<double>());
    // The bound keeps kept between 0 and the number of dice: a negative drop count drops none, one
    // that is too large drops them all and leaves a total of 0.
    const int kept = int(dice.size()) - qBound(0, numDrop, int(dice.size()));
    double total = 0;
    auto dropThese = std::make_shared<Dictionary>();
    for (int i = 0; i < int(dice.size()); ++i) {
        if (i < kept) {
            total += dice[size_t(i)];
        } else {
            const QString key = Numbers::doubleText(dice[size_t(i)]);
            dropThese->setValue(key, dropThese->value(key).toInteger() + 1);
        }
    }
    StoreValue(kNumDrop, qint32(dice.size()) - kept);
    StoreValue(CalcKeys::Result, total);
    StoreValue(kDropThese, dropThese);
}

void PlainDieRecord::ShowRollResult(StyledText &styled, bool showTotal)
{
    const VariantListPtr rolls = GetRolls();
    if (!rolls || rolls->IsEmpty())
        return;
    const bool dropped = Dropped();
    const bool underline = DoUnderline();
    SortRolls(rolls, TablePtr());
    // DropThese is first stored by DoTotal, so a record without it shows no single die as dropped.
    const DictionaryPtr counts = OwnValue(kDropThese).as<Dictionary>();
    Dictionary left = counts ? *counts : Dictionary();
    const Color plain = dropped ? kGrey : underline ? kGreen : kBlack;
    AppendRun(styled, QStringLiteral("("), plain, !dropped);
    for (int i = 0; i < rolls->Count(); ++i) {
        const double die = rolls->ListData.at(i).toDouble();
        const QString key = Numbers::doubleText(die);
        // Dropped dice are known by value, not by position, and the count is used up as they are
        // shown. If one of two 4s was dropped, the first 4 reached is grey and the second is not.
        const bool dieDropped = left.value(key).toInteger() > 0;
        if (dieDropped)
            left.setValue(key, left.value(key).toInteger() - 1);
        const bool grey = dropped || dieDropped;
        AppendRun(styled, StringManipulation::FormatInteger(qint32(die)), grey ? kGrey : kGreen, !grey && !underline);
        if (i < rolls->Count() - 1)
            AppendRun(styled, QStringLiteral(", "), grey ? kGrey : underline ? kGreen : kBlack);
    }
    AppendRun(styled, QStringLiteral(")"), plain, !dropped);
    if (!showTotal)
        return;
    AppendRun(styled, QStringLiteral("="), underline ? kGreen : dropped ? kGrey : kBlack);
    AppendRun(styled, StringManipulation::FormatRollResult(orderValue()), dropped ? kGrey : underline ? kGreen : kRed,
              !dropped);
}

// --- The term ---------------------------------------------------------------------

PlainTermNode::PlainTermNode(const QString &diceSet, const TablePtr &directives, const Variant &parent)
    : BaseCalcClass(directives, parent)
{
    StoreValue(CalcKeys::DiceSet, diceSet);
    StoreValue(kCalc, QString());
    StoreValue(kComputed, false);
    StoreValue(kSign, 1.0);
    StoreValue(CalcKeys::Result, Variant());
    StoreValue(kSubRoll, Variant());
}

BaseCalcPtr PlainTermNode::NewBlank(const TablePtr &directives, const Variant &parent) const
{
    return std::make_shared<PlainTermNode>(QString(), directives, parent);
}

// Text added once the value has been computed is stored but no longer evaluated, as the Computed
// flag stays set.
void PlainTermNode::AddSymbol(const QString &text) { StoreValue(kCalc, OwnValue(kCalc).toString() + text); }

BaseCalcPtr PlainTermNode::record() const { return OwnValue(CalcKeys::Result).as<BaseCalcClass>(); }
BaseCalcPtr PlainTermNode::nestedRoll() const { return OwnValue(kSubRoll).as<BaseCalcClass>(); }

double PlainTermNode::GetValue_Override()
{
    if (!OwnValue(kComputed).toBoolean()) {
        // The flag is set before the work, so the dice are rolled once however often the value is
        // asked for, and a request arriving during evaluation does not start a second one.
        StoreValue(kComputed, true);
        const QString text = SetNonCalcItems(OwnValue(kCalc).toString(), QString(), nullptr);
        // The text is stored back so that Show_Override displays the same text that evaluate
        // reads.
        StoreValue(kCalc, text);
        evaluate(text);
    }
    const BaseCalcPtr result = record();
    // The record's total is unsigned, so this is where "-2d6" with a total of 7 becomes -7.
    // Without a record the term counts as 0.
    return result ? OwnValue(kSign).toDouble() * result->GetValue() : 0.0;
}

// Stores the sign and the record that GetValue_Override reads afterwards; its own return value is
// not used there.
double PlainTermNode::evaluate(const QString &source)
{
    QString text = Text::Trim(source);
    double sign = 1;
    if (!text.isEmpty() && (text.at(0) == u'-' || text.at(0) == u'+')) {
        sign = text.at(0) == u'-' ? -1 : 1;
        // One leading sign is taken off. In "--5" the second stays in the text and is reported
        // below as an unknown term.
        text = Text::Trim(text.mid(1));
    }
    StoreValue(kSign, sign);
    const TablePtr directives = mDirectives();
    // FindStr counts from 1, so a match equal to the size means that the bracket found is the last
    // character: 5 in "[2d6]".
    if (text.startsWith(u'[') && DICE::FindStr(text, QStringLiteral("]"), 1) == text.size()) {
        const RollPtr roll = RollClass::New(directives, Variant(selfPointer()));
        // Passing false makes this a nested roll, which leaves the preparation and ending of the
        // roll in progress to the outermost one.
        roll->Calculate(DiceSet(), text.mid(1, text.size() - 2), false);
        StoreValue(kSubRoll, roll);
        // This record holds a total but no dice; the sub-roll itself is what Show_Override draws.
        auto total = std::make_shared<PlainDieRecord>(directives, Variant());
        total->SetResult(roll->GetValue());
        StoreValue(CalcKeys::Result, total);
        return sign * roll->GetValue();
    }
    qsizetype pos = 0;
    const int count = readCount(text, pos);
    // A missing count leaves pos where it was, so "d6" gets here with count -1. In "3d6~1" the
    // count is 3, the sides 6 and the drop 1.
    if (pos < text.size() && QStringLiteral("dDmMnN").contains(text.at(pos))) {
        const QChar kind = text.at(pos++).toLower();
        const int sides = readCount(text, pos);
        int drop = 0;
        if (pos < text.size() && text.at(pos) == u'~') {
            ++pos;
            drop = qMax(0, readCount(text, pos));
        }
        // Only a text read to its end is rolled as dice; with anything left over it goes on to be
        // read as a number.
        if (pos == text.size()) {
            RollPtr dropRoll;
            if (drop > 0) {
                dropRoll = RollClass::New(directives);
                // A roll with a stored result returns it as its value without computing anything,
                // which lets a plain number be passed where a roll is expected.
                dropRoll->SetResult(drop);
            }
            const BaseCalcPtr dice = DICE::RollDiceValue(
                count < 0 ? 1 : count, sides <= 0 ? 20 : sides, nullptr, nullptr, dropRoll, directives,
                kind == u'm' ? QStringLiteral("Maximum") : kind == u'n' ? QStringLiteral("Minimum") : QStringLiteral("Dice"));
            StoreValue(CalcKeys::Result, dice);
            return sign * dice->GetValue();
        }
    }
    auto total = std::make_shared<PlainDieRecord>(directives, Variant());
    // An empty text is not reported. After a report the term still gets a record, so its value can
    // be read as usual.
    if (!text.isEmpty() && !(text.at(0).isDigit() || text.at(0) == u'.'))
        GlobalModule::xERROR(QStringLiteral("Unknown term in a roll: ") + source);
    total->SetResult(DICE::NumberInRollText(text));
    StoreValue(CalcKeys::Result, total);
    return sign * total->GetValue();
}

void PlainTermNode::Show_Override(StyledTextPtr &styled, bool showResult, bool ignoreTemplates)
{
    Q_UNUSED(ignoreTemplates);
    const Color colour = Dropped() ? kGrey : DoUnderline() ? kGreen : kBlack;
    const QString text = OwnValue(kCalc).toString();
    const auto roll = std::dynamic_pointer_cast<RollClass>(nestedRoll());
    // A bracketed term has both a sub-roll and a record, so this case comes first and returns
    // before the record is looked at.
    if (roll) {
        AppendRun(*styled, QStringLiteral("["), colour);
        roll->ShowForBracketCalculation(styled, false);
        AppendRun(*styled, QStringLiteral("]"), colour);
        if (showResult) {
            AppendRun(*styled, QStringLiteral("="), colour);
            // GetValue includes the sign here, while a dice term shows its record's unsigned total
            // after a text that still carries the sign.
            AppendRun(*styled, StringManipulation::FormatRollResult(GetValue()), Dropped() ? kGrey : kRed, !Dropped());
        }
        return;
    }
    const auto dice = std::dynamic_pointer_cast<PlainDieRecord>(record());
    AppendRun(*styled, Text::Trim(text), colour);
    // The record of a plain number has no dice, so only its text is shown, without brackets or a
    // repeated total.
    if (dice && dice->GetRolls() && !dice->GetRolls()->IsEmpty())
        dice->ShowRollResult(*styled, showResult);
}

// Both parts keep their own state and are drawn separately, so each has to be told. Before
// evaluation neither exists and nothing is passed on.
void PlainTermNode::Drop_Override(bool dropped)
{
    if (const BaseCalcPtr r = record())
        r->Drop(dropped);
    if (const BaseCalcPtr r = nestedRoll())
        r->Drop(dropped);
}

void PlainTermNode::SetUnderline_Override(bool underline)
{
    if (const BaseCalcPtr r = record())
        r->SetUnderline(underline);
    if (const BaseCalcPtr r = nestedRoll())
        r->SetUnderline(underline);
}

void PlainTermNode::SetDiceSet_Override(const QString &name)
{
    if (const BaseCalcPtr r = nestedRoll())
        r->SetDiceSet(name);
}

VariantListPtr PlainTermNode::RollSounds_Override()
{
    // The sounds are merged into a new list, so that the term's stored one does not take in those
    // of the sub-roll.
    auto all = std::make_shared<VariantListClass>();
    all->UnionWith(OwnValue(CalcKeys::RollSounds).as<VariantListClass>(), false, false);
    if (const BaseCalcPtr r = nestedRoll())
        all->UnionWith(r->RollSounds(), false, false);
    return all;
}

VariantListPtr PlainTermNode::RollStrings_Override()
{
    auto all = std::make_shared<VariantListClass>();
    if (!RollTexts().isEmpty())
        all->Append(RollTexts());
    if (const BaseCalcPtr r = nestedRoll())
        all->UnionWith(r->RollStrings(), false, false);
    return all;
}

void PlainTermNode::StripSounds_Override()
{
    // A new list replaces the old one instead of emptying it, so anyone still holding the old list
    // keeps its contents.
    StoreValue(CalcKeys::RollSounds, std::make_shared<VariantListClass>());
    if (const BaseCalcPtr r = nestedRoll())
        r->StripSounds();
}

void PlainTermNode::StripComments_Override()
{
    StoreValue(CalcKeys::RollTexts, QString());
    // RollStrings_Override merges the sub-roll's texts, so they must be stripped there too or they
    // would show up again.
    if (const BaseCalcPtr r = nestedRoll())
        r->StripComments();
}

// The flag matters only to the sub-roll; the term's own scripts are returned whatever its value.
VariantListPtr PlainTermNode::RollScripts_Override(bool flag)
{
    auto all = std::make_shared<VariantListClass>();
    all->UnionWith(OwnValue(CalcKeys::RollScripts).as<VariantListClass>(), false, false);
    if (const BaseCalcPtr r = nestedRoll())
        all->UnionWith(r->RollScripts(flag), false, false);
    return all;
}
