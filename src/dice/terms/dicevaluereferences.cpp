// Terms that stand for another roll: a linked dice button (_name_), a
// dice-set variable ($name$), a table roll (|table, sub, options|), and the
// forced roll request (?roll, everyone, public?) that asks other
// participants to make a roll and rolls nothing here.
#include "dice/terms/dicevalueclass.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#if VL_DICE_HAS_SETS
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/sets/rollvalues.h"
#endif
#include "dice/eval/rollclass.h"
#include "dice/terms/rollresult.h"
#include "dice/terms/termhelpers_p.h"
#include "dice/terms/tablerequest_p.h"
#include "dice/terms/termhooks.h"
#include "model/stringmanipulation.h"
#include "model/variantsconvert.h"
#include "platform/text.h"
#include "tables/tablerolling.h"

using namespace TermKeys;

namespace {

// Splits at each "," outside sections; every piece trimmed.
QStringList splitParameters(const QString &text)
{
    // FindStr counts from 1 and gives 0 when nothing is found, so "Loot, Gems, 2" is cut at 5 into
    // "Loot" and " Gems, 2". Even an empty text yields one empty piece, so the list is never
    // empty.
    QStringList pieces;
    QString rest = text;
    for (;;) {
        const int comma = DICE::FindStr(rest, QStringLiteral(","), 1);
        if (comma == 0) {
            pieces.append(Text::Trim(rest));
            return pieces;
        }
        pieces.append(Text::Trim(rest.left(comma - 1)));
        rest = rest.mid(comma);
    }
}

// Cuts text at its first "," outside sections: what comes before, and after.
std::pair<QString, QString> cutAtComma(const QString &text)
{
    const int comma = DICE::FindStr(text, QStringLiteral(","), 1);
    if (comma == 0)
        return {text, QString()};
    return {text.left(comma - 1), text.mid(comma)};
}

} // namespace

// openPos is the 1-based position of the opening mark: for "_Hit_" with openPos 1 the closing mark
// is found at 5, and mid(1, 3) gives "Hit".
void DiceValueClass::calcReference(QString &text, int code, int openPos)
{
    StoreValue(RollType, qint32(code));
    const QChar mark = text.at(openPos - 1);
    // Table parameters are roll texts that may hold marks of their own, so the last mark closes a
    // table roll, while a name ends at the next one.
    int closePos = code == KindTable ? int(text.lastIndexOf(mark)) + 1 : Text::InStrExact(openPos + 1, text, mark);
    // Without a closing mark the name runs to the end of the text.
    if (closePos <= openPos)
        closePos = int(text.size()) + 1;
    const QString name = text.mid(openPos, closePos - openPos - 1);
    StoreValue(LinkedRollName, name);
    // Empties the caller's string: text before or after the marks goes with the reference.
    text.clear();

    RollPtr roll;
    // Nested references share this counter. A refusal deeper down changes it while this call still
    // waits, so each calcReference on the way back finds a difference from its own snapshot and
    // gives up its roll too.
    const int refusalsBefore = TermHelpers::ReferenceRefusals();
    TermHelpers::NestingGuard depth(TermHelpers::ReferenceDepth(), DiceTerms::kMaxReferenceDepth);
    if (!depth.Entered()) {
        ++TermHelpers::ReferenceRefusals();
        GlobalModule::xERROR(QStringLiteral("DiceValueClass : the roll of ") + QString(mark) + name + QString(mark)
                             + QStringLiteral(" goes through more than ")
                             + QString::number(DiceTerms::kMaxReferenceDepth)
                             + QStringLiteral(" buttons, variables, tables or scripts that roll one another;"
                                              " it counts 0."));
    } else if (code == KindLinkedRoll) {
#if VL_DICE_HAS_SETS
        roll = std::dynamic_pointer_cast<RollClass>(
            Cache_DiceSets::DiceSets_GetLinkCalculations(DiceSet(), name, false, mDirectives()));
#endif
    } else if (code == KindVariable) {
#if VL_DICE_HAS_SETS
        roll = std::dynamic_pointer_cast<RollClass>(
            Cache_DiceSets::DiceSets_VariableValue(DiceSet(), name, false, mDirectives()));
        // A variable's roll is held, not rolled again: each reference shows
        // its whole tree, so each costs the roll what holding the tree does.
        if (roll && !RollValues::SpendHeldRollWork(roll))
            roll.reset();
#endif
    } else {
        // For a table the name is the whole parameter list. Its pieces are rolled inside the depth
        // guard, so references within them count as nested.
        roll = rollOnTable(name);
    }
    // A chain that was cut at the depth limit counts 0 as a whole, not the
    // sum of the levels that were rolled before the cut.
    if (TermHelpers::ReferenceRefusals() != refusalsBefore)
        roll.reset();
    // There is no roll after a refusal, a failed cast, work that could not be paid for, or in a
    // build without dice sets. A blank one stands in, since the lines below use the pointer
    // unchecked.
    if (!roll)
        roll = newNestedRoll();
    storeNested(LinkedRoll, roll);
    keepResult(roll->GetValue());
    roll->Drop(Dropped());
    roll->SetUnderline(DoUnderline());
}

