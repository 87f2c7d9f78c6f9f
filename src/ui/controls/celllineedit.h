#pragma once
// The grid's in-place line editor. Every way text is pasted or dropped into
// it (the paste keys, its contextual menu, the Edit menu, the middle button,
// a drop) asks the owner first, so that a text too long for a line editor to
// lay out can go to a field that can, before this one lays it out.
#include "ui/shell/menubardispatch.h"

#include <QClipboard>
#include <QLineEdit>
#include <functional>

class CellLineEdit : public QLineEdit, public MenuHandler
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // The text about to replace the selection; True: the owner took it and
    // this editor inserts nothing.
    std::function<bool(const QString &text)> Inserting;
    // The cell's text when the editor opened: an edit that goes on in
    // another field is undone back to it.
    QString OpenedWith;

    // Pastes the clipboard (or the selection), as the paste keys do.
    void pasteFrom(QClipboard::Mode mode = QClipboard::Clipboard);

    // MenuHandler
    void MenuEnable() override;
    bool MenuAction(const QString &itemName) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Inserts text unless the owner takes it.
    void insertText(const QString &text);
    // Ctrl+Home or Ctrl+End, with Shift or not.
    static bool isTextEdgeKey(const QKeyEvent *event);
};
