/*
 * Builds and runs the single chat window: its controls, splitters, transcript and styled entry. A
 * weak global pointer holds the window, set by makeWindow and dropped in Close, and the static
 * openers go through it. Return in the entry is caught by the event filter, judged by ChatRules
 * and led to SendTextAsMessageTo, which empties the entry only when the message went out. Incoming
 * messages go through ReceiveMessage_Overload into the transcript. Splitter places and the sound
 * volume live in preferences: Open reads them, and the handlers of the bars and the speaker write
 * them back.
 */
#include "ui/chat/chatw.h"

#include "core/preferencekeys.h"
#include "core/widgets/editfieldoutput.h"
#include "core/xmlpreferences.h"
#include "model/stringmanipulation.h"
#include "net/communications.h"
#include "platform/styledtextdocument.h"
#include "ui/chat/chatrules.h"
#include "ui/chat/chattextfield.h"
#include "ui/controls/displaypieces.h"
#include "ui/chat/edgelocks.h"
#include "ui/chat/transcriptrenderer.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/soundvolumeclass.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menufonttarget.h"
#include "ui/controls/selectionformat.h"
#include "ui/splitter/smartsplitterwidget.h"
#include "ui/splitter/widgetcontrol.h"
#include "ui/windows/afterdialogs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {
// QPointer turns null by itself when the window is deleted, so a window that goes without Close
// leaves no dangling pointer behind.
QPointer<ChatW> gChatWindow;
} // namespace

// Creates the window but does not show it; the stored setup is read into it before any caller can
// bring it up.
ChatW *ChatW::makeWindow()
{
    gChatWindow = new ChatW();
    XMLPreferences::GetPrefWindow(PreferenceKeys::ChatWindowSetup, *gChatWindow);
    return gChatWindow;
}

ChatW *ChatW::ChatW_()
{
    // A window is made only when none is open; show() on one that is already visible changes
    // nothing, so repeated calls do no harm.
    if (!gChatWindow)
        makeWindow();
    gChatWindow->show();
    return gChatWindow;
}

ChatW *ChatW::ChatW_Unasked()
{
    // A waiting window is returned as it is, still hidden: later lines join the first in one
    // transcript, and no second wait is queued.
    if (gChatWindow && gChatWindow->mWaits)
        return gChatWindow;
    // An open window, or no dialog in the way, takes the ordinary path. Only a missing window
    // together with an open dialog goes on below.
    if (gChatWindow || !AfterDialogs::DialogOpen())
        return ChatW_();
    ChatW *window = makeWindow();
    // mWaits marks the hidden window for later calls and is cleared when it is shown; mUnasked
    // stays set, for Open to read.
    window->mWaits = true;
    window->mUnasked = true;
    // Its lines go into it from now on, in the order they come; one window
    // for them all, as IfOpen answers with it.
    window->Register();
    // Filled here already, because finishOpening does it only from Open.
    window->LoadParticipantsList();
    // The callback clears mWaits before showing, so that from then on ChatW_Unasked takes the
    // ordinary path. The scroll is queued with the window as its context object: Qt drops the call
    // if the window is deleted first.
    AfterDialogs::Run(window, [window] {
        window->mWaits = false;
        AfterDialogs::ShowInFront(window);
        // Its lines went in while it was hidden, scrolled for a width it did
        // not have yet: the newest shows once it is laid out on screen.
        QMetaObject::invokeMethod(
            window, [window] { GlobalModule::ScrollToBottom(window->MessagesEF); }, Qt::QueuedConnection);
    });
    return window;
}

// Answers with a window that still waits hidden as well; after Close it gives null, even before
// the window is deleted.
ChatW *ChatW::IfOpen()
{
    return gChatWindow;
}

ChatW::ChatW(QWidget *parent) : SuperChatWindow(parent)
{
    // Closing deletes the window, so the next opening builds a new one, and the old transcript
    // goes with the old window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VL Chat"));
    // The offset must be known first: createControls lays the controls out from it, and both sizes
    // add it so that the content keeps its 585 by 300. With an offset of 22 the window is 322 high
    // and the transcript starts at 36.
    mContentTop = InstallMenuBar();
    setMinimumSize(450, 200 + mContentTop);
    resize(585, 300 + mContentTop);
    // The controls come before the splitters, as setUpSplitters uses both bars made here.
    createControls();
    setUpSplitters();
    receivesMessages << 0 << 4 << 1 << 5 << 6 << 17 << 20;
}

