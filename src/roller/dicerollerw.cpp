// The dice roller window: its controls, placement, grid layout and caption
// refreshes, and the rolls of the standard dice and the typed roll field.
#include "roller/dicerollerw.h"
#include "ui/controls/controlhooks.h"

#include "core/globalmodule.h"
#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetwriteover.h"
#include "dice/sets/variablewrites.h"
#include "dice/widgets/widgettargets.h"
#include "model/datanotifierroutes.h"
#include "net/messageclass.h"
#include "roller/button_vl.h"
#include "roller/counter_editfield.h"
#include "roller/resultfieldtarget.h"
#include "roller/rollhistorybox.h"
#include "roller/rollsending.h"
#include "roller/sendtoggles.h"
#include "ui/controls/soundvolumeclass.h"
#include "scripting/scriptsmodule.h"
#include "tables/tableclass.h"
#include "ui/controls/captionbuttons.h"
#include "ui/controls/drag_n_drop_module.h"
#include "ui/controls/piecestextfield.h"
#include "ui/shell/declares_module.h"
#include "ui/shell/menubar.h"
#include "ui/shell/thevellomarw.h"
#include "ui/windows/windowfront.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

namespace {
// A QPointer turns null by itself when the closed window is deleted, so the next call to
// DiceRollerW_ builds a new one.
QPointer<DiceRollerW> &theWindow()
{
    static QPointer<DiceRollerW> w;
    return w;
}

QToolButton *bevel(QWidget *parent, const QString &text, const QRect &r)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setGeometry(r);
    QFont f = b->font();
    f.setPointSize(10);
    b->setFont(f);
    return b;
}
// The small speaker that buttons whose roll is a sound show.
QImage makeSoundIcon()
{
    QImage icon(12, 12, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter g(&icon);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    g.drawRect(1, 4, 3, 4);
    g.drawPolygon(QPolygon({QPoint(4, 4), QPoint(7, 1), QPoint(7, 11), QPoint(4, 8)}));
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree from three o'clock: this one starts at -60 degrees
    // and sweeps 120, so the sound wave bulges to the right.
    g.drawArc(QRect(6, 3, 5, 6), -60 * 16, 120 * 16);
    return icon;
}
} // namespace

// Gives the one roller window and builds it when there is none. The hooks for drops and data
// answers are put in place before the window exists, and the window is shown only once its layout
// and faces are ready.
DiceRollerW *DiceRollerW::DiceRollerW_()
{
    if (!theWindow()) {
        // A dropped dice button redraws both buttons through the window.
        Drag_N_Drop_Module::SetButtonRefresher([](QObject *target, int index) {
            // The hook receives a plain QObject; a target that is no roller is passed over.
            if (auto *roller = qobject_cast<DiceRollerW *>(target))
                roller->UpdateButtonCaptionSingle(index);
        });
        // Answers to a dice button's requests come back to the button.
        DataNotifierRoutes::SetWidgetRoute<Button_vl>(DataNotifierRoutes::Order::ButtonVl, &Button_vl::SendData);
        auto *w = new DiceRollerW();
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Registered before the setup, so code that asks for the roller while it is being laid out
        // finds this window and does not start a second.
        theWindow() = w;
        w->receivesMessages = {0, 4, 1, 5, 6, 17, 20};
        // While this is set, ResizeWindow lays out the rows without writing the current dice set
        // to its file.
        w->Opening = true;
        w->SetupDiceWindow();
        w->Opening = false;
        // The roll field is first in the window's order: the keys are there
        // when it opens, not on the first die button made before it.
        w->RollCB->setFocus(Qt::OtherFocusReason);
        w->show();
    }
    return theWindow();
}

DiceRollerW *DiceRollerW::IfOpen()
{
    // Unlike DiceRollerW_ this never builds a window: null means that the roller is not open.
    return theWindow();
}

QRect DiceRollerW::AvailableScreenArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen to ask, an area of the design width lets the layout go on.
    return screen ? screen->availableGeometry() : QRect(0, 0, RollerGrid::kDesignWidth, 768);
}

