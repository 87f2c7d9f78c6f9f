#pragma once
// A dialog over a nested dictionary of typed values: one row per key, numbers
// and texts edited in place (texts also in a large text prompt), truth values
// as check boxes, and a dictionary value as a folder row whose rows are made
// when it is opened. A dictionary's "Locked" entry names, separated by ";",
// the keys of that level shown read-only. The dialog edits a copy and hands
// it back only on OK: modally (Show with a dictionary) or through a reply
// token (Show with a token). Closing the frame counts as Cancel; Escape
// does nothing, as Cancel is not the dialog's cancel button.
#include "model/vl_datanotifier.h"
#include "platform/dictionary.h"

#include <QDialog>
#include <QPixmap>

class QPushButton;
class VL_ListBox;

class DictEditorW : public QDialog
{
    Q_OBJECT
public:
    explicit DictEditorW(QWidget *parent = nullptr);

    // Modal: True when OK was pressed; the edited copy is then GetResult().
    bool Show(const DictionaryPtr &dictionary, const QString &title);
    DictionaryPtr GetResult() const { return theDictionary; }
    // With a reply token whose myData holds the dictionary; returns at once.
    void Show(const DataNotifierPtr &notifier, const QString &title);

    // A copy of every level; levels nested deeper than 64 are not copied.
    static DictionaryPtr CopyDict(const DictionaryPtr &source, int depth = 0);
    void ShowDict(const DictionaryPtr &dictionary);
    void ExpandFirstLevel();

    void OkayB_Action();
    void CancelB_Action();
    bool TheListLB_CellClick(int row, int column);
    bool TheListLB_CellKeyDown(int row, int column, const QString &key);
    void TheListLB_CellTextChange(int row, int column);
    void TheListLB_CellAction(int row, int column);
    void TheListLB_ExpandRow(int row);
    void TheListLB_DataAvailable(const DataNotifierPtr &token);
    bool TheListLB_CellTextPaint(QPainter &g, int row, int column, const QRect &cell);

    QPushButton *OkayB = nullptr;
    QPushButton *CancelB = nullptr;
    VL_ListBox *TheListLB = nullptr;
    QPixmap LockIcon;
    QPixmap MagnifyGlass;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill(const QString &title);
    QString typeTag(int row) const;
    DictionaryPtr levelOf(int row) const;

    DictionaryPtr theDictionary;
    bool OkayButtonPressed = false;
    DataNotifierPtr returnData;
};
