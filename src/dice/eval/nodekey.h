#pragma once
// A key of the calculation nodes' bags, with a number of its own. Nodes look
// their keys up a hundred times per small roll; while a node's bag is unmade
// its values sit in slots, and a key's number finds its slot in one step
// instead of a text comparison. Where a text is wanted, a key is its name.
#include "platform/text.h"

#include <QString>

#include <vector>

class NodeKey
{
public:
    explicit NodeKey(const QString &name) : mName(name), mId(int(names().size())) { names().push_back(&mName); }
    NodeKey(const NodeKey &) = delete;
    NodeKey &operator=(const NodeKey &) = delete;

    operator const QString &() const { return mName; }
    const QString &name() const { return mName; }
    int id() const { return mId; }
    // Whether key names this key: the very string it holds, found without a
    // comparison, or its name in any letter case.
    bool isNamedBy(const QString &key) const
    {
        return key.constData() == mName.constData() || Text::Equals(key, mName);
    }

    // The names of the keys made so far, by number. Keys live as long as
    // the program.
    static std::vector<const QString *> &names()
    {
        static std::vector<const QString *> all;
        return all;
    }

private:
    QString mName;
    int mId;
};
