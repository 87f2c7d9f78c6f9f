/*
 * Shows a copied dictionary tree as list rows and writes each edit straight into that copy. Both
 * Show overloads copy their input and then fill the list; opening a folder row adds the rows of
 * its inner dictionary through the same ShowDict. Column 0's cell tag holds the dictionary a row
 * belongs to and column 1's tag its type word, and the list's callbacks go by these two tags to
 * decide what a click, key or check may do. OK hands the copy on, while Cancel drops the reply
 * token.
 */
#include "ui/tableeditor/dicteditorw.h"

#include "core/globalconstants.h"
#include "core/globalmodule.h"
#include "model/numberformatting.h"
#include "platform/text.h"
#include "ui/controls/listkeys.h"
#include "ui/controls/vl_listbox.h"
#include "ui/tableeditor/cellnumbers.h"
#include "ui/windows/textpromptw.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace {

const QString kLocked = QStringLiteral("Locked");
const QString kEditText = QStringLiteral("Edit Text...");
constexpr int kMaxDepth = 64;

// Finds the word anywhere in a tag, where is() wants the whole tag: "LockedInteger" has both
// Locked and Integer but is not Integer, so tests made with is() shut out locked rows too.
bool has(const QString &tag, const char *word) { return tag.contains(QLatin1String(word), Qt::CaseInsensitive); }
bool is(const QString &tag, const char *word) { return Text::Equals(tag, QLatin1String(word)); }

} // namespace

// Static libraries drop unreferenced resource initialisers: registered here,
// outside any namespace, as the resource's own initialiser is declared there.
static void registerTableEditorPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(tableeditorpictures);
        return true;
    }();
    Q_UNUSED(done);
}

DictEditorW::DictEditorW(QWidget *parent) : QDialog(parent)
{
    registerTableEditorPictures();
    setWindowTitle(QStringLiteral("Editor"));
    resize(425, 325);
    setMinimumSize(425, 325);
    setSizeGripEnabled(true);
    OkayB = new QPushButton(QStringLiteral("OK"), this);
    OkayB->setDefault(true);
    CancelB = new QPushButton(QStringLiteral("Cancel"), this);
    CancelB->setAutoDefault(false);
    TheListLB = new VL_ListBox(this);
    TheListLB->setColumnCount(3);
    TheListLB->setHeaderLabels({QStringLiteral("Key Name"), QStringLiteral("Value"), QStringLiteral(" ")});
    TheListLB->SetHierarchical(true);
    TheListLB->SetDefaultRowHeight(16);
    TheListLB->setSelectionMode(QAbstractItemView::SingleSelection);
    TheListLB->Show_Delete = false;
    TheListLB->header()->setStretchLastSection(false);
    TheListLB->SetColumnWidths(QStringLiteral("*,*,20"));
    // The columns always share the list's width, so the picture column stays
    // in view; a scroll bar coming and going would only push it out.
    TheListLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TheListLB->header()->setMinimumSectionSize(12); // the style's own minimum is wider than the pictures
    setTabOrder(OkayB, CancelB);
    setTabOrder(CancelB, TheListLB);
    LockIcon = QPixmap(QStringLiteral(":/tableeditor/lock12.png"));
    MagnifyGlass = QPixmap(QStringLiteral(":/tableeditor/magnify12.png"));

    connect(OkayB, &QPushButton::clicked, this, &DictEditorW::OkayB_Action);
    connect(CancelB, &QPushButton::clicked, this, &DictEditorW::CancelB_Action);
    TheListLB->CellClick = [this](int r, int c, int, int) { return TheListLB_CellClick(r, c); };
    TheListLB->CellKeyDown = [this](int r, int c, const QString &key) { return TheListLB_CellKeyDown(r, c, key); };
    TheListLB->CellTextChange = [this](int r, int c) { TheListLB_CellTextChange(r, c); };
    TheListLB->CellAction = [this](int r, int c) { TheListLB_CellAction(r, c); };
    TheListLB->ExpandRow = [this](int r) { TheListLB_ExpandRow(r); };
    TheListLB->CellTextPaint = [this](QPainter &g, int r, int c, int, int, const QRect &cell) {
        return TheListLB_CellTextPaint(g, r, c, cell);
    };
    connect(TheListLB, &VL_ListBox::DataAvailable, this, &DictEditorW::TheListLB_DataAvailable);
}

