/*
 * Carries a window's placement between the live widget and the XML of a data file.
 * GetWindowSettings fills the four numbers from a widget and ToXML writes them; later FromXML
 * reads them back and SetupWindow applies them. The codec creates the empty record through the
 * factory registered by RegisterClassTag, so registration has to come before any reading by tag.
 */
#include "ui/windows/windowinfoclass.h"

#include "core/globalmodule.h"
#include "model/classtags.h"
#include "model/xmlmodule.h"
#include "platform/text.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QWidget>

void WindowInfoClass::RegisterClassTag()
{
    XMLmodule::RegisterClassTag<WindowInfoClass>(QStringLiteral("WindowInfo"), 6,
                                                 [](const Variant &) { return std::make_shared<WindowInfoClass>(); });
}

void WindowInfoClass::Copy_WindowInfoClass(const WindowInfoClass &source)
{
    PosX = source.PosX;
    PosY = source.PosY;
    Width = source.Width;
    Height = source.Height;
}

// Builds a plain WindowInfoClass and copies the four numbers into it, so the copy shares nothing
// with the source.
WindowInfoPtr WindowInfoClass::Duplicate() const
{
    auto copy = std::make_shared<WindowInfoClass>();
    copy->Copy_WindowInfoClass(*this);
    return copy;
}

bool WindowInfoClass::Equals_WindowInfoClass(const WindowInfoClass &other) const
{
    return PosX == other.PosX && PosY == other.PosY && Width == other.Width && Height == other.Height;
}

void WindowInfoClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::Integer_ToXML(PosX, node, doc, QStringLiteral("PosX"), indentLevel, false);
    XMLmodule::Integer_ToXML(PosY, node, doc, QStringLiteral("PosY"), indentLevel, false);
    XMLmodule::Integer_ToXML(Width, node, doc, QStringLiteral("Width"), indentLevel, false);
    XMLmodule::Integer_ToXML(Height, node, doc, QStringLiteral("Height"), indentLevel, false);
}

// Fields without an element keep the value they had, 0 in a new record; if an element is repeated,
// the last one wins.
void WindowInfoClass::FromXML(const QDomNode &node)
{
    // The lock yields null when no shared pointer owns this record; the values are then read with
    // a nil parent.
    const ObjectPtr self = weak_from_this().lock();
    const Variant parent = self ? Variant(self) : Variant();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = child.nodeName();
        // Picks the member to fill by element name, so the elements may come in any order.
        qint32 *field = Text::Equals(name, QStringLiteral("PosX"))     ? &PosX
                        : Text::Equals(name, QStringLiteral("PosY"))   ? &PosY
                        : Text::Equals(name, QStringLiteral("Width"))  ? &Width
                        : Text::Equals(name, QStringLiteral("Height")) ? &Height
                                                                       : nullptr;
        // An unknown element is reported and skipped, and the remaining ones are still read.
        if (!field) {
            GlobalModule::xERROR(QStringLiteral("Unknown XML field in WindowInfoClass.FromXML()"));
            continue;
        }
        *field = XMLmodule::FromXML(child, parent).toInteger();
    }
}

void WindowInfoClass::SetupWindow(QWidget *w) const
{
    if (!w)
        return;
    // Content bounds, as recorded.
    w->setGeometry(PosX, PosY, Width, Height);
    // Runs after setGeometry so that it corrects the restored place; other kinds of widget stay
    // exactly where the record puts them.
    if (auto *window = dynamic_cast<ModifiedDotWindowClass *>(w))
        window->StayOnScreen();
}

void WindowInfoClass::GetWindowSettings(const QWidget *w)
{
    if (!w)
        return;
    // geometry() leaves out the window frame, as setGeometry does, so saving and restoring does
    // not make the window drift.
    const QRect bounds = w->geometry();
    Height = bounds.height();
    Width = bounds.width();
    PosX = bounds.left();
    PosY = bounds.top();
}
