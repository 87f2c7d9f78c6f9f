/*
 * Keeps one note of the tree: its default text, deep copy, comparison, place among its relatives,
 * and its reading and writing through the codec. A parent owns its children and each child points
 * back weakly, so code that moves a note must set both sides. Reading takes one element at a time
 * and leaves its outcome in mReadError and mUnreadableDates, to be asked for afterwards. A note
 * must be held by a shared_ptr, as create() does, because copying and reading call
 * shared_from_this.
 */
#include "notes/noteclass.h"

#include "core/preferencekeys.h"
#include "model/classtags.h"
#include "model/styledtextcopy.h"
#include "model/variantsequality.h"
#include "model/xmlmodule.h"
#include "platform/clock.h"
#include "platform/text.h"

#include <cmath>

namespace {
// ToXML writes these element names and FromXMLChildren matches them. With one changed, that
// element in files already written would match nothing and be skipped.
const QString kChecked = QStringLiteral("Checked");
const QString kExpanded = QStringLiteral("Expanded");
const QString kName = QStringLiteral("Name");
const QString kSNote = QStringLiteral("sNote");
const QString kTheDate = QStringLiteral("theDate");
const QString kType = QStringLiteral("Type");
const QString kChild = QStringLiteral("Child");

// A stored date is seconds since 1904; "abc", "", "nan" or 1e300 would read
// as 1 January 1904 or as a date no calendar shows.
bool readableSeconds(const QString &text)
{
    // The bounds catch what the number test lets through: 1e300 parses and is finite, but lies
    // beyond the last second of the year 9999.
    static const double earliest = Date(1, 1, 1).totalSeconds();
    static const double latest = Date(9999, 12, 31, 23, 59, 59).totalSeconds();
    bool number = false;
    const double seconds = text.trimmed().toDouble(&number);
    return number && std::isfinite(seconds) && seconds >= earliest && seconds <= latest;
}
} // namespace

NoteClass::NoteClass(const NoteClassPtr &parent) : myParent(parent)
{
    ClearStyleAndText();
    theDate = Date::fromQDateTime(Clock::currentDateTime());
}

void NoteClass::RegisterClassTag()
{
    XMLmodule::RegisterClassTag<NoteClass>(QStringLiteral("Note"), 2,
                                           [](const Variant &) { return NoteClass::create(); });
}

StyledTextPtr NoteClass::DefaultStyledText()
{
    StyleRun run;
    run.SetTextColor(Color(0, 0, 0));
    run.SetSize(PreferenceKeys::DefaultNoteFontSize.value());
    auto text = StyledText::create();
    text->AppendStyleRun(std::move(run));
    return text;
}

void NoteClass::ClearStyleAndText() { sNote = DefaultStyledText(); }

QString NoteClass::PlainText() const { return sNote ? sNote->Text() : QString(); }

NoteClassPtr NoteClass::Duplicate() const
{
    auto copy = NoteClass::create(parent());
    copy->Copy_NoteClass(*this);
    return copy;
}

// Replaces the whole content, parent link included, but enters this note in no list. The source
// must be another note, since the children are cleared before the source's are read.
void NoteClass::Copy_NoteClass(const NoteClass &source)
{
    myChildren.clear();
    const auto self = std::static_pointer_cast<NoteClass>(shared_from_this());
    for (const NoteClassPtr &child : source.myChildren) {
        NoteClassPtr copy = child->Duplicate();
        // Duplicate gave the copy its original's parent link, which points into the source tree;
        // the copy belongs to this note now.
        copy->myParent = self;
        myChildren.append(copy);
    }
    myParent = source.myParent;
    Name = source.Name;
    // A plain assignment would leave both notes sharing one StyledText.
    sNote = StringManipulation::Copy(source.sNote);
    theDate = source.theDate;
    Type = source.Type;
    Expanded = source.Expanded;
    Checked = source.Checked;
}

// Compares the trees in order, child by child. Expanded and the parent link take no part, so a
// note still equals its copy after one of them is collapsed or moved.
bool NoteClass::Equals_NoteClass(const NoteClass &other) const
{
    // Equal sizes must be settled first, since the loop uses one index for both lists.
    if (myChildren.size() != other.myChildren.size())
        return false;
    for (qsizetype i = 0; i < myChildren.size(); ++i)
        if (!myChildren.at(i)->Equals_NoteClass(*other.myChildren.at(i)))
            return false;
    // Past this test both dates exist or neither does, which the dereference of the other note's
    // date relies on.
    if (theDate.has_value() != other.theDate.has_value())
        return false;
    if (theDate && theDate->totalSeconds() != other.theDate->totalSeconds())
        return false;
    if (sNote != other.sNote) {
        if (!sNote || !other.sNote || !Variants::StyledTextEquals(sNote, other.sNote))
            return false;
    }
    if (Text::CompareBinary(Name, other.Name) != 0 || Text::CompareBinary(Type, other.Type) != 0)
        return false;
    return Checked == other.Checked;
}