void DictEditorW::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    OkayB->setGeometry(w - 110, h - 40, 90, 20);
    CancelB->setGeometry(w - 212, h - 40, 90, 20);
    TheListLB->setGeometry(20, 14, w - 40, h - 66);
}

// Recurses into dictionary values so that edits of inner levels stay in the copy as well. A null
// source gives an empty dictionary, not null, which fill relies on.
DictionaryPtr DictEditorW::CopyDict(const DictionaryPtr &source, int depth)
{
    auto copy = std::make_shared<Dictionary>();
    if (!source)
        return copy;
    // The top level is depth 0, so depths 0 to 63 are copied and a dictionary at depth 64 comes
    // back empty, with an error reported. This also bounds how deep the recursion goes when a
    // dictionary contains itself.
    if (depth >= kMaxDepth) {
        GlobalModule::xERROR(QStringLiteral("DictEditorW.CopyDict : dictionaries nested deeper than 64 levels"));
        return copy;
    }
    for (const QString &key : source->keys()) {
        const Variant value = source->value(key);
        if (const auto inner = value.as<Dictionary>())
            copy->setValue(key, Variant(CopyDict(inner, depth + 1)));
        else
            copy->setValue(key, value);
    }
    return copy;
}

// Adds the rows of a single level: the top one for fill, an inner one when its folder row opens.
// It relies on LastIndex being the row just added, since the value and both tags are put there.
void DictEditorW::ShowDict(const DictionaryPtr &dictionary)
{
    if (!dictionary)
        return;
    QString locked;
    QList<int> rows;
    for (const QString &key : dictionary->keys()) {
        const Variant value = dictionary->value(key);
        if (Text::Equals(key, kLocked)) {
            locked = value.toString();
            continue;
        }
        if (value.isObject()) {
            if (!value.as<Dictionary>())
                continue; // other objects are kept, not shown
            TheListLB->AddFolder(key);
        } else {
            TheListLB->AddRow(QStringList{key, QString(), QString()});
        }
        const int row = TheListLB->LastIndex();
        rows.append(row);
        TheListLB->SetCellTag(row, 0, Variant(dictionary));
        switch (value.type()) {
        case Variant::TypeInteger:
            TheListLB->SetCell(row, 1, StringManipulation::FormatInteger(value.toInteger()));
            TheListLB->SetCellTag(row, 1, Variant(QStringLiteral("Integer")));
            break;
        case Variant::TypeDouble:
            TheListLB->SetCell(row, 1, StringManipulation::FormatDouble(value.toDouble()));
            TheListLB->SetCellTag(row, 1, Variant(QStringLiteral("Double")));
            break;
        case Variant::TypeString:
            TheListLB->SetCell(row, 1, value.toString());
            TheListLB->SetCellTag(row, 1, Variant(QStringLiteral("String")));
            break;
        case Variant::TypeBoolean:
            TheListLB->SetCellType(row, 1, VL_ListBox::TypeCheckBox);
            TheListLB->SetCellCheck(row, 1, value.toBoolean());
            TheListLB->SetCellTag(row, 1, Variant(QStringLiteral("Boolean")));
            break;
        default:
            break;
        }
    }
    // The lock mark goes before the type instead of replacing it, so painting still knows the
    // type: with "Port;Name", a Port row tagged "Integer" becomes "LockedInteger". This must
    // follow the loop above, which sets the type tags.
    for (const QString &part : locked.split(QLatin1Char(';'))) {
        for (int row : rows)
            if (!part.isEmpty() && Text::Equals(TheListLB->Cell(row, 0), part))
                TheListLB->SetCellTag(row, 1, Variant(kLocked + typeTag(row)));
    }
}

void DictEditorW::ExpandFirstLevel()
{
    QStringList names;
    for (const QString &key : theDictionary->keys())
        if (theDictionary->value(key).isObject())
            names.append(key);
    // The count is read afresh on each pass because opening a folder can add rows to the list.
    for (int row = 0; row < TheListLB->ListCount(); ++row) {
        for (const QString &name : names) {
            if (!Text::Equals(TheListLB->Cell(row, 0), name))
                continue;
            if (TheListLB->RowIsFolder(row) && !TheListLB->Expanded(row))
                TheListLB->SetExpanded(row, true);
            break;
        }
    }
}

