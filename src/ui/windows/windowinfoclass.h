#pragma once
// A window's position and size, kept in a data file's header under
// "WindowInfo" so that a document reopens where it was. Written as four
// Integer elements PosX, PosY, Width and Height.
#include "model/savereadxml.h"
#include "platform/object.h"

#include <memory>

class QWidget;
class WindowInfoClass;
using WindowInfoPtr = std::shared_ptr<WindowInfoClass>;

class WindowInfoClass : public Object, public Save_Read_XML
{
public:
    WindowInfoClass() = default;

    QString className() const override { return QStringLiteral("WindowInfoClass"); }

    // Makes the codec read and write records under the class tag "WindowInfo".
    static void RegisterClassTag();

    qint32 PosX = 0;
    qint32 PosY = 0;
    qint32 Width = 0;
    qint32 Height = 0;

    virtual void Copy_WindowInfoClass(const WindowInfoClass &source);
    virtual WindowInfoPtr Duplicate() const;
    virtual bool Equals_WindowInfoClass(const WindowInfoClass &other) const;
    void FromXML(const QDomNode &node) override;
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    // Sizes and places the window as recorded, then keeps it on its screen.
    virtual void SetupWindow(QWidget *w) const;
    // Records the window's bounds.
    virtual void GetWindowSettings(const QWidget *w);
};
