/*
 * Builds the window's controls and works out their places and keyboard order. CreateControls makes
 * three tab pages and fills them through small helpers such as label, checkBox and numberField,
 * which pass every page control to place(). That records the control, its rectangle in window
 * coordinates and its tab number in mPlaced. SetTabOrder later sorts this list into the focus
 * chain, and PlaceOnPages turns the rectangles into page coordinates once the window is shown.
 * Until then the page controls have no proper position.
 */
#include "roller/preferences/preferencesw.h"

#include "roller/button_vl.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/controls/selectcolorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// The rectangles below are measured against this size. OK ends at 242 + 80 = 322, which leaves 20
// pixels to the right edge, and at 443 + 20 = 463, which leaves 20 below.
constexpr int kWidth = 342;
constexpr int kHeight = 483;
const QColor kHeadingGrey(0x5C, 0x5C, 0x5C);

void setTextSize(QWidget *control, int points)
{
    // Changes a copy of the control's own font, so its family and weight stay as the style set
    // them.
    QFont font = control->font();
    font.setPointSize(points);
    control->setFont(font);
}

// A disabled label keeps the style's disabled look.
void setTextColor(QLabel *label, const QColor &color)
{
    // This matters for the labels that EnableMIN_MAX and SoundRule switch off: a colour for the
    // Disabled group would hide that they are off.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// The rest of the constructor uses the control pointers set here, so this must run first. Each
// control gets a page or the window as its parent, and Qt deletes it along with that parent.
void PreferencesW::CreateControls()
{
    setWindowTitle(QStringLiteral("Vellomar Vado Preferences"));
    // Nothing moves or stretches with the window, since the positions are absolute, so the size is
    // fixed.
    setFixedSize(kWidth, kHeight);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    // The panel runs from -7 to 343, past both sides of the 342-pixel window, so its side borders
    // fall outside. It ends at 431, 12 pixels above the buttons.
    TabPanel1->setGeometry(-7, 7, 350, 424);
    TabPanel1->setUsesScrollButtons(false);
    setTextSize(TabPanel1->tabBar(), 12);
    // Created without a parent; addTab takes them over. The order in which they are added is also
    // the order of the pages in SetTabOrder.
    auto *general = new QWidget;
    auto *dice = new QWidget;
    auto *chat = new QWidget;
    TabPanel1->addTab(general, QStringLiteral("General"));
    TabPanel1->addTab(dice, QStringLiteral("Dice Rolling"));
    TabPanel1->addTab(chat, QStringLiteral("Chatting"));
    // FocusFirstField searches the current page, so this choice decides which field has the keys
    // at the start.
    TabPanel1->setCurrentIndex(0);

    CreateGeneralTab(general);
    CreateDiceRollingTab(dice);
    CreateChattingTab(chat);

    OkayB = new QPushButton(QStringLiteral("OK"), this);
    OkayB->setObjectName(QStringLiteral("OkayB"));
    OkayB->setGeometry(242, 443, 80, 20);
    // Auto-default is off here, on Cancel and on the Choose buttons, so none of them becomes the
    // default button just by getting the focus.
    OkayB->setAutoDefault(false);
    OkayB->setDefault(true);
    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setObjectName(QStringLiteral("CancelB"));
    CancelB->setGeometry(147, 443, 80, 20);
    CancelB->setAutoDefault(false);
    // Comes last because it needs the full mPlaced list and both window buttons.
    SetTabOrder();
}

// The last number in each call is the tab number. It orders controls within their own page only,
// so gaps are fine and the 20 used here can appear again on the Chatting page.
void PreferencesW::CreateGeneralTab(QWidget *page)
{
    StaticText8 = heading(page, "StaticText8", QStringLiteral("Version Checking:"), {20, 46, 300, 20});
    VersionCheckCB = checkBox(page, "VersionCheckCB", QStringLiteral("Check for a New Version at Launch"),
                              {22, 78, 299, 20}, 0);
    StaticText7 = heading(page, "StaticText7", QStringLiteral("Vellomar Notes:"), {22, 132, 300, 20});
    StaticText1 = label(page, "StaticText1", QStringLiteral("Default Note Font Size:"), {25, 167, 160, 20});
    DefaultNoteFontSizeEF = numberField(page, "DefaultNoteFontSizeEF", {196, 166, 61, 22}, 6);
    StaticText13 = heading(page, "StaticText13", QStringLiteral("Script Libraries:"), {22, 221, 300, 20});
    AutoUseMasterScriptLibrary = checkBox(page, "AutoUseMasterScriptLibrary",
                                          QStringLiteral("Auto Use Master Script Library"), {22, 256, 299, 20}, 20);
}

// Tab numbers, not the order of creation, decide how the keys move. After the multiline box (21)
// comes the button size (24), then the divider (29), although the divider stands higher on the
// page.
void PreferencesW::CreateDiceRollingTab(QWidget *page)
{
    AppendDiceRollsCB = checkBox(page, "AppendDiceRollsCB", QStringLiteral("Append Dice Roll Results on Dice Roller"),
                                 {25, 54, 299, 20}, 1);
    ShowChatMessagesCB = checkBox(page, "ShowChatMessagesCB", QStringLiteral("Show Chat Messages on Dice Roller"),
                                  {25, 86, 299, 20}, 43);
    SeperateDiceRollCB = checkBox(page, "SeperateDiceRollCB",
                                  QStringLiteral("Break Up the Dice Roll Results (Multiline)"), {25, 118, 299, 20}, 21);
    StaticText9 = label(page, "StaticText9", QStringLiteral("Multi-Dice Roll Divider:"), {12, 150, 175, 20});
    DiceRollMultiDividerEF = textField(page, "DiceRollMultiDividerEF", {199, 149, 60, 22}, 29);
    StaticText12 = label(page, "StaticText12", QStringLiteral("Result Decimal Places:"), {12, 183, 175, 20});
    ResultDecimalPlacesEF = numberField(page, "ResultDecimalPlacesEF", {199, 182, 60, 22}, 38);
    // setUpField has switched this off for every field, so it must be set after numberField
    // returns.
    ResultDecimalPlacesEF->AllowModifiedFlagging = true;
    SmartDecimalFormatting = checkBox(page, "SmartDecimalFormatting", QStringLiteral("Smart Decimal Formatting"),
                                      {25, 213, 299, 20}, 40, QStringLiteral("Trims 0s from the right side of the decimal"));
    UseDefaultDiceSoundsCB = checkBox(page, "UseDefaultDiceSoundsCB", QStringLiteral("Use Default Dice Sounds"),
                                      {25, 240, 299, 20}, 39);
    StaticText6 = label(page, "StaticText6", QStringLiteral("Approx. Dice Button Size:"), {13, 271, 175, 20});
    DiceButtonSizeEF = numberField(page, "DiceButtonSizeEF", {199, 269, 60, 22}, 24);
    StaticText10 = label(page, "StaticText10", QStringLiteral("Default Button Style:"), {12, 303, 175, 20});
    // Built by hand, as no helper makes combo boxes; it still has to go through place() to get a
    // position and a tab number. No entries are added here.
    ButtonStylePM = new QComboBox(page);
    ButtonStylePM->setObjectName(QStringLiteral("ButtonStylePM"));
    place(ButtonStylePM, {199, 302, 121, 20}, 33);
    StaticText11 = label(page, "StaticText11", QStringLiteral("Default Button Color:"), {12, 334, 175, 20});
    ButtonColorB = new SelectColorButton(page);
    ButtonColorB->setObjectName(QStringLiteral("ButtonColorB"));
    // With -1 the swatch takes no focus and is left out of the tab order, so it is worked with the
    // mouse.
    place(ButtonColorB, {199, 334, 61, 22}, -1);
    StaticText14 = label(page, "StaticText14", QStringLiteral("Dice Button Caption Size:"), {12, 365, 175, 20});
    DiceButtonCaptionSizeEF = numberField(page, "DiceButtonCaptionSizeEF", {199, 363, 60, 22}, 41);
    // The sample button: the style, colour and caption size handlers change its look while the
    // user edits. It is not a stop for the Tab key.
    Button_vl1 = new Button_vl(page);
    Button_vl1->setObjectName(QStringLiteral("Button_vl1"));
    Button_vl1->SetDefaultTextSize(10);
    Button_vl1->EnableDrag = true;
    Button_vl1->setInUse(false);
    place(Button_vl1, {118, 397, 100, 18}, -1);
}

// The keys enter this page at the screen name (4), not at the user name above it (32), which comes
// near the end, just before the cloud server (34).
void PreferencesW::CreateChattingTab(QWidget *page)
{
    StaticText15 = label(page, "StaticText15", QStringLiteral("User Name:"), {41, 45, 85, 20},
                         QStringLiteral("The unique User Name when connecting to a network"));
    ChatUserNameEF = textField(page, "ChatUserNameEF", {134, 44, 164, 22}, 32);
    StaticText2 = label(page, "StaticText2", QStringLiteral("Screen Name:"), {41, 79, 85, 20},
                        QStringLiteral("The name shown in the chats"));
    ChatScreenNameEF = textField(page, "ChatScreenNameEF", {134, 78, 164, 22}, 4);
    StaticText5 = label(page, "StaticText5", QStringLiteral("Default Port:"), {20, 112, 106, 20},
                        QStringLiteral("Default port to use when connecting"));
    ChatPortEF = numberField(page, "ChatPortEF", {134, 111, 67, 22}, 7);
    StaticText4 = label(page, "StaticText4", QStringLiteral("Chat Text Size:"), {20, 139, 106, 20},
                        QStringLiteral("The default size of your chat texts"));
    ChatTextSizeEF = numberField(page, "ChatTextSizeEF", {134, 138, 43, 22}, 9);
    StaticText3 = label(page, "StaticText3", QStringLiteral("Color:"), {180, 138, 43, 20},
                        QStringLiteral("The default color of your chat texts"));
    ChatColorB = new SelectColorButton(page);
    ChatColorB->setObjectName(QStringLiteral("ChatColorB"));
    place(ChatColorB, {231, 139, 67, 18}, -1);
    ReformatChatCB = checkBox(page, "ReformatChatCB", QStringLiteral("Reformat Incoming Messages"), {57, 172, 241, 20},
                              10, QStringLiteral("Reformat incoming messages to be within min and max font size"));
    MinChatST = label(page, "MinChatST", QStringLiteral("Min Size:"), {66, 204, 60, 20},
                      QStringLiteral("Any chat texts with a font size smaller than this will be reformatted to this size"));
    ChatReformatMinEF = numberField(page, "ChatReformatMinEF", {127, 202, 43, 22}, 12);
    MaxChatST = label(page, "MaxChatST", QStringLiteral("Max Size:"), {182, 204, 60, 20},
                      QStringLiteral("Any chat texts with a font size larger than this will be reformatted to this size"));
    ChatRefomatMaxEF = numberField(page, "ChatRefomatMaxEF", {243, 202, 43, 22}, 14);
    // They start disabled to match the box above, which is unchecked when created; toggled fires
    // only on a change, so it would not do this. The casts give the mixed label and field pointers
    // one common type, which the list in the loop needs.
    for (QWidget *control : {static_cast<QWidget *>(MinChatST), static_cast<QWidget *>(ChatReformatMinEF),
                             static_cast<QWidget *>(MaxChatST), static_cast<QWidget *>(ChatRefomatMaxEF)})
        control->setEnabled(false);
    ReceiveMsgSoundCB = checkBox(page, "ReceiveMsgSoundCB", QStringLiteral("Received Message Sound:"),
                                 {57, 236, 241, 20}, 25, QStringLiteral("The sound to play when a message is received"));
    // The text is a stand-by until a sound name is shown. The label's text is also what
    // PlaySoundOf plays, so it must hold the bare sound name.
    ReceiveMsgSoundST = label(page, "ReceiveMsgSoundST", QStringLiteral("Untitled"), {80, 261, 148, 20});
    ReceiveMsgSoundB = chooseButton(page, "ReceiveMsgSoundB", {240, 261, 58, 18}, 26);
    ReceivePvtMsgSoungCB = checkBox(page, "ReceivePvtMsgSoungCB", QStringLiteral("Received Private Message Sound:"),
                                    {57, 288, 241, 20}, 27,
                                    QStringLiteral("The sound to play when a private message is received"));
    ReceivePvtMsgSoundST = label(page, "ReceivePvtMsgSoundST", QStringLiteral("Untitled"), {80, 313, 148, 20});
    ReceivePvtMsgSoundB = chooseButton(page, "ReceivePvtMsgSoundB", {240, 313, 58, 18}, 28);
    for (QLabel *name : {ReceiveMsgSoundST, ReceivePvtMsgSoundST}) {
        // Replaces the right alignment that label() gave, because these names stand under their
        // check boxes and not in front of a field.
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The same size as kSoundNamePoints, to which FitSoundNames fits the names later; change
        // the two together.
        setTextSize(name, 10);
        // A click plays the sound the label names.
        name->installEventFilter(this);
    }
    PlayIncomingDiceSoundsCB = checkBox(page, "PlayIncomingDiceSoundsCB", QStringLiteral("Play Incoming Dice Sounds"),
                                        {57, 343, 241, 20}, 17, QStringLiteral("Play sounds from received dice rolls"));
    AllowNewSoundsDownloadCB = checkBox(
        page, "AllowNewSoundsDownloadCB", QStringLiteral("Allow New Sounds Download"), {57, 366, 241, 20}, 20,
        QStringLiteral("When receiving dice rolls with sounds offer to download the sound file if missing"));
    StaticText16 = label(page, "StaticText16", QStringLiteral("Cloud Server:"), {41, 396, 85, 20},
                         QStringLiteral("The server to use when using the Cloud Chat feature"));
    CloudServerEF = textField(page, "CloudServerEF", {134, 395, 164, 22}, 34);
}

// Only records the rectangle; PlaceOnPages applies it. A control that skips this call gets neither
// a position nor a place in the tab order. The list does not own the controls, so none may be
// deleted while the window lives.
void PreferencesW::place(QWidget *control, const QRect &windowRect, int tab)
{
    if (tab < 0)
        control->setFocusPolicy(Qt::NoFocus);
    mPlaced.push_back({control, windowRect, tab});
}

// Right-aligned, so the text ends close to the field beside it. Callers that want another
// alignment or colour set it afterwards, as heading() does.
QLabel *PreferencesW::label(QWidget *page, const char *name, const QString &text, const QRect &r, const QString &tip)
{
    auto *st = new QLabel(text, page);
    st->setObjectName(QLatin1String(name));
    st->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    st->setToolTip(tip);
    setTextColor(st, Qt::black);
    place(st, r, -1);
    return st;
}

QLabel *PreferencesW::heading(QWidget *page, const char *name, const QString &text, const QRect &r)
{
    // label() has already placed the control, so only the look is changed here; a second place()
    // would list it twice.
    QLabel *st = label(page, name, text, r);
    st->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setTextColor(st, kHeadingGrey);
    return st;
}

// The tip is optional: an empty one gives the box no tool tip.
QCheckBox *PreferencesW::checkBox(QWidget *page, const char *name, const QString &text, const QRect &r, int tab,
                                  const QString &tip)
{
    auto *box = new QCheckBox(text, page);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(tip);
    place(box, r, tab);
    return box;
}

SelectAllEditField *PreferencesW::textField(QWidget *page, const char *name, const QRect &r, int tab)
{
    auto *field = new SelectAllEditField(page);
    setUpField(field, name, r, tab);
    return field;
}

// Differs from textField in the class of the field and in refusing dice rolls; everything else
// comes from the shared setUpField.
SA_NumEditField *PreferencesW::numberField(QWidget *page, const char *name, const QRect &r, int tab)
{
    auto *field = new SA_NumEditField(page);
    field->AllowDiceRolls = false;
    setUpField(field, name, r, tab);
    return field;
}

// Gives text and number fields the same behaviour. Whatever one field needs differently must be
// set after this call, or it is overwritten.
void PreferencesW::setUpField(SelectAllEditField *field, const char *name, const QRect &r, int tab)
{
    field->setObjectName(QLatin1String(name));
    field->setStyled(false);
    field->setAllowUndo(true);
    field->AllowModifiedFlagging = false;
    // One line: no wrapping, no scroll bars; Tab moves on and Return is OK's.
    field->setLineWrapMode(QTextEdit::NoWrap);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setTabChangesFocus(true);
    // Half of Qt's usual margin of 4, which leaves more of the 22-pixel height for the line of
    // text.
    field->document()->setDocumentMargin(2);
    // Without the filter, Return would reach the field as a line break instead of pressing OK.
    field->installEventFilter(this);
    place(field, r, tab);
}

QPushButton *PreferencesW::chooseButton(QWidget *page, const char *name, const QRect &r, int tab)
{
    auto *button = new QPushButton(QStringLiteral("Choose"), page);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // Smaller text, so that the word fits a button only 18 pixels high.
    setTextSize(button, 10);
    place(button, r, tab);
    return button;
}

// Needs pages that are already laid out, as their offsets are read here. It starts from the
// recorded rectangles and not from the current positions, so running it at every show moves
// nothing twice.
void PreferencesW::PlaceOnPages()
{
    for (const Placed &p : mPlaced) {
        // Where the page's corner lies in the window. For a page at (-5, 35), a control meant for
        // (25, 54) goes to (30, 19) on the page.
        const QPoint offset = p.control->parentWidget()->mapTo(this, QPoint(0, 0));
        p.control->setGeometry(p.windowRect.translated(-offset));
    }
}

void PreferencesW::SetTabOrder()
{
    // Page by page, each page's controls by their tab numbers, then OK and Cancel.
    std::vector<Placed> order;
    // Controls with -1, such as labels and swatches, are left out; they refuse the focus anyway.
    for (const Placed &p : mPlaced)
        if (p.tab >= 0)
            order.push_back(p);
    // The page is compared first, through the control's parent, so page controls must be direct
    // children of their page. The stable sort keeps controls with equal numbers in the order they
    // were created.
    std::stable_sort(order.begin(), order.end(), [this](const Placed &a, const Placed &b) {
        const int pageA = TabPanel1->indexOf(a.control->parentWidget());
        const int pageB = TabPanel1->indexOf(b.control->parentWidget());
        return pageA != pageB ? pageA < pageB : a.tab < b.tab;
    });
    // From the tab bar: the panel itself holds every page control, so
    // ordering after it would reach into the pages.
    QWidget *previous = TabPanel1->tabBar();
    // Each call puts one control right after the one before it, so the chain is right only when
    // the list is walked in sorted order.
    for (const Placed &p : order) {
        setTabOrder(previous, p.control);
        previous = p.control;
    }
    // Links the last page control to OK, which also gives FocusFirstField the point where its
    // search ends.
    setTabOrder(previous, OkayB);
    setTabOrder(OkayB, CancelB);
}

// Follows the focus chain from the tab bar up to OK and takes the first enabled field on the page
// shown. On "General" the version check box comes first but is no edit field, so the note font
// size gets the keys. If the page has no such field, the focus stays where it was.
void PreferencesW::FocusFirstField()
{
    // Else the window opens with the keys on the tab bar, where they show
    // nowhere and typed figures go nowhere.
    QWidget *page = TabPanel1->currentWidget();
    // The chain is a ring through all pages, so it needs the stop at OK; the ancestor test below
    // skips fields of hidden pages.
    for (QWidget *w = TabPanel1->tabBar()->nextInFocusChain(); w && w != OkayB; w = w->nextInFocusChain()) {
        auto *field = qobject_cast<SelectAllEditField *>(w);
        if (field && page && page->isAncestorOf(field) && field->isEnabled()) {
            // Selected, as a field the user tabs into: what is typed replaces it.
            field->selectAll();
            // Gives the field the same reason for its focus as a press of the Tab key would.
            field->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
