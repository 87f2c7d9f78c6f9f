#pragma once
// The program's standard text field: a contextual menu of the owner's items
// and the standard Edit commands, the Text menu commands for styled fields
// mirrored on a linked format bar, the modified mark of its window, a way to
// take the focus on a hidden page, the reply-token event, and field-level
// undo on its window's undo stack (see textchangeanalysis.h).
#include "model/vl_datanotifier.h"
#include "platform/color.h"
#include "ui/controls/textchangeanalysis.h"
#include "ui/shell/menubardispatch.h"
#include "ui/shell/pastewhole.h"
#include "ui/windows/undoitemclass.h"
#include "ui/windows/controlref.h"

#include <QTextEdit>
#include <functional>
#include <optional>

class QMenu;
class StyledTextButtons;

class SelectAllEditField : public QTextEdit, public MenuHandler, public UndoableControl, private TextChangeHost
{
    Q_OBJECT
public:
    explicit SelectAllEditField(QWidget *parent = nullptr);

    bool HasFocus = false;
    bool AllowModifiedFlagging = true;
    // Tab or Shift-Tab into the field selects its whole text, as into any
    // one-line field, so that what the user types replaces it.
    bool SelectAllOnTab = false;
    bool AllowUndo() const { return mUndo.AllowUndo; }
    void setAllowUndo(bool allow) { mUndo.AllowUndo = allow; }
    // A styled field keeps style runs and takes the Text menu's commands.
    bool Styled() const { return acceptRichText(); }
    void setStyled(bool styled) { setAcceptRichText(styled); }
    // The field's text size in points; 0: the selection's size counts.
    int TextSize() const { return mTextSize; }
    void setTextSize(int points);

    // The owner's answers; unset they give False and nil.
    std::function<bool(int x, int y)> MouseDown;
    std::function<Variant()> Undo_AddUndoItem;
    std::function<bool(const Variant &context)> Undo_UndoStart;
    // A text about to be pasted or dropped over the selection; True: the
    // owner took it and the field inserts nothing.
    std::function<bool(const QString &text)> InsertingText;

    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetColor(Color colour);
    void SetFontFamily(const QString &family);
    void AdjustSelTextSize(int step);
    void SetupStyledTextButtons(StyledTextButtons *bar);
    void StyledTextChanged_Internal();
    void GetFocusNow();
    // Applies an undo item and answers its inverse (null when not applied).
    UndoItemPtr Undo(const UndoItemPtr &item);

    // The selection's style.
    bool selBold() const;
    bool selItalic() const;
    bool selUnderline() const;
    Color selColor() const;
    int selTextSize() const;

    // MenuHandler
    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;
    // UndoableControl
    QString UndoControlClass() const override { return QStringLiteral("SelectAllEditField"); }
    UndoItemPtr ApplyUndoItem(const UndoItemPtr &item) override { return Undo(item); }
    bool RecordsUndoSteps() const override { return AllowUndo(); }

signals:
    void TextChange();
    void GotFocus();
    void LostFocus();
    void vl_ContextualMenuAction(const QString &item);
    void vl_ContextualMenuClick(QMenu *menu);
    void DataAvailable(const DataNotifierPtr &token);
    void StyledTextChanged();
    void SelChange();
    void EnableMenuItems();
    void Undo_UndoEnd();

protected:
    virtual void BuildStandardCM(QMenu &menu);
    virtual bool HandleStandardCM(const QString &item);
    void AddUndoItem(bool takeAsBase) { mUndo.AddUndoItem(takeAsBase); }
    void SetModified();
    void UpdateStyledTextButtons();
    // After the field's own handling of a text change; raises TextChange.
    virtual void textChangeHandled() { emit TextChange(); }

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Another program's pasted text, once it has come: the owner's hook
    // first, else as plain text in place of the selection.
    void insertPlainTextFromOutside(const QString &text);
    // The text around the selection, for another program's paste to be put
    // together with as it is read; none around a long text.
    std::optional<PasteWhole> pasteLandsIn() const;
    // TextChangeHost
    // The same text as toPlainText(), found without a pass over every character.
    QString currentText() const override;
    QString currentStyleData() const override;
    int currentCaret() const override { return textCursor().selectionStart(); }
    bool windowIsUndoing() const override;
    void recordUndoPoint(const QString &text, const QString &styleData, int caret) override;

    void onTextChanged();
    void styleSelection(const std::function<void(QTextCharFormat &)> &change);

    TextChangeAnalysis mUndo{*this};
    StyledTextButtons *myStyledTextButtons = nullptr;
    int mTextSize = 0;
};