ChatW::~ChatW()
{
    // A window deleted without being closed saves its bars' places here,
    // while the handlers of closed() can still reach it.
    SmartSplitter1->finish();
    SmartSplitter2->finish();
}

// Places are given for content of 585 by 300, shifted down by mContentTop; the edge locks adjust
// them afterwards. The parts must fit together: the participant list ends at 20 + 272 = 292, the
// first bar takes 292 to 303, and the transcript runs from 304 to 565, 20 short of the edge.
void ChatW::createControls()
{
    const int top = mContentTop;
    MessageEntryEF = new ChatTextField(this);
    MessageEntryEF->setObjectName(QStringLiteral("MessageEntryEF"));
    MessageEntryEF->setGeometry(20, top + 241, 426, 39);
    MessageEntryEF->setToolTip(QStringLiteral("Return/Enter Key Modifiers:\nShift: Insert Return in Message\nNone: "
                                              "Send to All Participants"));
    MessageEntryEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sees key presses before the field does, which is how eventFilter can turn Return
    // into a send.
    MessageEntryEF->installEventFilter(this);

    MessagesEF = new ChatTextField(this);
    MessagesEF->setObjectName(QStringLiteral("MessagesEF"));
    MessagesEF->setGeometry(304, top + 14, 261, 215);
    MessagesEF->setReadOnly(true);
    // A transcript only grows: no undo history to keep for hours of play.
    MessagesEF->setUndoRedoEnabled(false);
    MessagesEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ParticipantsLB = new VL_ListBox(this);
    ParticipantsLB->setObjectName(QStringLiteral("ParticipantsLB"));
    ParticipantsLB->setGeometry(20, top + 38, 272, 191);
    ParticipantsLB->setColumnCount(2);
    ParticipantsLB->setHeaderLabels({QStringLiteral("Participant"), QStringLiteral("IP Address")});
    ParticipantsLB->SetDefaultRowHeight(20);
    ParticipantsLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ParticipantsLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ParticipantsLB->header()->setSectionsMovable(false);
    ParticipantsLB->setColumnWidth(0, 140);
    QFont listFont = ParticipantsLB->font();
    listFont.setPointSize(10);
    ParticipantsLB->setFont(listFont);

    SmartSplitter1 = new SmartSplitterWidget(this);
    SmartSplitter1->setObjectName(QStringLiteral("SmartSplitter1"));
    SmartSplitter1->setGeometry(292, top + 14, 11, 215);

    SendPvtB = new QPushButton(QStringLiteral("Send Private Message"), this);
    SendPvtB->setObjectName(QStringLiteral("SendPvtB"));
    SendPvtB->setGeometry(81, top + 14, 150, 20);
    SendPvtB->setToolTip(QStringLiteral("Alt or Opt + Enter"));
    // A click on this button takes no focus, so the entry keeps the cursor and stays the Font
    // menu's target.
    SendPvtB->setFocusPolicy(Qt::NoFocus);

    SendAllB = new QPushButton(QStringLiteral("Send"), this);
    SendAllB->setObjectName(QStringLiteral("SendAllB"));
    SendAllB->setGeometry(458, top + 262, 107, 20);
    SendAllB->setDefault(true);

    SmartSplitter2 = new SmartSplitterWidget(this);
    SmartSplitter2->setObjectName(QStringLiteral("SmartSplitter2"));
    SmartSplitter2->setGeometry(20, top + 229, 545, 10);

    SoundVolumeClass1 = new SoundVolumeClass(this);
    SoundVolumeClass1->setObjectName(QStringLiteral("SoundVolumeClass1"));
    SoundVolumeClass1->setGeometry(458, top + 241, 20, 20);
    SoundVolumeClass1->setToolTip(QStringLiteral("Volume of sounds incoming from other VERoze users.\nSet volume to "
                                                 "ZERO to turn OFF."));
    SoundVolumeClass1->currentVolume = [] { return double(PreferenceKeys::VolumeIncomingSounds.value()); };
    // The preference holds a whole number, rounded down: 41.7 is stored as 41. A volume of 0 also
    // turns the incoming dice sounds off, and any other turns them on again.
    SoundVolumeClass1->volumeChanged = [](double volume) {
        PreferenceKeys::VolumeIncomingSounds.set(qint32(std::floor(volume)), true);
        PreferenceKeys::PlayIncomingDiceSounds.set(volume != 0, true);
    };

    using L = EdgeLocks::Edge;
    EdgeLocks::Lock(MessageEntryEF, L::Left | L::Right | L::Bottom);
    EdgeLocks::Lock(MessagesEF, L::Left | L::Top | L::Right | L::Bottom);
    EdgeLocks::Lock(ParticipantsLB, L::Left | L::Top | L::Bottom);
    EdgeLocks::Lock(SmartSplitter1, L::Left | L::Top | L::Bottom);
    // Only the top is locked: sideways the first splitter centres the button, as its opened
    // handler sets up.
    EdgeLocks::Lock(SendPvtB, L::Top);
    EdgeLocks::Lock(SendAllB, L::Right | L::Bottom);
    EdgeLocks::Lock(SmartSplitter2, L::Left | L::Right | L::Bottom);
    EdgeLocks::Lock(SoundVolumeClass1, L::Right | L::Bottom);

    // Return in the entry clicks this button too, so both ways of sending share one handler.
    connect(SendAllB, &QPushButton::clicked, this, [this] { SendTextAsMessageTo(false); });
    connect(SendPvtB, &QPushButton::clicked, this, [this] { DoPrivateMessagePrompt(); });
    connect(MessagesEF, &SelectAllEditField_Generic::vl_ContextualMenuAction, this,
            [this](const QString &item) { MessagesEF_vl_ContextualMenuAction(item); });
    // While the entry has the focus it is the Font menu's target, and the menu's font name follows
    // the family found in the entry.
    connect(MessageEntryEF, &SelectAllEditField_Generic::GotFocus, this, [this] {
        MenuModule::FontTargetField() = MessageEntryEF;
        MenuModule::EF_SelFont() = SelectionFormat::Of(*MessageEntryEF).font().family();
    });
    connect(MessageEntryEF, &SelectAllEditField_Generic::LostFocus, this, [this] {
        if (MenuModule::FontTargetField() != MessageEntryEF)
            return; // another field took the Font menu already
        MenuModule::FontTargetField() = nullptr;
        MenuModule::EF_SelFont().clear();
    });
    // The cursor also moves when the program itself empties the entry; without the focus check
    // that would overwrite a font name belonging to another field.
    connect(MessageEntryEF, &QTextEdit::cursorPositionChanged, this, [this] {
        if (MessageEntryEF->hasFocus())
            MenuModule::EF_SelFont() = SelectionFormat::Of(*MessageEntryEF).font().family();
    });
    connect(ParticipantsLB, &VL_ListBox::vl_CellContextualMenuClick, this,
            &ChatW::ParticipantsLB_vl_CellContextualMenuClick);
    connect(ParticipantsLB, &VL_ListBox::vl_CellContextualMenuAction, this,
            &ChatW::ParticipantsLB_vl_CellContextualMenuAction);
    connect(ParticipantsLB, &VL_ListBox::DataAvailable, this, &ChatW::ParticipantsLB_DataAvailable);
}

