#pragma once
// The table editor's field for cells of any length, over the code editor's
// field: its own text store and a paint of only the lines and the part of a
// line in view, so that typing into or pasting megabytes on one line never
// holds the window. Plain text, no colours, no line numbers; Return types
// the platform's line end, and Home and End move the caret, as the toolkit's
// fields do.
#include "ui/controls/celltextfield.h"

#include <vector>

class CodeEditField;
class QScrollBar;

class CellCodeField : public CellTextField
{
    Q_OBJECT
public:
    CellCodeField(QWidget *parent, bool oneLine);

    // Installs the maker of these fields for the table editor.
    static void Install();

    QString text() const override;
    void setText(const QString &text) override;
    int selectionStart() const override;
    int selectionLength() const override;
    void setSelection(int start, int length) override;
    void selectAll() override;
    void insert(const QString &text) override;
    void holdOwnCopy(bool held) override;
    bool shareEqualText(const QString &loaded, const QString &same) override;
    void letGoOf(const QString &text) override;

    CodeEditField *field() const { return mField; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Home and End as in the toolkit's fields: to the edge of the line, or
    // of the whole text with Control; Shift extends the selection. (The code
    // editor's own Home and End only scroll.)
    void moveToEdge(bool end, bool wholeText, bool extend);
    void redrawSoon();
    // UTF-16 positions of the text and the field's character positions.
    int toUtf16(int codePoint) const;
    int toCodePoint(int utf16) const;

    // The changes the field names before it tells of them.
    struct Edit {
        int start = 0;
        int removed = 0;
        QString inserted;
    };

    CodeEditField *mField = nullptr;
    bool mOneLine = false;
    std::vector<Edit> mEdits;
};
