// The chat window's participant list: filling it, its menu, the recipients
// of private sends and the private-message prompt with its answer.
#include "ui/chat/chatw.h"

#include "core/globalconstants.h"
#include "core/preferencekeys.h"
#include "core/prompts.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "net/communications.h"
#include "ui/chat/chatrules.h"
#include "ui/chat/participantdot.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/menufonttarget.h"
#include "ui/windows/controlref.h"
#include "ui/windows/multiprompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

// These captions serve both as the menu items' text and as the names the action handler compares
// with, so the two must stay the same.
const QString kSendPrivate = QStringLiteral("Send Private Message...");
const QString kPromote = QStringLiteral("Promote to GM");
const QString kDemote = QStringLiteral("Demote to non-GM");
const QString kCopyIP = QStringLiteral("Copy IP Address to Clipboard");

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A null participant sends nothing, which covers a menu opened away from the rows. The second
// argument follows IsServer() here, while the text and roll sends below pass true.
void sendGMStatus(const ParticipantPtr &participant, const QString &status)
{
    if (!participant)
        return;
    auto message = std::make_shared<MessageClass>();
    message->CreateAs_GMStatusChange(participant, status);
    Communications::SendMessage(message, Communications::IsServer(), nullptr, true);
}

// The answer of the private prompt: a text, a roll text and the show-all flag.
bool isPromptAnswer(const Variant &data)
{
    // The form is checked before anything is read, so the handler can take entries 0 to 2 without
    // further tests. A list of two, or one whose third entry is no boolean, is turned down.
    const auto list = data.as<VariantListClass>();
    return list && list->Count() == 3 && list->ListData.at(0).isString() && list->ListData.at(1).isString()
           && list->ListData.at(2).type() == Variant::TypeBoolean;
}

} // namespace

void ChatW::LoadParticipantsList_Overload()
{
    // Keep selected who is still listed (by name): a refill during a private
    // prompt must not lose the user's choice.
    const QStringList selected = ChatRules::NamesOf(SelectedParticipants());
    // The selected names had to be collected before this, as they are read from the rows' tags,
    // which go with the rows.
    ParticipantsLB->DeleteAllRows();
    for (const ParticipantPtr &participant : Communications::Current().participants) {
        if (!participant)
            continue;
        ParticipantsLB->AddRow({participant->mScreenName(), participant->mIP()});
        // The row is asked for, not counted along: null participants are skipped, so row numbers
        // can differ from positions in the session's list.
        const int row = ParticipantsLB->LastIndex();
        // The tag ties the row to its participant. RowParticipant reads it back from column 0, so
        // selection and menu do not depend on the text shown.
        ParticipantsLB->SetCellTag(row, 0, Variant(participant));
        ParticipantsLB->SetRowPicture(row, QPixmap::fromImage(ParticipantDot::Dot(
                                               participant->mTextColor(), participant->IsGM(),
                                               same(participant->mConnectionType(), QStringLiteral("Dedicated")))));
        if (selected.contains(participant->GetName(false)))
            ParticipantsLB->SetSelected(row, true);
    }
}

// A row outside the list, such as -1, gives null, so callers may pass a click's row unchecked.
ParticipantPtr ChatW::RowParticipant(int row) const
{
    return row >= 0 && row < ParticipantsLB->ListCount() ? ParticipantsLB->CellTag(row, 0).as<ParticipantClass>()
                                                          : nullptr;
}

QList<ParticipantPtr> ChatW::RowParticipants() const
{
    QList<ParticipantPtr> out;
    for (int row = 0; row < ParticipantsLB->ListCount(); ++row)
        out << RowParticipant(row);
    return out;
}

QList<ParticipantPtr> ChatW::SelectedParticipants() const
{
    QList<ParticipantPtr> out;
    for (int row = 0; row < ParticipantsLB->ListCount(); ++row)
        if (ParticipantsLB->Selected(row))
            out << RowParticipant(row);
    return out;
}

// While an answer is sent, the prompt's recipients replace the selection, which the user may have
// changed since. The reason for a refusal is shown here, so callers only have to stop.
std::optional<VariantListPtr> ChatW::GetParticipantsList(bool privately)
{
    if (!privately)
        return Communications::Everyone(false, false);
    QString refusal;
    const std::optional<VariantListPtr> recipients = ChatRules::PrivateRecipients(
        mAnswering ? mAnswerRecipients : SelectedParticipants(), refusal);
    if (!recipients)
        Prompts::MsgBox_vl(refusal);
    return recipients;
}