// Only the limits are set at once; attaching controls waits for each bar's opened signal. Qt runs
// the handlers in the order they were connected, so the shared one must be connected first: it
// attaches the neighbours, and the bar's own handler then corrects what that did for one control.
void ChatW::setUpSplitters()
{
    SmartSplitter &vertical = SmartSplitter1->splitter();
    vertical.MinLimitOffset = 200;
    vertical.MaxLimitOffset = 200;
    // Unlike the other bar, this one is not stopped at its minimum offset; HideParticipants sends
    // it to proportion 0.
    vertical.StopAtMinOffset = false;
    vertical.StopAtMaxOffset = true;
    SmartSplitter &horizontal = SmartSplitter2->splitter();
    horizontal.MinLimitOffset = 150;
    horizontal.MaxLimitOffset = 50;
    horizontal.StopAtMinOffset = true;
    horizontal.StopAtMaxOffset = true;
    // The bar is captured by value, so each handler keeps its own after the loop has moved on.
    for (SmartSplitterWidget *bar : {SmartSplitter1, SmartSplitter2})
        connect(bar, &SmartSplitterWidget::opened, this, [bar] {
            bar->splitter().setHandleType(3);
            bar->splitter().handleCount = 5;
            bar->splitter().attachNearbyControls();
        });
    // The private-send button is neither resized nor moved by the bar, only centred. It is
    // attached before the three settings, as they apply to an attached control.
    connect(SmartSplitter1, &SmartSplitterWidget::opened, this, [this] {
        const auto windowControls = SplitterWindow::of(this);
        const auto button = windowControls->controlFor(SendPvtB);
        SmartSplitter &bar = SmartSplitter1->splitter();
        bar.attach(button);
        bar.setAttachedControlShouldResize(button.get(), false);
        bar.setAttachedControlShouldMove(button.get(), false);
        bar.setAttachedControlShouldCenter(button.get(), true);
    });
    // The speaker starts at 241, just below the second bar's 229 to 239, so the shared handler may
    // have attached it. Taken off again, it does not follow the bar.
    connect(SmartSplitter2, &SmartSplitterWidget::opened, this, [this] {
        SmartSplitter2->splitter().unAttach(SplitterWindow::of(this)->controlFor(SoundVolumeClass1).get(), false);
    });
    // closed() is where a bar's place reaches the preferences; Open reads the same keys back.
    connect(SmartSplitter1, &SmartSplitterWidget::closed, this, [this] {
        PreferenceKeys::ChatWindowSplitterPercent.set(SmartSplitter1->splitter().proportion(), true);
    });
    connect(SmartSplitter2, &SmartSplitterWidget::closed, this, [this] {
        PreferenceKeys::ChatWindowHorizontalSplitter.set(SmartSplitter2->splitter().proportion(), true);
    });
}