// theDictionary must be set before this runs, as ExpandFirstLevel reads it unchecked. The old rows
// go first, since their tags still refer to the dictionary shown before.
void DictEditorW::fill(const QString &title)
{
    TheListLB->DeleteAllRows();
    ShowDict(theDictionary);
    ExpandFirstLevel();
    setWindowTitle(title);
}

bool DictEditorW::Show(const DictionaryPtr &dictionary, const QString &title)
{
    // A token left from an earlier Show with a token is dropped, so OK here answers only through
    // the return value and GetResult().
    returnData = nullptr;
    theDictionary = CopyDict(dictionary);
    fill(title);
    OkayButtonPressed = false;
    exec();
    return OkayButtonPressed;
}

void DictEditorW::Show(const DataNotifierPtr &notifier, const QString &title)
{
    returnData = notifier;
    // A token without a dictionary edits an empty one.
    theDictionary = CopyDict(notifier ? notifier->myData.as<Dictionary>() : nullptr);
    fill(title);
    setWindowModality(Qt::ApplicationModal);
    show();
}

void DictEditorW::OkayB_Action()
{
    OkayButtonPressed = true;
    // Emptying returnData first means that a second OK, or one pressed during the reply, sends
    // nothing. The data is set before the reply so that the receiver finds the edited dictionary
    // in the token.
    if (DataNotifierPtr token = std::exchange(returnData, nullptr)) { // returned once only
        token->myData = Variant(theDictionary);
        token->Return_To_Sender(nullptr);
    }
    accept();
}

void DictEditorW::CancelB_Action()
{
    OkayButtonPressed = false;
    returnData = nullptr;
    // Named with its class because this dialog's own reject() leads back here and would recurse
    // without end.
    QDialog::reject();
}

// QDialog calls this when the frame is closed, so that way out drops the token just as the Cancel
// button does.
void DictEditorW::reject() { CancelB_Action(); }

void DictEditorW::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog: an edit in progress is only dropped
    // by pressing Cancel itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString DictEditorW::typeTag(int row) const { return TheListLB->CellTag(row, 1).toString(); }

DictionaryPtr DictEditorW::levelOf(int row) const { return TheListLB->CellTag(row, 0).as<Dictionary>(); }

bool DictEditorW::TheListLB_CellClick(int row, int column)
{
    const QString tag = typeTag(row);
    // Only unlocked numbers and texts open for typing in place; a check box is stored through
    // CellAction instead.
    if (column == 1 && !tag.isEmpty() && !has(tag, "Boolean") && !has(tag, "Locked")) {
        TheListLB->SetListIndex(row);
        TheListLB->EditCell(row, 1);
        return true;
    }
    if (column == 2 && has(tag, "String") && !has(tag, "Boolean") && !has(tag, "Locked")) {
        const DictionaryPtr level = levelOf(row);
        if (!level)
            return true;
        const QString key = TheListLB->Cell(row, 0);
        // The token carries the row and the kEditText caption, by which DataAvailable tells this
        // reply from others and finds where to store the text.
        auto token = std::make_shared<vl_DataNotifier>(RequesterOf(TheListLB), Variant(), kEditText, row, column);
        auto *prompt = new TextPromptW();
        prompt->setAttribute(Qt::WA_DeleteOnClose);
        prompt->Show(token, level->value(key).toString(), key, 520, 360);
        return true;
    }
    return false;
}

