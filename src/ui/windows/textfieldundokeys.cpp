#include "ui/windows/textfieldundokeys.h"

#include "ui/shell/menubardispatch.h"
#include "ui/windows/controlref.h"
#include "ui/windows/undowindowclass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextFieldUndoKeys {
namespace {

// The program window that holds a text field, or null for anything else.
UndoWindowClass *windowOfField(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !(qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
                     || qobject_cast<QLineEdit *>(widget)))
        return nullptr;
    return qobject_cast<UndoWindowClass *>(widget->window());
}

// A field that puts its steps on the window's history keeps none of its
// own; nor does a read-only one, whose text is all the program's. Any other
// keeps its own history (one told to put none on the window's too, such as
// the table editor's cell field, whose typing could not be undone at all).
template <typename Field>
void matchOwnUndo(Field *field)
{
    const auto *undoable = dynamic_cast<const UndoableControl *>(field);
    const bool own = (!undoable || !undoable->RecordsUndoSteps()) && !field->isReadOnly();
    if (field->isUndoRedoEnabled() != own)
        field->setUndoRedoEnabled(own);
}

void matchOwnUndo(QObject *field)
{
    if (auto *text = qobject_cast<QTextEdit *>(field))
        matchOwnUndo(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        matchOwnUndo(plain);
}

// The window's item for an undo key, or null for any other key.
const char *itemFor(const QKeyEvent *key)
{
    if (key->matches(QKeySequence::Undo))
        return "EditUndo";
    if (key->matches(QKeySequence::Redo))
        return "EditRedo";
    return nullptr;
}

class Router : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::ShortcutOverride
            && type != QEvent::KeyPress)
            return false;
        UndoWindowClass *window = windowOfField(watched);
        if (!window)
            return false;
        if (type == QEvent::Polish || type == QEvent::FocusIn) {
            matchOwnUndo(watched);
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        const char *item = itemFor(key);
        if (!item)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Not claimed by the field: the window's menu item takes the key.
            key->ignore();
            return true;
        }
        // No enabled item took the key (a disabled Undo, or Redo's other key).
        MenuDispatch::Run(QString::fromLatin1(item), window);
        key->accept();
        return true;
    }
};

} // namespace

void Install()
{
    static Router *router = nullptr; // lives as long as the application
    if (router || !QCoreApplication::instance())
        return;
    router = new Router(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(router);
}

} // namespace TextFieldUndoKeys