// Puts back the stored places, the typing style and the volume, then connects, then fills the
// participant list. SetupConnection must come before the search for the dialog, as it is what may
// open it.
void ChatW::Open()
{
    SmartSplitter1->splitter().setProportion(Variant(PreferenceKeys::ChatWindowSplitterPercent.value()));
    SmartSplitter2->splitter().setProportion(Variant(PreferenceKeys::ChatWindowHorizontalSplitter.value()));
    SmartSplitter1->update();
    SmartSplitter2->update();
    ClearAndSetEditFieldStyledText();
    SoundVolumeClass1->ChangeVolume(PreferenceKeys::VolumeIncomingSounds.value(), false);
    // One that waited for a dialog while the session ended shows its lines,
    // not the connection dialog nobody asked for.
    if (!mUnasked)
        Communications::Current().SetupConnection();
    // The dialog is window-modal and returns at once: the list is filled
    // once it has closed.
    if (QWidget *dialog = findChild<QWidget *>(QStringLiteral("ConnectionW"), Qt::FindDirectChildrenOnly))
        connect(dialog, &QObject::destroyed, this, [this] { finishOpening(); });
    else
        finishOpening();
}

// Reached from Open in two ways: at once when no dialog is found, or on the dialog's destroyed
// signal, so that the list shows the session as the dialog left it.
void ChatW::finishOpening()
{
    LoadParticipantsList();
}

void ChatW::Close()
{
    // Deleted only later: until then a closed window must not count as open,
    // or the next opening would show it again just before it goes.
    if (gChatWindow == this)
        gChatWindow = nullptr;
    XMLPreferences::SetPrefWindow(PreferenceKeys::ChatWindowSetup, this, true);
    // The entry goes with the window, so the Font menu must not keep it as its target.
    if (MenuModule::FontTargetField() == MessageEntryEF)
        MenuModule::FontTargetField() = nullptr;
}

// Works for a window that still waits hidden too, as nothing here asks whether it is shown.
void ChatW::ReceiveMessage_Overload(const MessageClassPtr &message)
{
    Communications::AddTextMessageToEditField(MessagesEF, message, this);
}

// The locked controls follow the new size first and the bars act after them; when Follow answers
// false the bars are left as they are.
void ChatW::resizeEvent(QResizeEvent *event)
{
    SuperChatWindow::resizeEvent(event);
    if (!EdgeLocks::Follow(this, event))
        return;
    SmartSplitter1->splitter().behave();
    SmartSplitter2->splitter().behave();
}

// Returning true keeps a key from the field, so MessageEntryEF_KeyDown decides whether a press is
// also typed. Other events, and those of other objects, go to the base class.
bool ChatW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MessageEntryEF && event->type() == QEvent::KeyPress)
        return MessageEntryEF_KeyDown(static_cast<QKeyEvent *>(event));
    return SuperChatWindow::eventFilter(watched, event);
}