DiceRollerW::DiceRollerW(QWidget *parent)
    : SuperChatWindow(parent)
{
    setWindowTitle(QStringLiteral("Dice Roller"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The controls sit below the menu bar; the window is taller by its height.
    // Only the program sizes the window: the user can neither resize nor zoom it.
    InstallMenuBar();
    setFixedSize(RollerGrid::kDesignWidth, RollerGrid::kDesignHeight + ContentTop());
    // Starting the timer again within its second pushes the refresh back, so a burst of changes
    // ends in one refresh.
    UpdateButtonsTimer.setSingleShot(true);
    UpdateButtonsTimer.setInterval(1000);
    connect(&UpdateButtonsTimer, &QTimer::timeout, this, [this] { UpdateButtonCaptions(); });
    buildControls();
    SoundIcon = makeSoundIcon();
}

DiceRollerW::~DiceRollerW()
{
    // The buttons' events capture the window, and a counter's field that
    // loses the focus as ~QWidget hides the window would still raise one.
    for (Button_vl *button : CustomDiceB)
        button->events = {};
}

void DiceRollerW::buildControls()
{
    Canvas1 = new QWidget(this);
    Canvas1->setGeometry(0, ContentTop(), RollerGrid::kDesignWidth, 189);
    const struct {
        int sides;
        QRect r;
    } dice[] = {{4, {7, 10, 40, 40}},   {6, {53, 10, 40, 40}},  {8, {99, 10, 40, 40}}, {10, {7, 56, 40, 40}},
                {12, {54, 56, 40, 40}}, {20, {100, 56, 40, 40}}, {100, {7, 104, 64, 40}}};
    for (const auto &d : dice) {
        QToolButton *b = bevel(Canvas1, QStringLiteral("d%1").arg(d.sides), d.r);
        b->setObjectName(QStringLiteral("d%1_button").arg(d.sides));
        // The handler outlives this local table, so it captures a copy of the number.
        const int sides = d.sides;
        connect(b, &QToolButton::clicked, this, [this, sides] { DoPictureRoll(sides); });
        StandardDice.append(b);
    }
    DiceResultST = new QLabel(QStringLiteral("0"), Canvas1);
    DiceResultST->setGeometry(97, 111, 40, 28);
    DiceResultST->setAlignment(Qt::AlignCenter);
    QFont big = DiceResultST->font();
    big.setPointSize(14);
    DiceResultST->setFont(big);

    // Rolls, scripts' output and (ShowChatMessages) chat lines of any length
    // arrive here.
    RollResultEF = new PiecesTextField(Canvas1);
    RollResultEF->setReadOnly(false);
    // Focus by click alone keeps the Tab key from stopping in the result field.
    RollResultEF->setFocusPolicy(Qt::ClickFocus);
    RollResultEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *history = new RollHistoryBox(Canvas1);
    RollCB = history;
    RollCB->setEditable(true);
    // Typed text must stay as typed, so nothing completes it from the list; with NoInsert below,
    // rows enter the list through AddToList alone.
    RollCB->setCompleter(nullptr);
    RollCB->setInsertPolicy(QComboBox::NoInsert);
    RollCB->setMaxCount(RollHistory::kMaxRows + 1);
    // The keys typed into an editable combo box go to its line edit, so that is the object the
    // filter has to watch for Return.
    RollCB->lineEdit()->installEventFilter(this);
    // Choosing a row of the list rolls it; typing, Return and leaving the field never do.
    connect(history, &RollHistoryBox::rowChosen, this, [this](int row) { RollCB_Pick(row); });
    RollB = bevel(Canvas1, QStringLiteral("Roll"), QRect());
    connect(RollB, &QToolButton::clicked, this, [this] {
        RollDiceFromRollCB();
        RollCB->setFocus();
    });

    SendDiceC = new ColorLightButton(Canvas1);
    SendDiceC->Caption = QStringLiteral("Send Dice Rolls");
    SendSoundsC = new ColorLightButton(Canvas1);
    SendSoundsC->Caption = QStringLiteral("Send Sounds");
    // The light asks for its colour through this callback, so after a change of mode or connection
    // a plain update() is enough.
    SendDiceC->GetMyColor = [] { return SendToggles::LightColor(RollerSending::HasConnection(), SendToggles::DiceMode()); };
    SendSoundsC->GetMyColor = [] {
        return SendToggles::LightColor(RollerSending::HasConnection(), SendToggles::SoundsMode());
    };
    SendDiceC->MouseDown = [this](int, int) {
        SendToggle_MouseDown(true);
        return true;
    };
    SendSoundsC->MouseDown = [this](int, int) {
        SendToggle_MouseDown(false);
        return true;
    };
    SendDiceC->installEventFilter(this);
    SendSoundsC->installEventFilter(this);
    // A plain widget with no behaviour of its own: eventFilter paints its face and takes its
    // press.
    VL_button = new QWidget(Canvas1);
    VL_button->setGeometry(61, 151, 24, 27);
    VL_button->setToolTip(QStringLiteral("The Oracle"));
    VL_button->installEventFilter(this);
    SoundVolumeClass1 = new SoundVolumeClass(Canvas1);
    SoundVolumeClass1->setToolTip(QStringLiteral("Dice Sounds Volume (Local Sounds)\nAdjust Volume to zero to turn OFF."));
    SoundVolumeClass1->currentVolume = [] { return SendToggles::OutgoingVolume(); };
    SoundVolumeClass1->volumeChanged = [](double v) { SendToggles::StoreOutgoingVolume(v); };
    // Brings the control to the stored volume at the start; later changes come back through
    // volumeChanged.
    SoundVolumeClass1->ChangeVolume(SendToggles::OutgoingVolume(), false);
    DiceSetMenuB = new GradientButton(Canvas1);
    // This caption lasts until UpdateDiceSetNameButton replaces it with the name of the current
    // set.
    DiceSetMenuB->Caption = QStringLiteral("Edit Variables");
    VariablesB = new GradientButton(Canvas1);
    VariablesB->Caption = QStringLiteral("Edit Dice Set \u00BB");
    // Both pop their menu on the press and are released when it closes.
    VariablesB->MouseDown = [this](int, int) {
        VariablesB_MouseDown();
        return false;
    };
    DiceSetMenuB->MouseDown = [this](int, int) {
        DiceSetMenuB_MouseDown();
        return false;
    };
}

// Controls locked to the right edge keep their distance to it.
void DiceRollerW::SetupDiceWindow()
{
    // Fits the window to the width of the screen, moves the right-hand controls, computes the grid
    // and makes the buttons. ResizeWindow then settles the height and fills the faces, so it has
    // to come last.
    const QRect screen = AvailableScreenArea();
    int width = screen.width();
    if (width < RollerGrid::kDesignWidth) {
        Prompts::MsgBox_vl(QStringLiteral("Error!!!\n\nYour screen width is too small than the minimum required size for "
                                          "the dice roller. Objects on the Dice Roller may be cut off by the screen."));
        // Holding the width at the design minimum keeps shift from going negative, which would
        // push the right-hand controls over the dice.
        width = RollerGrid::kDesignWidth;
    }
    setFixedSize(width, height());
    setGeometry(screen.left(), 18, width, height());
    Canvas1->setGeometry(0, ContentTop(), width, 189);
    // On a screen 200 pixels wider than the design, shift is 200 and the roll field moves from x =
    // 761 to x = 961, its distance to the right edge unchanged.
    const int shift = width - RollerGrid::kDesignWidth;
    RollResultEF->setGeometry(761 + shift, 63, 255, 97);
    RollCB->setGeometry(761 + shift, 35, 180, 22);
    RollB->setGeometry(946 + shift, 35, 46, 22);
    SendDiceC->setGeometry(898 + shift, 166, 118, 16);
    SoundVolumeClass1->setGeometry(996 + shift, 35, 20, 20);
    SendSoundsC->setGeometry(761 + shift, 166, 118, 16);
    VariablesB->setGeometry(898 + shift, 10, 120, 16);
    DiceSetMenuB->setGeometry(761 + shift, 10, 131, 16);

    mGrid = RollerGrid::Compute(width, XMLPreferences::GetPrefInteger(QStringLiteral("DiceButtonSize"), 100),
                                XMLPreferences::GetPrefInteger(QStringLiteral("Num_Dice_Rows"), 8));
    ScriptsModule::SetGlobalVariableString(QStringLiteral("ButtonsWide"), QString::number(mGrid.columns));
    ScriptsModule::SetGlobalVariableString(QStringLiteral("ButtonsHigh"), QString::number(mGrid.rows));
    // Buttons are made for the full standard rows even when fewer are to be seen; placeButton
    // hides the surplus.
    while (int(CustomDiceB.size()) < mGrid.columns * RollerGrid::kStandardRows)
        newButton();
    for (int i = 0; i < int(CustomDiceB.size()); ++i)
        placeButton(i);
    ResizeWindow();
}

void DiceRollerW::placeButton(int index)
{
    Button_vl *b = CustomDiceB[size_t(index)];
    b->setGeometry(mGrid.buttonRect(index));
    // A button beyond the visible count is hidden and marked as not in use but stays in
    // CustomDiceB, so an index means the same button whatever the number of rows.
    const bool shown = index < mGrid.visibleCount();
    b->setVisible(shown);
    b->setInUse(shown);
}

Button_vl *DiceRollerW::newButton()
{
    // The size before push_back becomes the index, so a button's number and its place in
    // CustomDiceB agree. The caller still has to place it.
    auto *b = new Button_vl(Canvas1, int(CustomDiceB.size()));
    CustomDiceB.push_back(b);
    wireButton(b);
    return b;
}

// Compares the preferred number of rows with the one last laid out and rebuilds the grid when they
// differ. Scrolling the results to their end and refreshing the faces happen in either case.
void DiceRollerW::ResizeWindow()
{
    const int width = this->width();
    const RollerGrid::Geometry g = RollerGrid::Compute(
        width, XMLPreferences::GetPrefInteger(QStringLiteral("DiceButtonSize"), 100),
        XMLPreferences::GetPrefInteger(QStringLiteral("Num_Dice_Rows"), 8));
    if (g.rows != CurrentNumRows) {
        if (!Opening)
            Cache_DiceSets::DiceSets_WriteSingleDiceSet(Cache_DiceSets::DiceSets_CurDiceSet());
        CurrentNumRows = g.rows;
        mGrid = RollerGrid::Compute(width, XMLPreferences::GetPrefInteger(QStringLiteral("DiceButtonSize"), 100), g.rows);
        // One animated change of height, ending exactly at the new bounds.
        const QRect bounds = geometry();
        Declares_Module::SmoothMovement(this, bounds.top(), bounds.left(), width, mGrid.windowHeight + ContentTop());
        // The strip with the standard dice and the roll field is 189 high, so a grid of few rows
        // must not shrink the canvas below that.
        Canvas1->resize(width, qMax(189, mGrid.windowHeight));
        // Buttons are added when the grid grows and never removed when it shrinks; the loop below
        // shows or hides them to suit.
        while (int(CustomDiceB.size()) < mGrid.laidOutCount())
            newButton();
        for (int i = 0; i < int(CustomDiceB.size()); ++i)
            placeButton(i);
    }
    ResultFieldTarget(RollResultEF).ScrollToBottom();
    UpdateButtonCaptions();
}

void DiceRollerW::SizeTable(int row)
{
    Cache_DiceSets::DiceSets_SizeButtonTable(row);
}

void DiceRollerW::UpdateButtonCaptions()
{
    // A display button whose roll sets a variable asks for a refresh from
    // inside this one; running it there would roll every display button again
    // for each such button.
    if (!mCaptionRefresh.Begin())
        return;
    // This refresh does the work of one still waiting on the timer, so the waiting one is dropped.
    UpdateButtonsTimer.stop();
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    // Without a table the faces stay as they are, but the method runs on, because the set's name
    // must still be shown and Begin needs its matching End.
    if (!buttons) {
        GlobalModule::xERROR(QStringLiteral("DiceRollerW.UpdateButtonCaptions : buttons = nil"));
    } else {
        // Painting waits until every face is set; the variables the display
        // buttons set reach the set's file once, at the end.
        Canvas1->setUpdatesEnabled(false);
        Cache_DiceSets::HoldVariableWrites();
        for (int i = 0; i <= LastButtonIndex(); ++i)
            UpdateButtonCaptionSingle(i);
        // Pairs with HoldVariableWrites above; leaving this branch without it would keep later
        // variable writes held back.
        Cache_DiceSets::EndHoldingVariableWrites();
        // Turning updates on again also makes Qt schedule a repaint, so the canvas needs no
        // update() of its own.
        Canvas1->setUpdatesEnabled(true);
    }
    UpdateDiceSetNameButton();
    // Faces shown before a variable changed catch up once, at the next turn
    // of the event loop.
    if (mCaptionRefresh.End())
        QTimer::singleShot(0, this, [this] { mCaptionRefresh.RunFollowUp([this] { UpdateButtonCaptions(); }); });
}

void DiceRollerW::UpdateDiceIcon(int index)
{
    const TablePtr buttons = Cache_DiceSets::DiceSets_CurButtons();
    // The index is held against both the buttons and the table, since the table can have fewer
    // rows than the window has buttons.
    if (index < 0 || index > LastButtonIndex() || !buttons || index >= buttons->NumRows())
        return;
    const QString roll = buttons->ValueForKey_ByKeyPos(index, QStringLiteral("Dice Roll")).toString();
    // The empty image takes the speaker away again when a button's roll is no longer a sound.
    CustomDiceB[size_t(index)]->setMyIcon(DICE::IsA_Sound(roll) ? SoundIcon : QImage());
}

void DiceRollerW::UpdateDiceSetNameButton()
{
    const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
    DiceSetMenuB->Caption = QStringLiteral("Dice Set: ") + (set ? set->DiceSetName() : QString());
    DiceSetMenuB->update();
}

void DiceRollerW::paintEvent(QPaintEvent *event)
{
    SuperChatWindow::paintEvent(event);
    QPainter g(this);
    // Drawn in the content's coordinates, below the menu bar.
    const int top = ContentTop();
    // The brackets around the total, joined to the d100 button by a short line.
    const QRect area(79, 104 + top, 60, 40);
    // The area is 60 by 40. The first 15 pixels hold the joining line and the remaining 45 the
    // brackets.
    const int w = area.width(), h = area.height();
    g.setPen(QColor(0x77, 0x77, 0x77));
    g.translate(area.topLeft());
    // An outline reaches one pixel beyond the size given, hence the -1: the frame covers x = 15 to
    // 59 and y = 0 to 39.
    g.drawRect(15, 0, w - 15 - 1, h - 1);
    g.drawLine(0, h / 2, 15, h / 2);
    // Wipes the middle of the frame with the window's colour. 45 / 4 + 15 is 26 and 45 / 2 is 22,
    // so x = 26 to 47 goes and a bracket remains on each side.
    g.fillRect((w - 15) / 4 + 15, 0, (w - 15) / 2, h, palette().window());
    // The grey area below is measured from the window's corner, so the shift to the brackets has
    // to be undone first.
    g.resetTransform();
    if (mGrid.rightmostFirstRowIndex() <= 0)
        return;
    // Greys what lies to the right of the last column, from below the menu bar to the bottom of
    // the window.
    const int left = mGrid.gridRightEdge();
    g.fillRect(left, top, width() - left, height() - top, QColor(0xCC, 0xCC, 0xCC));
}

// --- Rolls ----------------------------------------------------------------------

QList<DICE::RollTargetPtr> DiceRollerW::DiceTargetFields(int kind)
{
    // Kind 0 is the result field, 1 the label with the total and 2 both. Typed rolls use 0 and the
    // standard dice 2; an unknown kind is reported and gets an empty list.
    switch (kind) {
    case 0:
        return {std::make_shared<ResultFieldTarget>(RollResultEF)};
    case 1:
        return {DICE::TargetFor(DiceResultST)};
    case 2:
        return {std::make_shared<ResultFieldTarget>(RollResultEF), DICE::TargetFor(DiceResultST)};
    default:
        GlobalModule::xERROR(QStringLiteral("What other targets are wanted? (DiceRollerW::DiceTargetFields())"));
        return {};
    }
}

static bool appendRolls()
{
    // Read again for each roll, so a changed preference counts from the next one.
    return XMLPreferences::GetPrefBoolean(QStringLiteral("Append_Dice_Rolls"), false);
}

void DiceRollerW::DoPictureRoll(int sides)
{
    // The guard needs a name: it then lasts to the end of the method and spans the roll and the
    // sending, while an unnamed one would be gone before the roll.
    const Cache_DiceSets::UserWrites user(this);
    const RollPtr roll = DICE::Roll(RollerSending::StandardDieText(sides), DiceTargetFields(2), appendRolls());
    RollerSending::SendResult(roll);
}

void DiceRollerW::RollDiceFromRollCB()
{
    const QString text = RollCB->currentText();
    if (text.isEmpty())
        return;
    const Cache_DiceSets::UserWrites user(this);
    const RollPtr roll = DICE::Roll(text, DiceTargetFields(0), appendRolls());
    // A sound can come back with an empty result and still counts. Any other empty roll is neither
    // sent nor remembered.
    if (!roll || (roll->Empty() && !roll->IsA_Sound()))
        return;
    if (RollerSending::TypedRollIsSent(text))
        RollerSending::SendResult(roll);
    // The text joins the history whether or not its roll was sent.
    AddToList();
}

void DiceRollerW::AddToList()
{
    const QString text = RollCB->currentText();
    // When the history reports no change, the list and the typed text are left alone.
    if (!History.Add(text))
        return;
    // Clearing and refilling the box would raise its signals as if the user had acted; they stay
    // blocked until the method returns.
    const QSignalBlocker block(RollCB);
    RollCB->clear();
    RollCB->addItems(History.Rows());
    RollCB->setCurrentIndex(-1);
    // Clearing the box and choosing row -1 empty the edit line as well, so the text saved at the
    // top is put back last.
    RollCB->setEditText(text);
}

void DiceRollerW::RollCB_Pick(int row)
{
    if (row < 0 || row >= RollCB->count())
        return;
    const QString text = RollCB->itemText(row);
    // AddToList reads the edit line, not the row, so the chosen text has to be there before it
    // runs.
    RollCB->setEditText(text);
    const Cache_DiceSets::UserWrites user(this);
    const RollPtr roll = DICE::Roll(text, std::make_shared<ResultFieldTarget>(RollResultEF), appendRolls());
    RollerSending::SendResult(roll);
    AddToList();
}

// Handles events of four children: the oracle button's press and painting, the tooltips of the two
// send lights, and Return in the roll field. Returning true ends an event here; the rest go on to
// the base class.
bool DiceRollerW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == VL_button && event->type() == QEvent::MouseButtonPress) {
        VL_button_MouseDown();
        return true;
    }
    // The whole face is drawn here, and returning true keeps the widget's own painting from
    // running.
    if (watched == VL_button && event->type() == QEvent::Paint) {
        QPainter g(VL_button);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QColor(0x77, 0x77, 0x77));
        g.setBrush(QColor(0x33, 0x66, 0xCC));
        g.drawEllipse(QRect(2, 3, 20, 20));
        g.setPen(Qt::white);
        g.drawText(QRect(2, 3, 20, 20), Qt::AlignCenter, QStringLiteral("V"));
        return true;
    }
    // The tip is set as the pointer enters, so it matches the connection at that moment. The event
    // itself is not used up.
    if ((watched == SendDiceC || watched == SendSoundsC) && event->type() == QEvent::Enter)
        static_cast<QWidget *>(watched)->setToolTip(
            SendToggles::HelpTag(watched == SendDiceC, RollerSending::HasConnection()));
    if (watched == RollCB->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Taking the key here and returning true keeps it from the combo box and from
            // keyPressEvent, so one press rolls once.
            RollDiceFromRollCB();
            RollCB->setFocus();
            return true;
        }
    }
    return SuperChatWindow::eventFilter(watched, event);
}

