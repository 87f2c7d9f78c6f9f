#pragma once
// A key of the calculation nodes' bags, with a number of its own. Nodes look
// their keys up a hundred times per small roll; while a node's bag is unmade
// its values sit in slots, and a key's number finds its slot in one step
// instead of a text comparison. Where a text is wanted, a key is its name.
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
