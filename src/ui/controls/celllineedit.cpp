#include "ui/controls/celllineedit.h"

#include "ui/controls/controlhooks.h"
#include "ui/shell/clipboardfetch.h"
#include "ui/shell/textfieldcommands.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <memory>

void CellLineEdit::insertText(const QString &text)
{
    if (Inserting && Inserting(text))
        return;
    insert(text);
}

void CellLineEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    // Another program's text is read off the event loop (megabytes come
    // slowly over X); it lands before anything typed after the paste.
    const QPointer<CellLineEdit> self(this);
    const auto put = [self](const QString &text) {
        if (self && !self->isReadOnly() && !text.isEmpty())
            self->insertText(text);
    };
    // What it lands between: a long text is put together with it as it is read.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : start;
    if (ClipboardFetch::Start(this, mode, put, PasteWhole(text().left(start), text().mid(end), false)))
        return;
    // Read once: a paste of megabytes is copied out of the clipboard once.
    put(QGuiApplication::clipboard()->text(mode));
}

void CellLineEdit::MenuEnable() { TextFieldCommands::Enable(this); }

bool CellLineEdit::MenuAction(const QString &itemName)
{
    if (itemName.compare(QLatin1String("EditPaste"), Qt::CaseInsensitive) == 0) {
        if (isReadOnly())
            return false;
        pasteFrom();
        return true;
    }
    return TextFieldCommands::Act(this, itemName);
}

bool CellLineEdit::isTextEdgeKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && modifiers == Qt::ControlModifier;
}

bool CellLineEdit::event(QEvent *event)
{
    // The text's edges are this field's keys, not a command's.
    if (event->type() == QEvent::ShortcutOverride && isTextEdgeKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CellLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste && !isReadOnly()) {
        pasteFrom();
        event->accept();
        return;
    }
    // A line editor leaves Ctrl+Home and Ctrl+End to its parent, here the
    // grid, which would move to another cell: over a cell they go to the
    // text's start and end, as in the field for long cells.
    if (isTextEdgeKey(event)) {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        if (event->key() == Qt::Key_Home)
            home(extend);
        else
            end(extend);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CellLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the system keeps one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CellLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction *item : menu->actions()) {
        // Named by the toolkit only from Qt 6.5 on; before, known by its caption.
        if (item->objectName() == QLatin1String("edit-paste")
            || item->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) {
            disconnect(item, &QAction::triggered, nullptr, nullptr);
            connect(item, &QAction::triggered, this, [this] { pasteFrom(); });
        }
    }
    // The chosen item performs its command as it is triggered, once.
    ControlHooks::PopUp(*menu, event->globalPos());
    event->accept();
}

void CellLineEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasText() && Inserting && !isReadOnly()) {
        // Where the text lands, as the line editor would put it.
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        if (Inserting(data->text())) {
            event->acceptProposedAction();
            return;
        }
    }
    QLineEdit::dropEvent(event);
}