namespace TableTerms {

// The first two pieces name the table and sub-table, the rest are options. Options are rolled
// before the names, so moving these steps changes the order in which dice are thrown.
Request ReadParameters(const QString &parameters, const std::function<RollPtr(const QString &)> &rollPiece)
{
    const QStringList pieces = splitParameters(parameters);
    const auto firstText = [&](const QString &piece) {
        const VariantListPtr texts = rollPiece(piece)->RollStrings();
        return texts && !texts->IsEmpty() ? Variants::VariantToString(texts->First()) : QString();
    };
    Request request;
    request.options = std::make_shared<VariantListClass>();
    for (int i = 2; i < pieces.size(); ++i) {
        // An empty piece keeps its place as an empty option. The list is then no longer empty, so
        // no later piece can add its number.
        if (pieces.at(i).isEmpty()) {
            request.options->Append(QString());
            continue;
        }
        // One piece can add several options, one for each non-empty text its roll gives. If pieces
        // 3 and 4 both give no text, only "3" is added.
        const RollPtr roll = rollPiece(pieces.at(i));
        if (const VariantListPtr texts = roll->RollStrings())
            for (const Variant &item : texts->ListData)
                if (!item.isNil() && !Variants::VariantToString(item).isEmpty())
                    request.options->Append(Variants::VariantToString(item));
        // Only the first option can contribute a number.
        if (request.options->IsEmpty())
            request.options->Append(Variants::VariantToString(roll->GetValue()));
    }
    request.tableName = firstText(pieces.value(0));
    request.subTableName = pieces.size() > 1 ? firstText(pieces.at(1)) : QString();
    return request;
}

} // namespace TableTerms

RollPtr DiceValueClass::rollOnTable(const QString &parameters)
{
    const TableTerms::Request request = TableTerms::ReadParameters(parameters, [this](const QString &piece) {
        const RollPtr roll = newNestedRoll();
        roll->Calculate(DiceSet(), piece, false);
        return roll;
    });
    return std::dynamic_pointer_cast<RollClass>(TableRolling::RollOnTableByName_RollClass(
        request.tableName, request.subTableName, DiceSet(), mDirectives(), request.options));
}

// Stores the roll type but keeps no result, whether the request is sent or turned down.
void DiceValueClass::calcForcedRoll(const QString &text)
{
    StoreValue(RollType, qint32(KindForcedRoll));
    // In "?2d6, yes?" the marks are at 1 and 10, so the request is the 8 characters "2d6, yes";
    // without a second mark it runs to the end.
    const int open = DICE::FindStr(text, QStringLiteral("?"), 1);
    const int close = DICE::FindStr(text, QStringLiteral("?"), open + 1);
    QString request = close != 0 ? text.mid(open, close - open - 1) : text.mid(open);

    const DiceTerms::NetworkHooks &network = DiceTerms::Network();
    const bool connected = network.hasConnection && network.hasConnection();
    // Without an isGM hook, an unconnected user passes this test and gets the message about
    // connecting instead, while a connected one is refused here; either way nothing is sent.
    const bool gameMaster = network.isGM ? network.isGM() : !connected;
    if (!gameMaster) {
        Prompts::MsgBox_vl(QStringLiteral("You must be a Game Master in order to force others to make rolls."));
        return;
    }
    if (!connected) {
        Prompts::MsgBox_vl(QStringLiteral("You must be connected to other machines in order to force others to make rolls."));
        return;
    }
    if (request.startsWith(u'?'))
        request.remove(0, 1);
    if (request.endsWith(u'?'))
        request.chop(1);
    request = Text::Trim(request);

    const auto [rollPart, restPart] = cutAtComma(request);
    const QString rollText = Text::Trim(rollPart);
    const auto [everyoneFlag, publicFlag] = cutAtComma(Text::Trim(restPart));
    // A missing first flag means everyone, a missing second one means not public: "2d6" alone goes
    // to everyone with returnPublic false.
    const bool toEveryone = everyoneFlag.isEmpty() || StringManipulation::IsBooleanStringTrue(everyoneFlag);
    const bool returnPublic = !publicFlag.isEmpty() && StringManipulation::IsBooleanStringTrue(publicFlag);
    if (rollText.isEmpty())
        return;

    // Unset means that nothing is sent, which differs from an empty list: that one still reaches
    // sendForceRoll.
    std::optional<QStringList> recipients;
    if (toEveryone) {
        recipients = network.everyoneElse ? network.everyoneElse() : QStringList();
    } else if (network.hasChatWindow && network.hasChatWindow()) {
        if (network.selectedParticipants)
            recipients = network.selectedParticipants();
    } else {
        Prompts::MsgBox_vl(QStringLiteral("In order to send the roll request privately, please make sure your chat "
                                          "window is open and the desired recipients are selected."));
    }
    if (recipients && network.sendForceRoll)
        network.sendForceRoll(rollText, *recipients, returnPublic);
}
