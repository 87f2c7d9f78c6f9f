/*
 * Implements a list of Variants on top of the QList in ListData. Append also makes this list the
 * parent of an added BaseXMLObj, while Push, Insert and AppendArray leave parents alone, so the
 * choice of method matters. Searching and deleting share itemEquals, where a flag picks one of two
 * kinds of equality. A bad index is reported and leaves the list as it was. Reading and writing
 * XML is handed to the shared codec functions.
 */
#include "model/variantlistclass.h"

#include "model/basexmlobj.h"
#include "model/variants.h"
#include "model/xmlmodule.h"
#include "model/xmlreaders_p.h"
#include "model/xmlsink_p.h"

#include "core/globalmodule.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// Resize refuses more items than this rather than exhausting memory.
constexpr int kMaxResizeCount = 16 * 1024 * 1024;

const QString kItemElement = QStringLiteral("ListData");
// A nil item keeps its place in the written list as an element of this type.
const QString kNilType = QStringLiteral("Object");
const QString kTypeAttribute = QStringLiteral("Type");

void reportBadIndex(const char *operation)
{
    GlobalModule::xERROR(QStringLiteral("Invalid index found for VariantListClass.") + QLatin1String(operation)
                         + QStringLiteral("()"));
}

// The lists of a roll mostly hold a handful of items: room for four at the
// first item spares the reallocations of growing one item at a time.
void makeRoomForOne(QList<Variant> &list)
{
    // Acts when the list is full: an empty list asks for 4 places, a full one of 4 for 8, then 16,
    // so that growing stays cheap for long lists too.
    if (list.capacity() == list.size())
        list.reserve(qMax<qsizetype>(4, 2 * list.size()));
}

} // namespace

VariantListClass::VariantListClass(QList<Variant> items) : ListData(std::move(items)) {}

VariantListPtr VariantListClass::Duplicate() const
{
    auto copy = std::make_shared<VariantListClass>();
    copy->Copy_VariantListClass(*this);
    return copy;
}

void VariantListClass::Copy_VariantListClass(const VariantListPtr &source)
{
    // A nil source still empties this list, so no old items remain that could pass for the copy.
    if (!source) {
        Clear();
        GlobalModule::xERROR(QStringLiteral("Passed in VariantListClass = nil in VariantListClass.Copy_VariantListClass()"));
        return;
    }
    Copy_VariantListClass(*source);
}

void VariantListClass::Copy_VariantListClass(const VariantListClass &source)
{
    const QList<Variant> items = source.ListData; // source may be this list
    // Assigned as a whole and not through Append, so the parents of the items stay as they are.
    ListData = items;
}

bool VariantListClass::Equals_VariantListClass(const VariantListPtr &other) const
{
    return other && Equals_VariantListClass(*other);
}

bool VariantListClass::Equals_VariantListClass(const VariantListClass &other) const
{
    if (Count() != other.Count())
        return false;
    bool equal = true;
    // A difference does not end the loop: VariantEquals stands to the left of the &&, so it runs
    // for each pair.
    for (int i = 0; i < Count(); ++i)
        equal = Variants::VariantEquals(ListData.at(i), other.ListData.at(i)) && equal;
    return equal;
}

void VariantListClass::Append(const Variant &value)
{
    makeRoomForOne(ListData);
    ListData.append(value);
    if (const auto object = value.as<BaseXMLObj>()) {
        // Gives nothing when no shared pointer owns this list, as for one on the stack. The
        // object's parent is then set to nil, replacing the one it had.
        const ObjectPtr self = weak_from_this().lock();
        object->setMParent(self ? Variant(self) : Variant());
    }
}

// Leaves the parent of an object untouched. JoinWith depends on this: its temporary list has no
// shared owner, and Append would clear the parents of the kept items.
void VariantListClass::Push(const Variant &value)
{
    makeRoomForOne(ListData);
    ListData.append(value);
}

void VariantListClass::Insert(int index, const Variant &value)
{
    // An index equal to Count() is allowed and adds at the end, whereas Remove accepts existing
    // positions only.
    if (index < 0 || index > Count()) {
        reportBadIndex("Insert");
        return;
    }
    ListData.insert(index, value);
}

void VariantListClass::AppendArray(const QList<Variant> &items) { ListData.append(items); }

