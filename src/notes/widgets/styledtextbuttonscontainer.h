#pragma once
// The format bar under a styled text field: bold, italic and underline
// toggles, one-point size steps, a colour swatch and a size field. Every
// command goes through the linked field's style operations (which record the
// undo step and report the change); the field shows its selection's style
// back here. Applied sizes stay within 1 to 1,000 points.
#include "ui/controls/styledtextbuttons.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class SelectAllEditField;
class SelectAllEditField_Generic;
class SelectColorButton;

class StyledTextButtonsContainer : public QWidget, public StyledTextButtons
{
    Q_OBJECT
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1000;

    explicit StyledTextButtonsContainer(QWidget *parent = nullptr);

    void SetupMyEditField(SelectAllEditField *ef);
    void EnableControls(bool enabled);

    // StyledTextButtons
    void ShowBold(bool on) override;
    void ShowItalic(bool on) override;
    void ShowUnderline(bool on) override;
    void ShowColor(Color colour) override;
    void SetFontSizeField(int size) override;

    QToolButton *NotesBoldB = nullptr;
    QToolButton *NotesItalicB = nullptr;
    QToolButton *NotesUnderlineB = nullptr;
    QToolButton *NotesSizePlusB = nullptr;
    QToolButton *NotesSizeMinusB = nullptr;
    SelectColorButton *NotesColorB = nullptr;
    SelectAllEditField_Generic *NotesTextSizeEF = nullptr;
    QLabel *NotesTextSizeST = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The field, or nil after reporting message.
    SelectAllEditField *field(const char *message) const;
    QToolButton *bevel(const QString &caption, int left, int captionSize, bool toggles);
    // Brings the selection to the size typed in the size field.
    void applySize(SelectAllEditField *ef);
    // The typed size, 0 for an empty field.
    int typedSize() const;
    bool sizeKey(int key, const QString &text);

    QPointer<SelectAllEditField> myEditField;
};
