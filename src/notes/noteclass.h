#pragma once
// One note of a note document: name, date, check mark, expanded flag, a free
// type text, styled text and an ordered list of sub-notes. The note without a
// parent, the root, stands for the whole document and is never shown. A note
// owns its children; the parent link is a weak back link.
//
// The codec reads and writes notes under the class tag "Note"; deep equality
// and copy of values reach Equals_NoteClass and Duplicate through ValueObject.
// A file hands a note its elements one by one as they are parsed, so reading
// a tree never builds a copy of it first.
#include "model/savereadxml.h"
#include "model/valueobject.h"
#include "model/xmlchildren.h"
#include "platform/date.h"
#include "platform/object.h"
#include "platform/styledtext.h"

#include <QList>
#include <optional>

class NoteClass;
using NoteClassPtr = std::shared_ptr<NoteClass>;

class NoteClass : public Object, public Save_Read_XML, public XMLmodule::ChildrenReadable, public ValueObject
{
public:
    // A new note; the parent does not list it until the caller inserts it.
    explicit NoteClass(const NoteClassPtr &parent = nullptr);
    static NoteClassPtr create(const NoteClassPtr &parent = nullptr) { return std::make_shared<NoteClass>(parent); }

    QString className() const override { return QStringLiteral("NoteClass"); }

    // Makes the codec read and write notes under the class tag "Note".
    static void RegisterClassTag();

    QString Name;
    std::optional<Date> theDate;
    std::weak_ptr<NoteClass> myParent;
    QList<NoteClassPtr> myChildren;
    QString Type;
    StyledTextPtr sNote;
    bool Expanded = false;
    bool Checked = false;

    NoteClassPtr parent() const { return myParent.lock(); }

    // A deep copy with this note's parent link, in no parent's list.
    NoteClassPtr Duplicate() const;
    void Copy_NoteClass(const NoteClass &source);
    bool Equals_NoteClass(const NoteClass &other) const;
    // Ancestors: 0 for the root.
    int MyLevel() const;
    // Index of this very object in the parent's children; -1 without one.
    int MyPosition() const;
    void ClearStyleAndText();
    // One empty run in the default note style.
    static StyledTextPtr DefaultStyledText();
    // The plain text of sNote ("" without one).
    QString PlainText() const;
    // Levels of notes below this one: 0 without children.
    int SubtreeHeight() const;

    void FromXML(const QDomNode &node) override;
    void FromXMLChildren(XMLmodule::XmlChildren &children) override;
    void ToXML(QDomNode &node, QDomDocument &doc, int indentLevel) override;
    // Why the last FromXML failed ("" when it did not): an element of the
    // wrong kind makes the whole note unreadable.
    QString ReadError() const { return mReadError; }
    // How many dates of this note and its sub-notes the last FromXML read as
    // no date because their text was no number of seconds a calendar shows.
    int UnreadableDates() const { return mUnreadableDates; }

    std::optional<bool> valueEquals(const Object &other) const override;
    ObjectPtr valueDuplicate() const override { return Duplicate(); }

private:
    QString mReadError;
    int mUnreadableDates = 0;
};

// Deepest level below the root that a note file reads back: the codec stops
// at 512 nested values, and a note's own elements need a few of them.
constexpr int kMaxNoteLevel = 500;
