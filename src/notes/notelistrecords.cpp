/*
 * Builds and reads the undo records of the note list: dictionaries holding an action, the note
 * and, depending on the action, a row and parent or a name. The Make functions fill them through
 * make and placed, and the readers at the end accept a null record and give back nil, 0 or an
 * empty text. A record refers to the note itself, not to a copy, so NoteEdits::ApplyRecord works
 * on the very object that was changed.
 */
#include "notes/notelistrecords.h"

#include "model/valueobject.h"
#include "model/variantsequality.h"

namespace NoteListRecords {

namespace {

// A record's dictionary: notes compare by identity, other values as usual.
class RecordData final : public Dictionary, public ValueObject
{
public:
    std::optional<bool> valueEquals(const Object &other) const override
    {
        const auto *record = dynamic_cast<const RecordData *>(&other);
        if (!record || record->count() != count())
            return false;
        for (int i = 0; i < count(); ++i) {
            // Keys are compared by index, so both records need the same keys in the same order.
            if (key(i) != record->key(i))
                return false;
            const Variant a = valueAt(i);
            const Variant b = record->valueAt(i);
            // Two notes with the same content are still different targets for an undo, so objects
            // must be the same instance; a deep comparison would call them equal.
            const bool same = a.isObject() || b.isObject() ? a.toObject() == b.toObject() : Variants::VariantEquals(a, b);
            if (!same)
                return false;
        }
        return true;
    }
};

DictionaryPtr make(const QString &action, const NoteClassPtr &note)
{
    auto record = std::make_shared<RecordData>();
    record->setValue(kAction, Variant(action));
    record->setValue(kData, Variant(note));
    return record;
}

DictionaryPtr placed(const QString &action, const NoteClassPtr &note, int row, const NoteClassPtr &parent)
{
    DictionaryPtr record = make(action, note);
    record->setValue(kRow, Variant(qint32(row)));
    record->setValue(kParent, Variant(parent));
    return record;
}

} // namespace

DictionaryPtr MakeDelete(const NoteClassPtr &note, int row, const NoteClassPtr &parent)
{
    return placed(kDeleteNote, note, row, parent);
}

// Takes parent and row in the opposite order to MakeDelete and MakeMove.
DictionaryPtr MakeUndelete(const NoteClassPtr &note, const NoteClassPtr &parent, int row)
{
    return placed(kUndeleteNote, note, row, parent);
}

DictionaryPtr MakeMove(const NoteClassPtr &note, int row, const NoteClassPtr &parent)
{
    return placed(kMoveNote, note, row, parent);
}

DictionaryPtr MakeChangeName(const NoteClassPtr &note, const QString &name)
{
    // Without a note there is nothing to rename, so the caller gets no record.
    if (!note)
        return nullptr;
    DictionaryPtr record = make(kChangeNoteName, note);
    record->setValue(kName, Variant(name));
    return record;
}

QString Action(const DictionaryPtr &record) { return record ? record->value(kAction).toString() : QString(); }
NoteClassPtr Note(const DictionaryPtr &record) { return record ? record->value(kData).as<NoteClass>() : nullptr; }
NoteClassPtr Parent(const DictionaryPtr &record) { return record ? record->value(kParent).as<NoteClass>() : nullptr; }
int Row(const DictionaryPtr &record) { return record ? record->value(kRow).toInteger() : 0; }
QString Name(const DictionaryPtr &record) { return record ? record->value(kName).toString() : QString(); }

} // namespace NoteListRecords
