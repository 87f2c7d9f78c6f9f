#include "dice/sets/cache_tempvariables.h"

#include "dice/sets/tempvariables_p.h"
#include "model/basexmlobj.h"
#include "platform/text.h"

#include <vector>

namespace Cache_TempVariables {

namespace {

// One set on the stack. A roll's own set starts empty and mostly stays so:
// its two dictionaries are made when first needed.
struct TempSet {
    int id = 0;
    DictionaryPtr values; // may be nil
    DictionaryPtr types;  // nil for sets added without types
    bool templateSet = false;
    bool madeWhenUsed = false; // empty values and types, not made yet

    const DictionaryPtr &madeValues()
    {
        make();
        return values;
    }
    const DictionaryPtr &madeTypes()
    {
        make();
        return types;
    }
    bool holdsValues() const { return values || madeWhenUsed; }

private:
    void make()
    {
        if (!madeWhenUsed)
            return;
        madeWhenUsed = false;
        values = std::make_shared<Dictionary>();
        types = std::make_shared<Dictionary>();
    }
};

struct Stack {
    std::vector<TempSet> sets; // bottom first; a handful at most
    int nextUniqueID = 1;

    // The position of the set with that id, or -1.
    qsizetype find(int id) const
    {
        for (qsizetype i = qsizetype(sets.size()) - 1; i >= 0; --i)
            if (sets[size_t(i)].id == id)
                return i;
        return -1;
    }
    TempSet *set(int id)
    {
        const qsizetype at = find(id);
        return at < 0 ? nullptr : &sets[size_t(at)];
    }
};

Stack &stack()
{
    static Stack s;
    return s;
}

int push(TempSet set)
{
    Stack &s = stack();
    set.id = s.nextUniqueID++;
    s.sets.push_back(std::move(set));
    return s.sets.back().id;
}

} // namespace

int AddSet(const DictionaryPtr &values, const DictionaryPtr &types) { return push(TempSet{0, values, types}); }

int AddEmptySet()
{
    // Made in place: a roll adds one, mostly to leave it empty.
    Stack &s = stack();
    TempSet &set = s.sets.emplace_back();
    set.id = s.nextUniqueID++;
    set.madeWhenUsed = true;
    return set.id;
}

void RemoveSet(int id)
{
    Stack &s = stack();
    // Mostly the set a roll removes is the one it added, on top.
    if (!s.sets.empty() && s.sets.back().id == id) {
        s.sets.pop_back();
        return;
    }
    const qsizetype index = s.find(id);
    if (index < 0)
        return;
    // The template sets above this one were opened by the roll that owns it
    // (or by rolls nested in it, which have ended): they end with it.
    std::vector<TempSet> &sets = s.sets;
    for (size_t i = sets.size(); i-- > size_t(index) + 1;)
        if (sets[i].templateSet)
            sets.erase(sets.begin() + qsizetype(i));
    sets.erase(sets.begin() + index);
}

BaseXMLObjPtr VariableValue(const QString &name)
{
    const QString key = Text::Trim(name);
    const Stack &s = stack();
    for (auto it = s.sets.crbegin(); it != s.sets.crend(); ++it)
        if (it->values && it->values->hasKey(key))
            return it->values->value(key).as<BaseXMLObj>();
    return nullptr;
}

bool SetVariableValue(const QString &name, const BaseXMLObjPtr &value, bool force)
{
    const QString key = Text::Trim(name);
    if (key.isEmpty())
        return false;
    Stack &s = stack();
    for (auto it = s.sets.rbegin(); it != s.sets.rend(); ++it) {
        if (force ? it->holdsValues() : it->values && it->values->hasKey(key)) {
            // A store may run a roll that changes the stack: keep the dictionary.
            const DictionaryPtr values = it->madeValues();
            values->setValue(key, Variant(value));
            return true;
        }
    }
    return false;
}

QList<int> sequence()
{
    QList<int> ids;
    for (const TempSet &set : stack().sets)
        ids.append(set.id);
    return ids;
}

DictionaryPtr SetValues(int id)
{
    TempSet *set = stack().set(id);
    return set ? set->madeValues() : nullptr;
}

DictionaryPtr SetTypes(int id)
{
    TempSet *set = stack().set(id);
    return set ? set->madeTypes() : nullptr;
}

void Clear() { stack().sets.clear(); }

void Restart()
{
    Clear();
    stack().nextUniqueID = 1;
}

void MarkTemplateSet(int id)
{
    if (TempSet *set = stack().set(id))
        set->templateSet = true;
}

} // namespace Cache_TempVariables
