/*
 * Filters the keys of a number field, and gives a plain multi-line text field its focus tracking
 * and contextual menu. In the number field a key goes through KeyPasses(), then the owner's
 * KeyDown, and only then to the base class. In the other field, focus changes that belong to a
 * menu leave HasFocus and the focus signals alone. Its mouse presses go through
 * FieldMenus::TakePress(), whose callbacks lead back to the field's signals and virtual menu
 * methods.
 */
#include "ui/controls/editfieldrelatives.h"

#include "core/globalconstants.h"
#include "ui/controls/fieldmenus.h"
#include "ui/shell/menubardispatch.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

bool SA_NumEditField::KeyPasses(QKeyEvent *event) const
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Keys without text, such as Home, end here and are refused.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // isDigit() also accepts digits of other scripts; the bound keeps only 0 to 9.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    if (c == QLatin1Char('+') || c == QLatin1Char('-') || text == GlobalConstants::kDecimalCharacter())
        return true;
    return AllowDiceRolls && (c == QLatin1Char('d') || c == QLatin1Char('D'));
}

void SA_NumEditField::keyPressEvent(QKeyEvent *event)
{
    // Menu shortcuts (Control/Command) are no typing; they pass unfiltered.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        SelectAllEditField::keyPressEvent(event);
        return;
    }
    // KeyDown is asked only about keys that passed. A refused key is accepted as an event, so that
    // it does not travel on to the parent widget.
    if (!KeyPasses(event) || (KeyDown && KeyDown(event->text()))) {
        event->accept();
        return;
    }
    SelectAllEditField::keyPressEvent(event);
}

SelectAllEditField_Generic::SelectAllEditField_Generic(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void SelectAllEditField_Generic::BuildStandardCM(QMenu &menu) { FieldMenus::AppendStandardEditItems(menu); }

// False sends the chosen text on to vl_ContextualMenuAction; an override returning true keeps it.
bool SelectAllEditField_Generic::HandleStandardCM(const QString &) { return false; }

void SelectAllEditField_Generic::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (MenuDispatch::MenuFocusChange(event))
        return;
    HasFocus = true;
    emit GotFocus();
}

void SelectAllEditField_Generic::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A menu the user walks acts on the field: it keeps the focus meanwhile.
    if (MenuDispatch::MenuFocusChange(event))
        return;
    HasFocus = false;
    emit LostFocus();
}

void SelectAllEditField_Generic::mousePressEvent(QMouseEvent *event)
{
    const FieldMenus::ContextualMenu menu{[this](QMenu &m) { emit vl_ContextualMenuClick(&m); },
                                         [this](QMenu &m) { BuildStandardCM(m); },
                                         [this](const QString &t) { return HandleStandardCM(t); },
                                         [this](const QString &t) { emit vl_ContextualMenuAction(t); }};
    if (FieldMenus::TakePress(this, event, menu, MouseDown))
        return;
    QTextEdit::mousePressEvent(event);
}

// The right press has already run the menu, so QTextEdit must not open its own.
void SelectAllEditField_Generic::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }
