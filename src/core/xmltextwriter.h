#pragma once
// Writing XML straight into a text: the same characters that QDomDocument
// prints (toString(-1)) for the same nodes, without building them. Large
// documents are written this way; a DOM of one node per value and layout
// text costs far more time and memory than the text itself.
#include <QString>
#include <QStringView>
#include <vector>

namespace XmlLayout {

// Appends text as the DOM prints a text node: "<", "&" and the carriage
// return escaped, ">" only where it would end a "]]>".
void appendEscapedText(QString &out, QStringView text);
// The same for a part of a text node that follows before (its last two
// characters count for a "]]>"), so that a long text escaped a part at a
// time gives the characters of the whole.
void appendEscapedText(QString &out, QStringView text, QStringView before);
// Appends an attribute value as the DOM prints it: also the double quote,
// tab and line feed escaped.
void appendEscapedAttribute(QString &out, QStringView value);

class TextWriter
{
public:
    explicit TextWriter(QString &out) : mOut(out) {}
    TextWriter(const TextWriter &) = delete;
    TextWriter &operator=(const TextWriter &) = delete;

    // Starts an element inside the open one (or at the top).
    void startElement(const QString &name);
    // Adds an attribute to the element just started.
    void attribute(QStringView name, QStringView value);
    // Text content of the open element; the empty text still makes the
    // element non-empty ("<a></a>"), as an empty text node does.
    void text(QStringView text);
    // The layout text of a level (what IndentNode puts in): a line end and
    // five spaces per level.
    void indent(int level);
    // Markup already in its final form (nodes printed by the DOM).
    void raw(QStringView markup);
    // Ends the open element: "/>" when nothing went inside, else its end tag.
    void endElement();

    // Closes the start tag of the open element, so that content may follow.
    void closeStartTag();
    // Whether the start tag of the open element still waits for its ">".
    bool startTagOpen() const { return mStartTagOpen; }
    // The name of the open element (empty at the top).
    QString openName() const { return mOpen.empty() ? QString() : mOpen.back(); }
    int depth() const { return int(mOpen.size()); }
    QString &out() { return mOut; }

private:
    QString &mOut;
    std::vector<QString> mOpen;
    bool mStartTagOpen = false;
};

} // namespace XmlLayout