// ChatRules::OnReturn decides from the key, the text and the modifiers, and this method carries
// the decision out. NotReturn gives false and leaves the key to the field. The other actions give
// true, or the field would add a line break of its own as well.
bool ChatW::MessageEntryEF_KeyDown(QKeyEvent *event)
{
    // Qt tells the main Return key from the number pad's Enter; both count here.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    switch (ChatRules::OnReturn(isReturn, MessageEntryEF->toPlainText(), event->modifiers() & Qt::ShiftModifier,
                                event->modifiers() & Qt::AltModifier)) {
    case ChatRules::ReturnAction::NotReturn:
        return false;
    case ChatRules::ReturnAction::LineBreak:
        MessageEntryEF->InsertLineEnd();
        return true;
    case ChatRules::ReturnAction::Swallow:
        return true;
    case ChatRules::ReturnAction::PrivatePrompt:
        DoPrivateMessagePrompt();
        return true;
    case ChatRules::ReturnAction::SendToAll:
        // click() goes through the button's own handler and, as with any Qt button, does nothing
        // while the button is disabled.
        SendAllB->click();
        return true;
    }
    return false;
}

// Sends the entry with its styles. Without recipients, or with nothing but white space typed, no
// message goes out and the entry keeps its text. The focus returns to the entry in each case, so
// that typing can go on.
void ChatW::SendTextAsMessageTo(bool privately)
{
    auto message = std::make_shared<MessageClass>();
    const std::optional<VariantListPtr> recipients = GetParticipantsList(privately);
    if (recipients && !StringManipulation::IsWhiteSpace(MessageEntryEF->toPlainText())) {
        // The entry may hold a long paragraph split for display; it is joined first, so that
        // breaks made for the screen are not sent.
        const StyledTextPtr copy = StyledTextDocument::Read(*DisplayPieces::Joined(*MessageEntryEF->document()));
        // A run of no size of its own shows at the entry's size here: it goes
        // out at that size, so that every transcript shows what was typed.
        for (int i = 0; i < copy->StyleRunCount(); ++i)
            if (copy->StyleRun(i)->Size() <= 0)
                copy->StyleRun(i)->SetSize(MessageEntryEF->font().pointSize());
        // The last argument is the choice the private prompt offers, whether recipients see each
        // other; from the entry it is fixed to true.
        message->CreateAs_SendText(copy, *recipients, true);
        // Text that did not go out stays in the entry.
        if (Communications::SendMessage(message, true, nullptr, true))
            ClearAndSetEditFieldStyledText();
    }
    MessageEntryEF->setFocus();
}

// The order matters: the entry is emptied first and the format set afterwards, so that it holds
// for the text typed next.
void ChatW::ClearAndSetEditFieldStyledText()
{
    MessageEntryEF->clear();
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setFontPointSize(PreferenceKeys::ChatTextSize.value());
    plain.setForeground(QColor(0, 0, 0));
    MessageEntryEF->setCurrentCharFormat(plain);
    MessageEntryEF->setFontPointSize(PreferenceKeys::ChatTextSize.value());
    // The entry's own size too: text typed once it has been emptied by hand
    // (Select All, Delete) takes the field's size, not that of a run.
    QFont entryFont = MessageEntryEF->font();
    // This size is read back elsewhere: SendTextAsMessageTo gives it to runs without a size, and
    // MenuAction starts from it when the text has none.
    entryFont.setPointSize(PreferenceKeys::ChatTextSize.value());
    MessageEntryEF->setFont(entryFont);
}

void ChatW::HideParticipants()
{
    // The proportion is remembered before it is set to 0, or ShowParticipants would have nothing
    // to go back to.
    mySplitProportion = SmartSplitter1->splitter().proportion();
    SmartSplitter1->splitter().setProportion(Variant(0.0));
    SmartSplitter1->splitter().setConceal(true);
    update();
}

void ChatW::ShowParticipants()
{
    // A remembered 0.45 is put back as it was. With 0, because nothing was hidden before or the
    // bar already stood there, the bar goes to the middle, or the list would stay out of sight.
    SmartSplitter1->splitter().setProportion(Variant(mySplitProportion > 0 ? mySplitProportion : 0.5));
    SmartSplitter1->splitter().setConceal(false);
    update();
}

