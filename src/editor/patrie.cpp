/*
 * Adds and finds words by walking down from the root: at each node the child that shares the
 * longest start with the key takes over the rest of it. A child that fits only in part is split
 * there when adding. Looking up collects the fragments passed on the way, and listing then gathers
 * the words below the node found. Nodes marked intermediate only join their children and are not
 * listed.
 */
#include "editor/patrie.h"

#include "editor/editfieldglobals.h"

#include <algorithm>

using EditFieldGlobals::LongestCommonPrefixIndex;

PaTrieNode *PaTrieNode::bestChild(QStringView key, int &count) const
{
    PaTrieNode *best = nullptr;
    count = 0;
    for (const auto &child : SubNodes) {
        const int n = LongestCommonPrefixIndex(child->Key, key);
        if (n > count) {
            count = n;
            best = child.get();
        }
    }
    return best;
}

PaTrieNode *PaTrieNode::addKey(QStringView key, const Variant &data)
{
    // The key ends at this node, so adding a word again replaces its data, and a mere joint
    // becomes a word.
    if (key.isEmpty()) {
        Data = data;
        intermediateNode = false;
        return this;
    }
    int count = 0;
    PaTrieNode *best = bestChild(key, count);
    if (!best)
        return appendNewNode(key, data);
    if (count == best->Key.size())
        return best->addKey(key.mid(count), data);
    return best->splitNode(key, data, count);
}

PaTrieNode *PaTrieNode::appendNewNode(QStringView key, const Variant &data)
{
    SubNodes.push_back(std::make_unique<PaTrieNode>(key.toString(), data));
    sortedNodes = false;
    return SubNodes.back().get();
}

// Adding "Prism" to the fragment "Print" has count 3: this node shrinks to "Pri", the tail "nt"
// takes its data, children and members, and "sm" is added beside it. Adding "Pri" instead makes
// this node the word. A pointer to this node kept from before then stands for the shorter text.
PaTrieNode *PaTrieNode::splitNode(QStringView key, const Variant &data, int count)
{
    auto tail = std::make_unique<PaTrieNode>(Key.mid(count), Data);
    tail->SubNodes = std::move(SubNodes);
    tail->sortedNodes = sortedNodes;
    tail->intermediateNode = intermediateNode;
    tail->KeyMembers = std::move(KeyMembers);
    SubNodes.clear();
    SubNodes.push_back(std::move(tail));
    sortedNodes = false;
    Key.truncate(count);
    if (key.size() > count) {
        PaTrieNode *added = appendNewNode(key.mid(count), data);
        Data = Variant();
        intermediateNode = true;
        return added;
    }
    Data = data;
    intermediateNode = false;
    return this;
}

void PaTrieNode::subnodePaths(const QString &prefix, QStringList &paths)
{
    if (!sortedNodes) {
        // The first letter is enough to order by, because siblings that shared one would have been
        // split.
        std::stable_sort(SubNodes.begin(), SubNodes.end(), [](const auto &a, const auto &b) {
            return a->Key.left(1).compare(b->Key.left(1), Qt::CaseInsensitive) < 0;
        });
        sortedNodes = true;
    }
    const QString path = prefix + Key;
    if (!intermediateNode && !path.isEmpty())
        paths.append(path);
    for (const auto &child : SubNodes)
        child->subnodePaths(path, paths);
}

// path receives the fragments above the returned node, not its own: with "Pri" over "nt", looking
// up "Prin" returns "nt" and path "Pri". A key may end inside a fragment.
PaTrieNode *PaTrieNode::findNode(QStringView key, QString &path)
{
    if (key.isEmpty())
        return this;
    int count = 0;
    PaTrieNode *best = bestChild(key, count);
    if (!best)
        return nullptr;
    const qsizetype m = std::min(key.size(), best->Key.size());
    if (key.left(m).compare(QStringView(best->Key).left(m), Qt::CaseInsensitive) != 0)
        return nullptr;
    path += Key;
    return best->findNode(key.mid(count), path);
}

PaTrieNode *PaTrie::addKey(const QString &key, const Variant &data)
{
    if (key.isEmpty())
        return nullptr;
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return Root.addKey(key, data);
    const QString head = key.left(dot);
    QString path;
    PaTrieNode *node = Root.findNode(head, path);
    // findNode also accepts a head that ends inside a longer word: "Sys" finds "System", so the
    // whole text is compared before members are hung on the node.
    if (!node || (path + node->Key).compare(head, Qt::CaseInsensitive) != 0)
        node = Root.addKey(head, Variant());
    if (!node->KeyMembers)
        node->KeyMembers = std::make_unique<PaTrie>();
    return node->KeyMembers->addKey(key.mid(dot + 1), data);
}

QStringList PaTrie::wordsForPrefix(const QString &prefix, QString &common)
{
    QStringList result;
    const qsizetype dot = prefix.indexOf(u'.');
    QString path;
    if (dot >= 0) {
        const QString head = prefix.left(dot);
        PaTrieNode *node = Root.findNode(head, path);
        if (!node || (path + node->Key).compare(head, Qt::CaseInsensitive) != 0 || !node->KeyMembers)
            return result;
        return node->KeyMembers->wordsForPrefix(prefix.mid(dot + 1), common);
    }
    PaTrieNode *node = Root.findNode(prefix, path);
    if (!node)
        return result;
    // This can be longer than what was typed; after a dot, it and the words cover only the member
    // part.
    common = path + node->Key;
    node->subnodePaths(path, result);
    return result;
}