std::optional<bool> NoteClass::valueEquals(const Object &other) const
{
    const auto *note = dynamic_cast<const NoteClass *>(&other);
    return note && Equals_NoteClass(*note);
}

int NoteClass::MyLevel() const
{
    int level = 0;
    for (NoteClassPtr p = parent(); p; p = p->parent())
        ++level;
    return level;
}

int NoteClass::MyPosition() const
{
    const NoteClassPtr p = parent();
    if (!p)
        return -1;
    for (qsizetype i = 0; i < p->myChildren.size(); ++i)
        if (p->myChildren.at(i).get() == this)
            return int(i);
    // Reached by a note that was taken out of the list but keeps its parent link, as after
    // NoteEdits::DeleteNote.
    return -1;
}

// A leaf gives 0 and a parent one more than its tallest child: children of heights 0 and 2 give 3.
int NoteClass::SubtreeHeight() const
{
    int height = 0;
    for (const NoteClassPtr &child : myChildren)
        height = std::max(height, 1 + child->SubtreeHeight());
    return height;
}

void NoteClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    // One writer for every element: a file's text takes the whole tree
    // straight, with no DOM node made for it.
    XMLmodule::ChildWriter writer(node, doc);
    writer.value(Variant(Checked), kChecked, indentLevel, false);
    writer.value(Variant(Expanded), kExpanded, indentLevel, false);
    writer.value(Variant(Name), kName, indentLevel, false);
    if (sNote && sNote->StyleRunCount() > 0)
        writer.value(Variant(sNote), kSNote, indentLevel, true);
    if (theDate)
        writer.value(Variant(*theDate), kTheDate, indentLevel, false);
    writer.value(Variant(Type), kType, indentLevel, false);
    for (const NoteClassPtr &child : myChildren)
        writer.value(Variant(child), kChild, indentLevel, true);
}

void NoteClass::FromXML(const QDomNode &node)
{
    XMLmodule::DomChildren children(node);
    FromXMLChildren(children);
}

// Elements may come in any order. An absent one leaves its field as it stood, and children are
// appended to those already held, so the note read into should be new.
void NoteClass::FromXMLChildren(XMLmodule::XmlChildren &children)
{
    mReadError.clear();
    mUnreadableDates = 0;
    const auto self = std::static_pointer_cast<NoteClass>(shared_from_this());
    const Variant owner(self);
    auto fail = [this](const QString &detail) { mReadError = QStringLiteral("NoteClass.FromXML: ") + detail; };
    // Texts and comments between the elements match none of the names.
    while (children.next()) {
        const QString name = children.name();
        if (Text::Equals(name, kExpanded)) {
            Expanded = children.read(owner).toBoolean();
        } else if (Text::Equals(name, kChecked)) {
            Checked = children.read(owner).toBoolean();
        } else if (Text::Equals(name, kName)) {
            Name = children.read(owner).toString();
        } else if (Text::Equals(name, kType)) {
            Type = children.read(owner).toString();
        } else if (Text::Equals(name, kTheDate)) {
            // The raw text is judged as well as the value, because a date made from unreadable
            // text looks like any other date.
            const bool readable = readableSeconds(children.firstText());
            const Variant value = children.read(owner);
            if (value.type() == Variant::TypeDate && readable) {
                theDate = value.toDate();
            } else if (value.type() == Variant::TypeDate) {
                // Bad text costs the note its date but does not fail the read; the count lets
                // NoteFile::Read report it.
                theDate.reset();
                ++mUnreadableDates;
            } else if (value.isNil())
                theDate.reset(); // no Type: reported by the codec, the note keeps no date
            else
                return fail(QStringLiteral("theDate is not a date"));
        } else if (Text::Equals(name, kSNote)) {
            const Variant value = children.read(owner);
            if (auto text = value.as<StyledText>())
                sNote = text;
            else if (value.isNil())
                sNote.reset();
            else
                return fail(QStringLiteral("sNote is not styled text"));
        } else if (Text::Equals(name, kChild)) {
            const NoteClassPtr note = children.read(owner).as<NoteClass>();
            if (!note)
                return fail(QStringLiteral("a Child is not a note"));
            // The child's message is passed up unchanged, so an error deep in the tree reaches the
            // root, where NoteFile::Read looks for it.
            if (!note->ReadError().isEmpty()) {
                mReadError = note->ReadError();
                return;
            }
            // Summed on the way up: 1 here and 2 in a child make 3, so the root holds the total.
            mUnreadableDates += note->mUnreadableDates;
            note->myParent = self;
            myChildren.append(note);
        }
    }
    // An empty note takes the present default style, not the stored one.
    // (The codec may drop an empty run altogether.)
    if (sNote && sNote->StyleRunCount() <= 1 && !sNote->HasText())
        ClearStyleAndText();
}