// Serves both the transcript's own menu and Edit Clear from MenuAction. The transcript keeps no
// undo history, so clearing is final.
void ChatW::MessagesEF_vl_ContextualMenuAction(const QString &item)
{
    if (item.compare(QStringLiteral("Clear"), Qt::CaseInsensitive) == 0)
        MessagesEF->clear();
}

// The change function fills an empty format and reads the current one. Only the properties it sets
// are merged, so making a selection bold leaves its colours and sizes alone.
void ChatW::styleEntry(const std::function<void(QTextCharFormat &, const QTextCharFormat &)> &change)
{
    QTextCursor cursor = MessageEntryEF->textCursor();
    const QTextCharFormat current = SelectionFormat::Of(*MessageEntryEF);
    QTextCharFormat format;
    change(format, current);
    // This merge styles the selected text; the next also sets the style for typing, which is what
    // counts when nothing is selected.
    cursor.mergeCharFormat(format);
    MessageEntryEF->mergeCurrentCharFormat(format);
}

// The base class goes first, and this only adds to what it enabled. The style items need the focus
// in the entry, Clear needs it in the transcript, and an item that is null is passed over.
void ChatW::MenuEnable()
{
    SuperChatWindow::MenuEnable();
    QWidget *focused = MenuDispatch::FocusedControl(this);
    const bool entryFocused = focused == MessageEntryEF;
    for (QAction *item : {MenuBarItems::TextBold(), MenuBarItems::TextItalic(), MenuBarItems::TextUnderline(),
                          MenuBarItems::TextColorMenu(), MenuBarItems::TextLargerText(),
                          MenuBarItems::TextSmallerText()})
        if (item && entryFocused)
            item->setEnabled(true);
    if (QAction *text = Menu1::instance()->Item(QStringLiteral("EditText")); text && entryFocused)
        text->setEnabled(true);
    if (QAction *clear = MenuBarItems::EditClear(); clear && focused == MessagesEF)
        clear->setEnabled(true);
}

// True means the item was handled here. An unknown name goes to the base class, and so does
// EditClear while the transcript has no focus.
bool ChatW::MenuAction(const QString &itemName)
{
    auto is = [&itemName](const char *name) { return itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Text without a size of its own reports 0, and the field's size counts instead: in a 12 point
    // entry Larger Text then gives 13, not 1. Smaller Text stops at 1 point.
    const auto sizeOf = [this](const QTextCharFormat &f) {
        const double size = f.fontPointSize();
        return size > 0 ? size : MessageEntryEF->font().pointSizeF();
    };
    if (is("TextBold"))
        styleEntry([](QTextCharFormat &f, const QTextCharFormat &c) {
            // Any weight above Normal counts as bold and goes back to Normal, so a medium weight
            // is made lighter too.
            f.setFontWeight(c.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        });
    else if (is("TextItalic"))
        styleEntry([](QTextCharFormat &f, const QTextCharFormat &c) { f.setFontItalic(!c.fontItalic()); });
    else if (is("TextUnderline"))
        styleEntry([](QTextCharFormat &f, const QTextCharFormat &c) { f.setFontUnderline(!c.fontUnderline()); });
    else if (is("TextLargerText"))
        styleEntry([&](QTextCharFormat &f, const QTextCharFormat &c) { f.setFontPointSize(sizeOf(c) + 1); });
    else if (is("TextSmallerText"))
        styleEntry([&](QTextCharFormat &f, const QTextCharFormat &c) { f.setFontPointSize(qMax(1.0, sizeOf(c) - 1)); });
    else if (is("TextColorMenu")) {
        Color chosen;
        // When the picker answers false no style changes, yet the item still counts as handled.
        if (ControlHooks::PickColor(Color(0, 0, 0), QStringLiteral("Select a color..."), chosen))
            styleEntry([&](QTextCharFormat &f, const QTextCharFormat &) {
                f.setForeground(QColor(chosen.red(), chosen.green(), chosen.blue()));
            });
    } else if (is("EditClear") && MessagesEF->hasFocus())
        MessagesEF_vl_ContextualMenuAction(QStringLiteral("Clear"));
    else
        return SuperChatWindow::MenuAction(itemName);
    return true;
}
