#include "ui/shell/textfieldwatch.h"

#include "ui/shell/menubardispatch.h"
#include "ui/shell/selectionserve.h"
#include "ui/shell/textfieldcommands.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <vector>

namespace TextFieldWatch {
namespace {

using TextFieldCommands::FieldOf;
using TextFieldCommands::IsAnotherProgramsOffer;
using TextFieldCommands::WithLineFeeds;

bool multiLine(const QObject *o)
{
    return qobject_cast<const QTextEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o);
}

// Whether o is the text area of a multi-line field, which takes its mouse.
bool multiLineArea(const QObject *o)
{
    const auto *field = qobject_cast<const QAbstractScrollArea *>(o ? o->parent() : nullptr);
    return field && field->viewport() == o && multiLine(field);
}

// The clipboard a paste key reads: Ctrl+Shift+Insert pastes the selection,
// where there is one, as the toolkit's fields do.
QClipboard::Mode pasteMode(const QKeyEvent *key)
{
    const bool selectionKey =
        key->key() == Qt::Key_Insert && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return selectionKey && QGuiApplication::clipboard()->supportsSelection() ? QClipboard::Selection
                                                                             : QClipboard::Clipboard;
}

class Watch : public QObject
{
public:
    explicit Watch(QObject *parent) : QObject(parent)
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            lineFeedsOut(QClipboard::Clipboard);
            enableItems();
        });
        connect(clipboard, &QClipboard::selectionChanged, this, [this] { lineFeedsOut(QClipboard::Selection); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            return key->matches(QKeySequence::Paste) && swallowEmptyPaste(watched, event, pasteMode(key));
        }
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton && multiLineArea(watched)
                && QGuiApplication::clipboard()->supportsSelection()
                && swallowEmptyPaste(watched->parent(), event, QClipboard::Selection);
        case QEvent::FocusIn:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && !MenuDispatch::MenuFocusChange(static_cast<QFocusEvent *>(event)))
                follow(FieldOf(widget));
            return false;
        default:
            return false;
        }
    }

private:
    // A paste key, or the middle button, on a field with nothing to paste.
    static bool swallowEmptyPaste(QObject *watched, QEvent *event, QClipboard::Mode mode)
    {
        QWidget *field = FieldOf(qobject_cast<QWidget *>(watched));
        if (!field || TextFieldCommands::HasSomethingToPaste(field, mode))
            return false;
        event->accept();
        return true;
    }

    // The Edit items follow the field that has the focus; null follows none.
    void follow(QWidget *field)
    {
        if (field != mField) {
            for (const QMetaObject::Connection &c : mConnections)
                disconnect(c);
            mConnections.clear();
            mField = field;
            const auto changed = [this] { enableItems(); };
            if (auto *line = qobject_cast<QLineEdit *>(field)) {
                mConnections = {connect(line, &QLineEdit::selectionChanged, this, changed),
                                connect(line, &QLineEdit::textChanged, this, changed)};
            } else if (auto *text = qobject_cast<QTextEdit *>(field)) {
                mConnections = {connect(text, &QTextEdit::selectionChanged, this, changed),
                                connect(text, &QTextEdit::textChanged, this, changed),
                                connect(text, &QTextEdit::undoAvailable, this, changed),
                                connect(text, &QTextEdit::redoAvailable, this, changed)};
            } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
                mConnections = {connect(plain, &QPlainTextEdit::selectionChanged, this, changed),
                                connect(plain, &QPlainTextEdit::textChanged, this, changed),
                                connect(plain, &QPlainTextEdit::undoAvailable, this, changed),
                                connect(plain, &QPlainTextEdit::redoAvailable, this, changed)};
            }
        }
        enableItems();
    }

    void enableItems()
    {
        // Only while the field holds the keys: a field in the back, or one
        // whose window a menu walk has taken the keys from, leaves the items.
        if (mField && FieldOf(QApplication::focusWidget()) == mField)
            TextFieldCommands::Enable(mField);
    }

    // A single-line field copies what it holds; its CRs go out as line feeds.
    static void lineFeedsOut(QClipboard::Mode mode)
    {
        auto *line = qobject_cast<QLineEdit *>(FieldOf(QApplication::focusWidget()));
        if (!line)
            return;
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QMimeData *data = clipboard->mimeData(mode);
        if (!data || !data->hasText() || IsAnotherProgramsOffer(*data))
            return;
        const QString text = data->text();
        // Only the line's own selection, just put there by the line itself.
        if (text.contains(u'\r') && text == line->selectedText())
            clipboard->setText(WithLineFeeds(text), mode);
    }

    QPointer<QWidget> mField;
    std::vector<QMetaObject::Connection> mConnections;
};

} // namespace

void Install()
{
    static Watch *watch = nullptr; // lives as long as the application
    if (watch || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    watch = new Watch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
    // A field's long text reaches other programs without holding the window.
    SelectionServe::Install();
}

} // namespace TextFieldWatch