// Only opens the prompt; the answer comes to ParticipantsLB_DataAvailable through the token.
// Prompts and starting values share one order, text, roll, show-all, which isPromptAnswer and that
// handler rely on.
void ChatW::DoPrivateMessagePrompt()
{
    const QList<ParticipantPtr> selected = SelectedParticipants();
    const QString names = ChatRules::PromptNames(selected);
    if (names.isEmpty())
        return;
    auto prompts = std::make_shared<VariantListClass>();
    prompts->AppendArray(QStringList{QStringLiteral("Private Message"), QStringLiteral("Private Roll"),
                                     QStringLiteral("Show all recipients to each recipient?")});
    auto values = std::make_shared<VariantListClass>();
    values->Append(QString());
    values->Append(QString());
    values->Append(true);
    // Each prompt gets a new token. A later prompt replaces it, so an answer to the earlier one no
    // longer matches and is ignored.
    mPromptToken = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(ParticipantsLB), Variant(), QString(), 0, 0);
    mPromptNames = ChatRules::NamesOf(selected);
    MultiPrompter::ShowNew(prompts, values, mPromptToken,
                           QStringLiteral("This private message will be delivered to:\n") + names);
}

void ChatW::ParticipantsLB_DataAvailable(const DataNotifierPtr &notifier)
{
    if (!notifier || notifier != mPromptToken || !isPromptAnswer(notifier->myData))
        return;
    // Dropped first, so that the same answer delivered twice is sent only once.
    mPromptToken.reset();
    const auto answer = notifier->myData.as<VariantListClass>();
    const QString text = answer->ListData.at(0).toString();
    const QString rollText = answer->ListData.at(1).toString();
    const bool showAll = answer->ListData.at(2).toBoolean();

    // Those the prompt named who are still in the session.
    mAnswerRecipients.clear();
    for (const QString &name : std::as_const(mPromptNames))
        if (const ParticipantPtr record = Communications::Current().GetParticipant(name))
            mAnswerRecipients << record;
    mAnswering = true;
    const std::optional<VariantListPtr> recipients = GetParticipantsList(true);
    // Text and roll are independent: an empty field skips its own part only, so one answer can
    // send two messages, one or none.
    if (recipients && !text.isEmpty()) {
        StyleRun run(text);
        run.SetSize(PreferenceKeys::ChatTextSize.value());
        run.SetTextColor(Color(0, 0, 0));
        auto styled = std::make_shared<StyledText>();
        styled->AppendStyleRun(run);
        auto message = std::make_shared<MessageClass>();
        message->CreateAs_SendText(styled, *recipients, showAll);
        Communications::SendMessage(message, true, nullptr, true);
    }
    if (recipients && !rollText.isEmpty()) {
        // A null or empty roll, a question mark found in the text, or a refusal by
        // CreateAs_DiceRoll means that no roll is sent.
        const RollPtr roll = DICE::Roll(rollText, DICE::RollTargetPtr(), false);
        const bool questionAsked = DICE::FindStr(rollText, QStringLiteral("?"), VariantListPtr(), 1) != 0;
        auto message = std::make_shared<MessageClass>();
        if (roll && !roll->Empty() && !questionAsked
            && message->CreateAs_DiceRoll(roll, QString(), 0, QStringLiteral("Private")))
            Communications::SendMessage(message, true, nullptr, true);
    }
    // Left set, this would send later private messages to the old recipients instead of the
    // selected ones.
    mAnswering = false;
    mAnswerRecipients.clear();
}

void ChatW::ParticipantsLB_vl_CellContextualMenuClick(QMenu *base, int row, int column)
{
    Q_UNUSED(column);
    base->addAction(kSendPrivate);
    MenuModule::AddMenuSeparator(base);
    // Kept from the click until an item is chosen: the list may be refilled in between, and the
    // row number could then mean someone else.
    clickedParticipant = RowParticipant(row);
    const Communications::Session &session = Communications::Current();
    const bool userIsGM = session.IsGM();
    QAction *promote = base->addAction(kPromote);
    QAction *demote = base->addAction(kDemote);
    // The null test must come first, as the rules are given the participant itself and not the
    // pointer.
    promote->setEnabled(clickedParticipant && ChatRules::PromoteEnabled(userIsGM, *clickedParticipant, session.NumGMs()));
    demote->setEnabled(clickedParticipant && ChatRules::DemoteEnabled(userIsGM, *clickedParticipant));
    MenuModule::AddMenuSeparator(base);
    base->addAction(kCopyIP);
}

// The private prompt goes to the selected rows, a change of GM status to the participant kept at
// the click. Copying reads the row given here, so it is checked against the list as it is now.
void ChatW::ParticipantsLB_vl_CellContextualMenuAction(const QString &item, int row, int column)
{
    Q_UNUSED(column);
    if (same(item, kSendPrivate))
        DoPrivateMessagePrompt();
    else if (same(item, kPromote))
        sendGMStatus(clickedParticipant, QStringLiteral("GM"));
    else if (same(item, kDemote))
        sendGMStatus(clickedParticipant, QStringLiteral("Player"));
    else if (same(item, kCopyIP) && row >= 0 && row < ParticipantsLB->ListCount())
        QGuiApplication::clipboard()->setText(ParticipantsLB->Cell(row, 1));
}
