#pragma once
// The element of an object whose class tag this program does not know (yet):
// a script document before the script runtime is there, a window record, a
// note. It is kept as it was read (the tag, the other attributes, the child
// elements and texts) and written back the same wherever its owner is
// written, so a file never loses what the program cannot interpret. It copies
// and compares as a value and shows as nothing.
#include "model/savereadxml.h"
#include "model/valueobject.h"
#include "platform/object.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

class UnknownClassObj final : public Object, public Save_Read_XML, public ValueObject
{
public:
    // One node inside the element: a child element or a text.
    struct Node {
        bool isText = false;
        QString name; // the element's name, or the text
        QList<QPair<QString, QString>> attributes;
        std::vector<Node> children;
        bool operator==(const Node &other) const = default;
    };
    // What the element holds besides its tag: its attributes other than
    // "Type" (in document order) and its child nodes.
    struct Content {
        QList<QPair<QString, QString>> attributes;
        std::vector<Node> children;
        bool operator==(const Content &other) const = default;
    };

    UnknownClassObj(const QString &tag, std::shared_ptr<const Content> content);

    // The class tag as it stood in the file.
    const QString &tag() const { return mTag; }
    const Content &content() const { return *mContent; }

    QString className() const override { return QStringLiteral("UnknownClassObj"); }

    // Replaces the content by that of the element.
    void FromXML(const QDomNode &node) override;
    // Writes the kept attributes and children into the element, laid out as
    // the codec lays out the values it writes.
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;

    std::optional<bool> valueEquals(const Object &other) const override;
    ObjectPtr valueDuplicate() const override;
    std::optional<QString> conversionText() const override { return QString(); }

private:
    QString mTag;
    std::shared_ptr<const Content> mContent; // never changed in place: copies share it
};