// True refuses a key and false lets the field have it: in an Integer row "7" gives false and "x"
// true, while a Double row also lets the decimal separator and "." through.
bool DictEditorW::TheListLB_CellKeyDown(int row, int column, const QString &key)
{
    using namespace ListKeys;
    if (column != 1)
        return false;
    if (Is(key, kReturn)) {
        TheListLB->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Deleting and arrow keys pass before the digit tests, which would refuse them in number rows.
    if (Is(key, kBackspace) || Is(key, kDelete) || Is(key, kLeft) || Is(key, kRight) || Is(key, kUp) || Is(key, kDown))
        return false;
    const QString tag = typeTag(row);
    const bool digit = key.size() == 1 && key.at(0) >= u'0' && key.at(0) <= u'9';
    if (is(tag, "Integer"))
        return !digit;
    if (is(tag, "Double"))
        return !(digit || key == GlobalConstants::kDecimalCharacter() || key == QLatin1String("."));
    return false;
}

void DictEditorW::TheListLB_CellTextChange(int row, int column)
{
    const DictionaryPtr level = levelOf(row);
    if (column != 1 || !level)
        return;
    const QString key = TheListLB->Cell(row, 0);
    // The open field, if there is one, holds the text being typed; the cell's own text is the
    // fallback.
    const QString text = TheListLB->ActiveCell() ? TheListLB->ActiveCell()->text() : TheListLB->Cell(row, 1);
    const QString tag = typeTag(row);
    // Stored at each change in the row's own type, so an emptied Integer field stores 0 and OK
    // needs no step to gather the edits.
    if (is(tag, "Integer"))
        level->setValue(key, Variant(CellNumbers::IntegerVal(text)));
    else if (is(tag, "Double"))
        level->setValue(key, Variant(CellNumbers::Val(text)));
    else if (is(tag, "String"))
        level->setValue(key, Variant(text));
}

// Runs after the check box has changed, so the cell already holds the new state to store.
void DictEditorW::TheListLB_CellAction(int row, int column)
{
    const QString tag = typeTag(row);
    const DictionaryPtr level = levelOf(row);
    if (column != 1 || !has(tag, "Boolean") || !level)
        return;
    if (has(tag, "Locked"))
        TheListLB->SetCellCheck(row, 1, !TheListLB->CellCheck(row, 1)); // read-only: flips back
    else
        level->setValue(TheListLB->Cell(row, 0), Variant(TheListLB->CellCheck(row, 1)));
}

void DictEditorW::TheListLB_ExpandRow(int row)
{
    const DictionaryPtr level = levelOf(row);
    if (!level)
        return;
    // The inner dictionary is looked up by key when the folder opens, and ShowDict tags the new
    // rows with it, so their edits go into that inner level.
    ShowDict(level->value(TheListLB->Cell(row, 0)).as<Dictionary>());
}

void DictEditorW::TheListLB_DataAvailable(const DataNotifierPtr &token)
{
    if (!token || !token->myData.isString() || !Text::Equals(token->myMessageCaller, kEditText))
        return;
    // The row is checked against the list as it is now, since the reply comes later than the click
    // that asked for it.
    const int row = token->LB_Row;
    const DictionaryPtr level = row >= 0 && row < TheListLB->ListCount() ? levelOf(row) : nullptr;
    if (!level)
        return;
    const QString text = token->myData.toString();
    level->setValue(TheListLB->Cell(row, 0), Variant(text));
    TheListLB->SetCell(row, 1, text);
}

bool DictEditorW::TheListLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell)
{
    const QString tag = typeTag(row);
    // Only unselected rows are coloured by type. has() matches locked tags too, so "LockedDouble"
    // gets the colour of a Double.
    if (!TheListLB->Selected(row)) {
        if (has(tag, "String"))
            g.setPen(QColor(0, 0, 0));
        else if (has(tag, "Integer"))
            g.setPen(QColor(0x00, 0x88, 0xAA));
        else if (has(tag, "Double"))
            g.setPen(QColor(0x00, 0x66, 0x00));
    }
    // Locked is tested first because "LockedString" holds both words and must show the lock, not
    // the magnifier.
    if (column == 2 && has(tag, "Locked")) {
        const int at = (TheListLB->DefaultRowHeight() - LockIcon.height()) / 2;
        g.drawPixmap(cell.left() + at, cell.top() + at, LockIcon);
    } else if (column == 2 && has(tag, "String") && !has(tag, "Boolean")) {
        g.drawPixmap(cell.left() + (cell.width() - MagnifyGlass.width()) / 2,
                     cell.top() + (cell.height() - MagnifyGlass.height()) / 2, MagnifyGlass);
    }
    return false;
}