// Reached when the control with the focus leaves Return or Enter unhandled; the text in the roll
// field is rolled then too.
void DiceRollerW::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        RollDiceFromRollCB();
        return;
    }
    SuperChatWindow::keyPressEvent(event);
}

void DiceRollerW::ReceiveMessage_Overload(const MessageClassPtr &message)
{
    // Messages reach the result field only while there is a connection and ShowChatMessages is on,
    // which it is not by default.
    if (!message || !RollerSending::HasConnection()
        || !XMLPreferences::GetPrefBoolean(QStringLiteral("ShowChatMessages"), false))
        return;
    const auto &hooks = RollerSending::Current();
    // The hooks are optional and tested before each use. Without isMe no message counts as the
    // user's own, so none is skipped here.
    if (message->MessageType() == 1 && hooks.isMe && hooks.isMe(message->Sender()))
        return;
    // Messages follow the same preference as rolls: unless rolls are appended, a new message
    // replaces what the field shows.
    if (!appendRolls())
        RollResultEF->clear();
    if (hooks.showMessage)
        hooks.showMessage(RollResultEF, message, this);
}

// --- Send toggles -----------------------------------------------------------------

void DiceRollerW::SendToggle_MouseDown(bool diceToggle)
{
    ColorLightButton *toggle = diceToggle ? SendDiceC : SendSoundsC;
    const QString current = diceToggle ? SendToggles::DiceMode() : SendToggles::SoundsMode();
    QMenu menu(this);
    for (const QString &mode : SendToggles::Modes()) {
        QAction *item = menu.addAction(mode);
        item->setCheckable(true);
        // The mode in use gets the tick, with case ignored, so a stored "off" still marks Off.
        item->setChecked(mode.compare(current, Qt::CaseInsensitive) == 0);
    }
    // The menu opens at the lower left corner of the toggle. Closing it without a choice gives
    // null, and the mode stays as it was.
    QAction *chosen = ControlHooks::PopUp(menu, toggle->mapToGlobal(QPoint(0, toggle->height())));
    if (chosen)
        SendToggle_Choose(diceToggle, chosen->text());
    toggle->update();
}