void VariantListClass::AppendArray(const QStringList &items)
{
    for (const QString &item : items)
        ListData.append(Variant(item));
}

void VariantListClass::AppendUnique(const Variant &value, bool platformCompare)
{
    if (!Contains(value, platformCompare))
        Append(value);
}

void VariantListClass::UnionWith(const VariantListPtr &other, bool uniqueOnly, bool platformCompare)
{
    if (!other)
        return;
    const QList<Variant> items = other->ListData; // other may be this list
    // Contains looks at the list as it grows, so with uniqueOnly a value repeated in other is
    // added once: [1] united with [2, 2] gives [1, 2].
    for (const Variant &item : items)
        if (!uniqueOnly || !Contains(item, platformCompare))
            Append(item);
}

void VariantListClass::Clear() { ListData.clear(); }

void VariantListClass::Remove(int index)
{
    if (index < 0 || index > UBound()) {
        reportBadIndex("Remove");
        return;
    }
    ListData.removeAt(index);
}

void VariantListClass::Delete(const Variant &value, bool removeAll, bool platformCompare)
{
    // Runs from the end, so a removal does not shift the items still to be checked. Without
    // removeAll the last match goes: deleting 5 from [5, 7, 5] leaves [5, 7].
    for (int i = UBound(); i >= 0; --i) {
        if (!itemEquals(value, ListData.at(i), platformCompare))
            continue;
        ListData.removeAt(i);
        if (!removeAll)
            return;
    }
}

// Takes from the end, and Lop from the front. Both give nil for an empty list, which looks the
// same as a stored nil item, so a caller who must tell them apart asks IsEmpty first.
Variant VariantListClass::Pop() { return IsEmpty() ? Variant() : ListData.takeLast(); }

Variant VariantListClass::Lop() { return IsEmpty() ? Variant() : ListData.takeFirst(); }

void VariantListClass::ShiftLeft(bool rotate)
{
    if (IsEmpty())
        return;
    // Rotating [1, 2, 3] gives [1, 2, 3, 1] here and [2, 3, 1] after the removal below. Going
    // through Append also sets the parent of the moved item.
    if (rotate) {
        const Variant first = ListData.first(); // Append may move the list's items
        Append(first);
    }
    ListData.removeFirst();
}

void VariantListClass::Resize(int newUBound)
{
    // The argument is the last index, so -1 asks for an empty list. The upper limit also keeps the
    // addition below from overflowing.
    if (newUBound < -1 || newUBound >= kMaxResizeCount) {
        GlobalModule::xERROR(QStringLiteral("Invalid size for VariantListClass.Resize(): ") + QString::number(newUBound));
        return;
    }
    // A bound of 2 means three items. New places hold default Variants, and shrinking drops items
    // from the end.
    ListData.resize(newUBound + 1);
}

Variant VariantListClass::First() const { return IsEmpty() ? Variant() : ListData.first(); }

Variant VariantListClass::Last() const { return IsEmpty() ? Variant() : ListData.last(); }

int VariantListClass::Find(const Variant &value, bool platformCompare) const
{
    // Searches backwards, so the last match is returned: looking for 5 in [5, 7, 5] gives 2.
    for (int i = UBound(); i >= 0; --i)
        if (itemEquals(value, ListData.at(i), platformCompare))
            return i;
    return -1;
}

bool VariantListClass::Contains(const Variant &value, bool platformCompare) const
{
    return Find(value, platformCompare) >= 0;
}

bool VariantListClass::Contains(const VariantListPtr &list, bool platformCompare) const
{
    if (!list) {
        GlobalModule::xERROR(QStringLiteral("Passed in VariantListClass = nil in VariantListClass::Contains()"));
        return false;
    }
    // Each item is looked up by itself, so an empty list counts as contained, and repeats need no
    // matching number: [1] contains [1, 1].
    for (int i = list->UBound(); i >= 0; --i)
        if (!Contains(list->ListData.at(i), platformCompare))
            return false;
    return true;
}

void VariantListClass::Swap(int a, int b)
{
    if (a < 0 || b < 0 || a > UBound() || b > UBound()) {
        reportBadIndex("Swap");
        return;
    }
    if (a != b)
        ListData.swapItemsAt(a, b);
}

