#pragma once
// Small helpers for the XML tests: writing one value into a document and
// reading it back, parsing a snippet, temporary folders and the fixtures.
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"

#include "platform/folderitem.h"

#include <QDir>
#include <QTextStream>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace xmltest {

// A document with an empty "Root" element to write into.
struct RootDocument {
    QDomDocument doc;
    QDomNode root;
    RootDocument() { root = doc.appendChild(doc.createElement(QStringLiteral("Root"))); }
    // The root element's content as text.
    QString content() const
    {
        QString text;
        for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
            QString piece;
            QTextStream stream(&piece);
            n.save(stream, -1);
            text += piece;
        }
        return text;
    }
    QDomElement first() const { return root.firstChildElement(); }
};

using NamedValues = std::vector<std::pair<QString, Variant>>;

// The document the DOM writer makes of a "Root" holding each value under its
// name, as files have always been made.
inline QString domDocumentText(const NamedValues &values)
{
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
    for (const auto &[name, value] : values)
        XMLmodule::ToXML(value, root, doc, name, 1, true);
    XMLmodule::IndentNode(root, 0, true);
    return XMLmodule::DocumentText(doc);
}

// The text the codec writes for value under name at level 0.
inline QString written(const Variant &value, const QString &name = QStringLiteral("V"), int level = 0,
                       bool closing = false)
{
    RootDocument d;
    XMLmodule::ToXML(value, d.root, d.doc, name, level, closing);
    return d.content();
}

// A parsed snippet kept alive with its document.
struct Parsed {
    QDomDocument doc;
    QDomElement element; // the first element under Root
};

inline Parsed parse(const QString &inner)
{
    Parsed p;
    XMLmodule::XmlParseError error;
    const bool ok = XMLmodule::ParseXml(p.doc, QStringLiteral("<Root>") + inner + QStringLiteral("</Root>"), &error);
    EXPECT_TRUE(ok) << error.message.toStdString();
    p.element = p.doc.documentElement().firstChildElement();
    return p;
}

// Writes value into a document, turns it into text, parses that and reads
// the value back, as a file or message would carry it.
inline Variant roundTrip(const Variant &value, const Variant &parent = Variant())
{
    RootDocument d;
    XMLmodule::ToXML(value, d.root, d.doc, QStringLiteral("V"), 1, true);
    QDomDocument back;
    EXPECT_TRUE(XMLmodule::ParseXml(back, XMLmodule::DocumentText(d.doc)));
    const QDomElement element = back.documentElement().firstChildElement();
    return element.isNull() ? Variant() : XMLmodule::FromXML(element, parent);
}

// A private folder for one test.
class TempFolder
{
public:
    FolderItemPtr file(const QString &name) const { return FolderItem::fromPath(mDir.filePath(name)); }
    QString path() const { return mDir.path(); }
    FolderItemPtr write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(mDir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file(name);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(mDir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir mDir;
};

// The golden files beside these tests.
inline QString fixturePath(const QString &name)
{
    return QStringLiteral(VL_TESTS_DIR "/model/fixtures/") + name;
}

} // namespace xmltest
