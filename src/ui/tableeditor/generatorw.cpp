/*
 * Runs one generator's window: it fills two lists from the generator's tables and turns the user's
 * choices into roll text for the dice engine. Show loads both lists, and the loaders hide in the
 * cell tags what later steps need: a kind letter with the variable's name for an option, label and
 * roll text pairs for a sub-type. A Generate press goes through RollOnSubTable, which either rolls
 * at once with PerformRoll or starts a job that calls PerformRoll slice by slice. PerformRoll
 * reads the option rows afresh on each call. A non-null mGeneration marks a running job and turns
 * further RollOnSubTable calls away.
 */
#include "ui/tableeditor/generatorw.h"

#include "core/prompts.h"
#include "core/widgets/editfieldoutput.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "model/variantlistclass.h"
#include "model/variantsconvert.h"
#include "platform/styledtext.h"
#include "platform/text.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/vl_listbox.h"
#include "ui/shell/dicemenuitems.h"
#include "ui/tableeditor/cellnumbers.h"
#include "ui/tableeditor/edgelocks.h"
#include "ui/tableeditor/slicedjob.h"

#include <algorithm>
#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>

namespace {

const QChar kQuote(u'"');

// A negative column gives an empty text, so callers can pass the result of GetColumnNumber for an
// optional column without testing it first.
QString cellText(const TablePtr &table, int row, int column)
{
    return column < 0 ? QString() : Variants::VariantToString(table->thisTable.at(row, column));
}

VL_ListBox *newList(QWidget *parent, int columns)
{
    auto *list = new VL_ListBox(parent);
    list->setColumnCount(columns);
    list->setHeaderHidden(true);
    list->SetDefaultRowHeight(16);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

GeneratorW::GeneratorW(QWidget *parent) : ModifiedDotWindowClass(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const int top = InstallMenuBar();
    resize(560, 385 + top);
    setMinimumSize(64, 64);
    // The coordinates below are written as if there were no menu bar; this adds its height to each
    // y.
    const auto at = [top](int x, int y, int w, int h) { return QRect(x, y + top, w, h); };
    using EdgeLocks::Place;
    GeneratePB = new QPushButton(QStringLiteral("Generate"), this);
    GeneratePB->setDefault(true);
    Place(GeneratePB, at(20, 345, 77, 20), true, false, false, true);
    AppendCB = new QCheckBox(QStringLiteral("Append"), this);
    AppendCB->setChecked(true);
    // Captions are as wide as the font makes them, so that they show whole.
    Place(AppendCB, at(104, 345, std::max(62, AppendCB->sizeHint().width()), 20), true, false, false, true);
    ResultsEF = new QTextEdit(this);
    ResultsEF->setTabChangesFocus(true);
    Place(ResultsEF, at(180, 14, 360, 351), true, true, true, true);
    OptionsST = new QLabel(QStringLiteral("Options"), this);
    OptionsST->setAlignment(Qt::AlignCenter);
    Place(OptionsST, at(20, 9, 148, 18), true, true, false, false);
    OptionsLB = newList(this, 2);
    OptionsLB->SetColumnWidths(QStringLiteral("60%,*"));
    Place(OptionsLB, at(20, 26, 148, 135), true, true, false, false);
    SubTypesST = new QLabel(QStringLiteral("Sub Types"), this);
    SubTypesST->setAlignment(Qt::AlignCenter);
    Place(SubTypesST, at(20, 165, 148, 18), true, true, false, true);
    SubTypesLB = newList(this, 1);
    Place(SubTypesLB, at(20, 182, 148, 135), true, true, false, true);
    StaticText1 = new QLabel(QStringLiteral("# to Generate:"), this);
    const int captionWidth = std::max(73, StaticText1->sizeHint().width());
    Place(StaticText1, at(20, 321, captionWidth, 20), true, false, false, true);
    NumberTimesEF = new QLineEdit(this);
    // The field takes what is left up to x = 168, the right edge of the lists (20 + 148). With the
    // least caption width of 73 it starts at 96 and is 72 wide; with a caption of 110 it starts at
    // 133, where only 35 would be left, so it gets the minimum of 40.
    const int fieldLeft = 20 + captionWidth + 3;
    Place(NumberTimesEF, at(fieldLeft, 322, std::max(40, 168 - fieldLeft), 18), true, false, false, true);
    // Taken once the controls are placed: resizeEvent moves them by the difference from this size.
    mLaidOutSize = size();
    setTabOrder(GeneratePB, AppendCB);
    setTabOrder(AppendCB, ResultsEF);
    setTabOrder(ResultsEF, OptionsLB);
    setTabOrder(OptionsLB, SubTypesLB);
    setTabOrder(SubTypesLB, NumberTimesEF);
    connect(GeneratePB, &QPushButton::clicked, this, &GeneratorW::GeneratePB_Action);
    SubTypesLB->CellClick = [this](int r, int c, int x, int y) { return SubTypesLB_CellClick(r, c, x, y); };
    SetTitle(QStringLiteral("Generator"));
}

void GeneratorW::resizeEvent(QResizeEvent *event)
{
    ModifiedDotWindowClass::resizeEvent(event);
    // The size is invalid until the constructor has placed the controls, and there is nothing to
    // move before that. Storing the new size afterwards makes each call pass on only the latest
    // change: growing from 560 to 600 and then to 610 wide passes 40, then 10.
    if (mLaidOutSize.isValid())
        EdgeLocks::Follow(this, size() - mLaidOutSize);
    mLaidOutSize = size();
}

void GeneratorW::Show(const std::shared_ptr<MultiTableClass> &generator)
{
    if (!generator) {
        close();
        return;
    }
    genTable = generator;
    variablesTable = generator->GetTableNamed(QStringLiteral("Variables"));
    const QRegularExpression subTypes(QStringLiteral("^[mM][eE][Nn][uU]_.*"));
    subTypeTables = generator->GetTablesMatching(&subTypes);
    GeneratePB->setEnabled(generator->HasTableNamed(QStringLiteral("Master")));
    LoadSubTypes();
    LoadVariables();
    // Must come after LoadVariables, which resets variablesTable when the table has no Name
    // column.
    const bool options = variablesTable != nullptr;
    const bool types = subTypeTables && subTypeTables->count() > 0;
    // The enabled state of GeneratePB, set above, stands here for the presence of a Master
    // sub-table.
    if (!options && !types && !GeneratePB->isEnabled()) {
        // The window is set to be deleted on closing, so nothing after this uses its members.
        close();
        Prompts::MsgBox_vl(QStringLiteral("This generator table has no subtypes nor a master table so no generating "
                                          "can be done on it.  Add a master table or a subtypes table to this "
                                          "generator table."));
        return;
    }
    const int top = ContentTop();
    OptionsST->setVisible(options);
    OptionsLB->setVisible(options);
    SubTypesST->setVisible(types);
    SubTypesLB->setVisible(types);
    // A pane alone takes the place of both, growing with the window.
    const int dy = height() - mLaidOutSize.height();
    if (options && !types) {
        OptionsST->move(20, 9 + top);
        OptionsLB->setGeometry(20, 26 + top, 148, 311 + dy);
        // The constructor places OptionsLB without a bottom lock, since SubTypesLB normally lies
        // below it. SubTypesLB was placed with one, so the other branch has no such line.
        OptionsLB->setProperty("LockBottom", true);
    } else if (types && !options) {
        SubTypesST->move(20, 9 + top);
        SubTypesLB->setGeometry(20, 26 + top, 148, 311 + dy);
    }
    showInFront();
}

void GeneratorW::LoadVariables()
{
    OptionsLB->DeleteAllRows();
    if (!variablesTable)
        return;
    const TablePtr t = variablesTable;
    const int name = t->GetColumnNumber(QStringLiteral("Name"));
    const int showName = t->GetColumnNumber(QStringLiteral("ShowName"));
    const int type = t->GetColumnNumber(QStringLiteral("Type"));
    const int defaultColumn = t->GetColumnNumber(QStringLiteral("Default"));
    // Without names no row could become a variable. Dropping the table also tells Show to hide the
    // options pane.
    if (name < 0) {
        variablesTable = nullptr;
        return;
    }
    for (int r = 0; r < t->NumRows(); ++r) {
        const QString shown = cellText(t, r, showName).trimmed();
        const QString label = shown.isEmpty() ? cellText(t, r, name).trimmed() : shown;
        const QString defaultText = cellText(t, r, defaultColumn).trimmed();
        if (label.isEmpty())
            continue;
        OptionsLB->AddRow(label);
        // Rows without a label are skipped, so the list's row number can lag behind r.
        const int row = OptionsLB->LastIndex();
        const QString kind = type < 0 ? QString() : cellText(t, r, type);
        // The check box is the fallback: it serves a missing Type column and any type other than
        // Number or String. Without a Type column the box starts unchecked, whatever Default
        // holds.
        QChar letter = u'c';
        if (Text::Equals(kind, QStringLiteral("Number"))) {
            letter = u'n';
            OptionsLB->SetCellType(row, 1, VL_ListBox::TypeEditable);
            OptionsLB->SetCell(row, 1, QString::number(Variants::VariantToInteger(Variant(defaultText), 0, 1)));
        } else if (Text::Equals(kind, QStringLiteral("String"))) {
            letter = u's';
            OptionsLB->SetCellType(row, 1, VL_ListBox::TypeEditable);
            OptionsLB->SetCell(row, 1, Variants::VariantToString(Variant(defaultText)));
        } else {
            OptionsLB->SetCellType(row, 1, VL_ListBox::TypeCheckBox);
            const bool checked = type >= 0 && Variants::VariantToBoolean(Variant(defaultText), Variant(qint32(0)),
                                                                         Variant(qint32(1)));
            OptionsLB->SetCellCheck(row, 1, checked);
        }
        // The tag keeps the real variable name, as the visible label may come from ShowName. A
        // Number row named Level is tagged "nLevel", which GetVariablesDictionary splits into the
        // letter and the name.
        OptionsLB->SetCellTag(row, 0, Variant(QString(letter) + cellText(t, r, name).trimmed()));
    }
}

void GeneratorW::LoadSubTypes()
{
    SubTypesLB->DeleteAllRows();
    if (!subTypeTables)
        return;
    for (const QString &key : subTypeTables->keys()) {
        const TablePtr t = subTypeTables->value(key).as<TableClass>();
        if (!t)
            continue;
        const int roll = t->GetColumnNumber(QStringLiteral("Roll"));
        const int showName = t->GetColumnNumber(QStringLiteral("ShowName"));
        if (roll < 0 || showName < 0)
            continue;
        // A flat list of pairs: labels at even positions, roll texts at the odd ones after them. A
        // row lacking either is left out whole, which keeps the pairs aligned for
        // SubTypesLB_CellClick.
        auto entries = std::make_shared<VariantListClass>();
        for (int r = 0; r < t->NumRows(); ++r) {
            const QString rollText = cellText(t, r, roll);
            const QString shown = cellText(t, r, showName);
            if (!rollText.isEmpty() && !shown.isEmpty()) {
                entries->Append(shown);
                entries->Append(rollText);
            }
        }
        // The sub-table's own name, as the dictionary's key may differ in case.
        const QString tableName = t->Name.isEmpty() ? key : t->Name;
        // For "Menu_Weapons" the prefix is found at 0 and the list shows "Weapons". A table
        // without usable entries gets no row, so no row opens an empty menu.
        const int prefix = tableName.indexOf(QStringLiteral("menu_"), 0, Qt::CaseInsensitive);
        if (entries->Count() == 0 || prefix < 0)
            continue;
        SubTypesLB->AddRow(tableName.mid(prefix + 5));
        SubTypesLB->SetCellTag(SubTypesLB->LastIndex(), 0, Variant(entries));
    }
}

bool GeneratorW::SubTypesLB_CellClick(int row, int, int, int)
{
    const auto entries = SubTypesLB->CellTag(row, 0).as<VariantListClass>();
    if (!entries)
        return false;
    QMenu menu;
    for (int i = 0; i + 1 < entries->Count(); i += 2) {
        auto *item = new TableRollingMenu(this);
        item->setText(entries->ListData.at(i).toString());
        item->setData(entries->ListData.at(i + 1).toString());
        // The local menu becomes the owner, so the items are destroyed with it instead of
        // gathering on the window at each click.
        item->setParent(&menu);
        menu.addAction(item);
    }
    // The chosen entry rolls as it is triggered, once.
    ControlHooks::PopUp(menu, QCursor::pos());
    return false;
}

// Maps each option's name to a calculated roll, not to plain text. A row with an empty or unknown
// tag letter is reported and left out; the others are still used.
DictionaryPtr GeneratorW::GetVariablesDictionary()
{
    auto variables = std::make_shared<Dictionary>();
    for (int row = 0; row < OptionsLB->ListCount(); ++row) {
        const QString key = OptionsLB->CellTag(row, 0).toString();
        const QString name = key.mid(1);
        const QChar letter = key.isEmpty() ? QChar() : key.at(0);
        if (letter != u'c' && letter != u's' && letter != u'n') {
            Prompts::MsgBox_vl(QStringLiteral("Unknown celltype in GeneratorW.GetVariablesDictionary()"));
            continue;
        }
        const QString valueText = OptionValueText(letter, OptionsLB->Cell(row, 1), OptionsLB->CellCheck(row, 1));
        if (valueText.isEmpty())
            continue;
        auto roll = RollClass::New(Cache_Directives::Directives_GetDefault(), Variant());
        roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(), valueText, true);
        variables->setValue(name, Variant(roll));
    }
    return variables;
}

// In the 's' case an inner double quote would end the quoted text early, hence the apostrophes:
// say "hi" becomes "say 'hi'". In the 'n' case at most 15 significant digits are written, without
// trailing zeros, so 12.5 gives 12.5.
QString GeneratorW::OptionValueText(QChar letter, const QString &cellText, bool checked)
{
    if (letter == u'c')
        return checked ? QStringLiteral("1") : QStringLiteral("0");
    if (letter == u's') {
        QString text = cellText;
        text.replace(kQuote, QLatin1Char('\''));
        return kQuote + text + kQuote;
    }
    if (letter == u'n')
        return QString::number(CellNumbers::Val(cellText), 'g', 15);
    return QString();
}

void GeneratorW::PerformRoll(const QString &rollText) { PerformRoll(rollText, AppendCB->isChecked()); }

void GeneratorW::PerformRoll(const QString &rollText, bool append)
{
    const DictionaryPtr variables = GetVariablesDictionary();
    // The set must be in place before Calculate and is removed right after it, so that it does not
    // stay behind for later rolls. With no options no set is added, and 0 is what RemoveSet
    // receives.
    const int set = variables->count() > 0 ? Cache_TempVariables::AddSet(variables, nullptr) : 0;
    auto roll = RollClass::New(Cache_Directives::Directives_GetDefault(), Variant());
    roll->Calculate(Cache_DiceSets::DiceSets_CurDiceSetString(), rollText, true);
    Cache_TempVariables::RemoveSet(set);
    auto styled = std::make_shared<StyledText>();
    roll->Show(styled, true, false);
    GlobalModule::QuickPutStyleText(ResultsEF, styled, append);
}

// For a generator Names, sub-table Master and a count of 3 this gives 3[|"Names","Master"|]; with
// an empty count field, just |"Names","Master"|. The count is put in as typed, so it may be a dice
// expression.
QString GeneratorW::RollTextFor(const QString &subTableName) const
{
    const QString count = NumberTimesEF->text().trimmed();
    const QString name = genTable ? genTable->Name(true) : QString();
    // The names go in as they stand: the dice engine reports text it cannot read.
    const QString roll = QStringLiteral("|") + kQuote + name + kQuote + QStringLiteral(",") + kQuote + subTableName
                         + kQuote + QStringLiteral("|");
    return count.isEmpty() ? roll : count + QStringLiteral("[") + roll + QStringLiteral("]");
}

void GeneratorW::RollOnSubTable(const QString &subTableName)
{
    if (IsGenerating())
        return;
    // A count the dice engine refuses, or one roll can make at once, is
    // rolled as it stands.
    const qint64 count = PlainCount();
    // A count of 1d6 makes PlainCount return -1 and so is rolled here in one go, as is 100. A
    // count of 250 goes on to the sliced job, provided it is within kMaxDiceInSet.
    if (count <= kRepetitionsPerRoll || count > DICE::kMaxDiceInSet) {
        PerformRoll(RollTextFor(subTableName));
        return;
    }
    startGeneration(subTableName, count);
}

qint64 GeneratorW::PlainCount() const
{
    const QString text = NumberTimesEF->text().trimmed();
    bool ok = false;
    const qint64 count = text.toLongLong(&ok);
    // toLongLong also accepts a sign, so the digit test is what turns "+5" and "-5" into -1. A
    // number too large for 64 bits fails the conversion and gives -1 too.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return ok && digits ? count : -1;
}

bool GeneratorW::IsGenerating() const { return mGeneration != nullptr; }

void GeneratorW::startGeneration(const QString &subTableName, qint64 count)
{
    const QString name = genTable ? genTable->Name(true) : QString();
    const QString roll = QStringLiteral("[|") + kQuote + name + kQuote + QStringLiteral(",") + kQuote + subTableName
                         + kQuote + QStringLiteral("|]");
    // Both values are shared because the step outlives this function and has to change them from
    // one slice to the next. The Append box is read once, here, and decides only how the first
    // slice is written.
    auto remaining = std::make_shared<qint64>(count);
    auto append = std::make_shared<bool>(AppendCB->isChecked());
    // Keeps the options and the count from being changed by the user between slices.
    setControlsEnabled(false);
    mGeneration = new SlicedJob(
        this, QStringLiteral("Generating"),
        [this, roll, count, remaining, append] {
            // A count of 250 runs as 100, 100 and 50; the last slice leaves 0 remaining, and the
            // returned false ends the job.
            const qint64 now = std::min<qint64>(*remaining, kRepetitionsPerRoll);
            PerformRoll(QString::number(now) + roll, *append);
            *append = true; // the rolls of one generation follow each other
            *remaining -= now;
            mGeneration->setProgress(count - *remaining, count);
            return *remaining > 0;
        },
        [this](bool) {
            // The job is deleted later because this is called from within it. The flag passed in
            // is ignored: the window is restored in the same way however the job ended.
            mGeneration->deleteLater();
            mGeneration = nullptr;
            setControlsEnabled(true);
        });
    mGeneration->setCountsShown(true); // rolls made of the count asked for
    // Started only after mGeneration is assigned, as the step reports its progress through it.
    mGeneration->start();
}

void GeneratorW::setControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{GeneratePB, AppendCB, OptionsLB, SubTypesLB, NumberTimesEF})
        control->setEnabled(enabled);
    // Overrides the loop above: when the controls come back, Generate stays off for a generator
    // without a Master sub-table.
    GeneratePB->setEnabled(enabled && genTable && genTable->HasTableNamed(QStringLiteral("Master")));
    // Read-only rather than disabled, so the results can still be scrolled and selected while
    // slices add to them.
    ResultsEF->setReadOnly(!enabled);
}

void GeneratorW::GeneratePB_Action() { RollOnSubTable(QStringLiteral("Master")); }
