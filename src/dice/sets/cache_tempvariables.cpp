#include "dice/sets/cache_tempvariables.h"

#include "dice/sets/tempvariables_p.h"
#include "model/basexmlobj.h"
#include "platform/text.h"

#include <QHash>
#include <QSet>

namespace Cache_TempVariables {

namespace {

struct Stack {
    QHash<int, DictionaryPtr> values; // every set present; its values may be nil
    QHash<int, DictionaryPtr> types;  // only the sets added with types
    QList<int> sequence;              // bottom first
    QSet<int> templateSets;           // sets of roll templates
    int nextUniqueID = 1;
};

Stack &stack()
{
    static Stack s;
    return s;
}

void removeOne(int id)
{
    Stack &s = stack();
    s.values.remove(id);
    s.types.remove(id);
    s.templateSets.remove(id);
    const int index = s.sequence.lastIndexOf(id);
    if (index >= 0)
        s.sequence.removeAt(index);
}

} // namespace

int AddSet(const DictionaryPtr &values, const DictionaryPtr &types)
{
    Stack &s = stack();
    const int id = s.nextUniqueID++;
    s.values.insert(id, values);
    if (types)
        s.types.insert(id, types);
    s.sequence.append(id);
    return id;
}

void RemoveSet(int id)
{
    Stack &s = stack();
    const int index = s.sequence.lastIndexOf(id);
    if (index < 0) {
        removeOne(id);
        return;
    }
    // The template sets above this one were opened by the roll that owns it
    // (or by rolls nested in it, which have ended): they end with it.
    const QList<int> above = s.sequence.mid(index + 1);
    for (int templateID : above)
        if (s.templateSets.contains(templateID))
            removeOne(templateID);
    removeOne(id);
}

BaseXMLObjPtr VariableValue(const QString &name)
{
    const QString key = Text::Trim(name);
    const Stack &s = stack();
    for (int i = s.sequence.size() - 1; i >= 0; --i) {
        const DictionaryPtr values = s.values.value(s.sequence.at(i));
        if (values && values->hasKey(key))
            return values->value(key).as<BaseXMLObj>();
    }
    return nullptr;
}

bool SetVariableValue(const QString &name, const BaseXMLObjPtr &value, bool force)
{
    const QString key = Text::Trim(name);
    if (key.isEmpty())
        return false;
    const Stack &s = stack();
    for (int i = s.sequence.size() - 1; i >= 0; --i) {
        const DictionaryPtr values = s.values.value(s.sequence.at(i));
        if (values && (force || values->hasKey(key))) {
            values->setValue(key, Variant(value));
            return true;
        }
    }
    return false;
}

QList<int> sequence() { return stack().sequence; }
DictionaryPtr SetValues(int id) { return stack().values.value(id); }
DictionaryPtr SetTypes(int id) { return stack().types.value(id); }

void Clear()
{
    Stack &s = stack();
    s.values.clear();
    s.types.clear();
    s.sequence.clear();
    s.templateSets.clear();
}

void Restart()
{
    Clear();
    stack().nextUniqueID = 1;
}

void MarkTemplateSet(int id) { stack().templateSets.insert(id); }

} // namespace Cache_TempVariables