void DiceRollerW::SendToggle_Choose(bool diceToggle, const QString &mode)
{
    if (diceToggle)
        SendToggles::SetDiceMode(mode);
    else
        SendToggles::SetSoundsMode(mode);
    const auto &hooks = RollerSending::Current();
    // Any mode but Off needs a connection, so the setup is offered when there is none. The mode is
    // already stored by then and this method does not take it back.
    if (mode.compare(QStringLiteral("Off"), Qt::CaseInsensitive) != 0 && !RollerSending::HasConnection()
        && hooks.setupConnection)
        hooks.setupConnection(this);
    (diceToggle ? SendDiceC : SendSoundsC)->update();
}

void DiceRollerW::UpdateInterfaceElements()
{
    SendDiceC->update();
    SendSoundsC->update();
}

// --- The oracle -------------------------------------------------------------------

void DiceRollerW::VL_button_MouseDown()
{
    // A roller keeps one oracle: while it is there, another press brings it to the front.
    if (myVellomarW) {
        WindowFront::Show(myVellomarW);
        return;
    }
    auto *oracle = new theVellomarW();
    oracle->setAttribute(Qt::WA_DeleteOnClose);
    // Linked before show(), so the oracle can reach its roller while it opens.
    oracle->myDiceRoller = this;
    // A window with WA_DeleteOnClose is deleted later, by the event loop, so isVisible() can still
    // be asked below if it closed during show().
    oracle->show();
    // An oracle that closed itself while opening is not kept.
    if (oracle->isVisible())
        myVellomarW = oracle;
}

// --- Menus -------------------------------------------------------------------------

void DiceRollerW::EnableMenuItems()
{
    Menu1 *bar = Menu1::instance();
    bar->Item(QStringLiteral("FileClose"))->setEnabled(true);
    bar->Item(QStringLiteral("FileSave"))->setText(QStringLiteral("&Save"));
    bar->Item(QStringLiteral("FileSaveAs"))->setText(QStringLiteral("&Save As..."));
    // The roller is the strip across the top of the screen: it stays up.
    bar->Item(QStringLiteral("WindowMinimize"))->setEnabled(false);
}

bool DiceRollerW::_FileClose_Action()
{
    // close() only queues the deletion, so the method still returns normally.
    close();
    return true;
}

void DiceRollerW::closeEvent(QCloseEvent *event)
{
    SuperChatWindow::closeEvent(event);
    // The oracle points back to this roller through myDiceRoller, so it must not stay open after
    // the roller has gone.
    if (myVellomarW && myVellomarW->isVisible())
        myVellomarW->close();
}