void VariantListClass::Reverse() { std::reverse(ListData.begin(), ListData.end()); }

void VariantListClass::Sort(bool descending) { Sort_Selection(descending); }

void VariantListClass::Sort_Selection(bool descending)
{
    // Nil items go first, in both directions; the rest are sorted by a
    // selection sort that takes a value equal to the one just placed at once.
    std::stable_partition(ListData.begin(), ListData.end(), [](const Variant &v) { return v.isNil(); });
    // After the partition this ends up as the number of nil items, and the loop below never passes
    // a nil to VariantCompare.
    int first = 0;
    while (first < Count() && ListData.at(first).isNil())
        ++first;
    Variant previous;
    for (int i = first; i < UBound(); ++i) {
        int candidate = i;
        for (int j = i + 1; j <= UBound(); ++j) {
            // Nothing left can sort before a value equal to the last one placed, so the search can
            // stop. Sorting [3, 1, 3, 1] gives [1, 3, 3, 1] in the first round; the second stops
            // at the other 1 and gives [1, 1, 3, 3]. In the first round previous is nil and the
            // test is off.
            if (!previous.isNil() && Variants::VariantCompare(ListData.at(j), previous) == 0) {
                candidate = j;
                break;
            }
            if (Variants::VariantCompare(ListData.at(j), ListData.at(candidate)) == (descending ? 1 : -1))
                candidate = j;
        }
        // The swap can carry an item past others equal to it, so the order among equal items is
        // not kept.
        ListData.swapItemsAt(i, candidate);
        previous = ListData.at(i);
    }
}

void VariantListClass::JoinWith(const VariantListPtr &other)
{
    if (!other) {
        GlobalModule::xERROR(QStringLiteral("Passed in VariantListClass = nil in VariantListClass::JoinWith()"));
        return;
    }
    // Kept items go in from the end of this list, each once; parents stay.
    VariantListClass kept;
    for (int i = UBound(); i >= 0; --i) {
        const Variant &item = ListData.at(i);
        // Joining [1, 2, 3, 2] with [2, 3] takes 2, then 3, skips the second 2 and drops 1, which
        // leaves [2, 3]. The kept items thus stand in reverse order of their last places.
        if (other->Contains(item, true) && !kept.Contains(item, true))
            kept.Push(item);
    }
    ListData = kept.ListData;
}

QString VariantListClass::Join(const QString &separator) const
{
    QString result;
    for (const Variant &item : ListData) {
        // Tests the text so far and not the position, so empty texts at the front get no
        // separator: "", "a", "" with a comma gives "a,", where Implode gives ",a,".
        if (!result.isEmpty())
            result += separator;
        result += item.toString();
    }
    return result;
}

QString VariantListClass::Implode(const QString &separator) const
{
    QStringList texts;
    for (const Variant &item : ListData)
        texts.append(Variants::VariantToString(item));
    return texts.join(separator);
}

void VariantListClass::Explode(const QString &text, const QString &separator)
{
    Split(text, separator);
}

void VariantListClass::Split(const QString &text, const QString &separator)
{
    Clear();
    // Picks the overload for string lists, which stores each piece as a text Variant.
    AppendArray(Text::Split(text, separator));
}

void VariantListClass::ToXML(QDomNode &node, QDomDocument &doc, int indentLevel)
{
    XMLmodule::detail::SinkFor sink(node, doc);
    for (const Variant &item : ListData) {
        if (!item.isNil()) {
            XMLmodule::detail::WriteValue(sink.get(), item, kItemElement, indentLevel, true);
            continue;
        }
        sink.get().open(kItemElement, indentLevel);
        sink.get().attribute(kTypeAttribute, kNilType);
        sink.get().close(indentLevel, false);
    }
}

void VariantListClass::FromXML(const QDomNode &node)
{
    XMLmodule::detail::ReadList(*this, XMLmodule::detail::DomNodeRef(node));
}

bool VariantListClass::itemEquals(const Variant &a, const Variant &b, bool platformCompare) const
{
    // Find, both forms of Contains and Delete end up here, so they agree on what the flag means.
    // Without it the rule is the one Equals_VariantListClass uses.
    return platformCompare ? a.equals(b) : Variants::VariantEquals(a, b);
}
