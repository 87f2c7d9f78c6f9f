#pragma once
// The window of one generator file: its options (the "Variables" sub-table)
// in one list, its sub-types (sub-tables named "menu_...") in another, and a
// results field. Generate rolls the "Master" sub-table as often as the count
// field says; a sub-type entry rolls its own roll text. Before each roll the
// options are evaluated and pushed as a temporary variable set, so the
// generator's cells read them as variables. A large count is rolled in
// slices from the event loop (at most kRepetitionsPerRoll repetitions per
// roll, each roll's result appended), with the window's controls off and a
// progress line with Stop after a second.
#include "platform/dictionary.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <memory>

class MultiTableClass;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class SlicedJob;
class TableClass;
class VL_ListBox;

class GeneratorW : public ModifiedDotWindowClass
{
    Q_OBJECT
public:
    explicit GeneratorW(QWidget *parent = nullptr);

    // Shows the generator; with none, or one offering nothing to roll, the window closes.
    void Show(const std::shared_ptr<MultiTableClass> &generator);
    // Rolls the text with the options as temporary variables into the results.
    void PerformRoll(const QString &rollText);
    // The same, after the field's text (append) or in its place.
    void PerformRoll(const QString &rollText, bool append);
    // The table-roll text of a sub-table of this generator, with the count.
    QString RollTextFor(const QString &subTableName) const;
    void RollOnSubTable(const QString &subTableName);
    // The count field as a plain whole number; -1 for any other text.
    qint64 PlainCount() const;
    // Whether a generation runs in slices, and its job (for Stop).
    bool IsGenerating() const;
    SlicedJob *Generation() const { return mGeneration; }
    // One roll repeats the table at most this often, so a slice stays short.
    static constexpr int kRepetitionsPerRoll = 100;
    void GeneratePB_Action();
    bool SubTypesLB_CellClick(int row, int column, int x, int y);
    void LoadVariables();
    void LoadSubTypes();
    DictionaryPtr GetVariablesDictionary();
    // The roll text of an option: "1"/"0" for a check box ('c'), the text in
    // double quotes with its own quotes made apostrophes ('s'), the number in
    // decimal ('n'); empty for another letter.
    static QString OptionValueText(QChar letter, const QString &cellText, bool checked);

    std::shared_ptr<MultiTableClass> genTable;
    std::shared_ptr<TableClass> variablesTable;
    DictionaryPtr subTypeTables;

    QPushButton *GeneratePB = nullptr;
    QCheckBox *AppendCB = nullptr;
    QTextEdit *ResultsEF = nullptr;
    QLabel *OptionsST = nullptr;
    VL_ListBox *OptionsLB = nullptr;
    QLabel *SubTypesST = nullptr;
    VL_ListBox *SubTypesLB = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *NumberTimesEF = nullptr;

    QString windowClassName() const override { return QStringLiteral("GeneratorW"); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangePanes();
    void startGeneration(const QString &subTableName, qint64 count);
    void setControlsEnabled(bool enabled);
    QSize mLaidOutSize;
    SlicedJob *mGeneration = nullptr;
};
