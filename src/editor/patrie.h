#pragma once
// The completion words: a radix tree whose edges carry text fragments,
// listing for a typed prefix every stored word that begins with it and the
// text they all share. The part of a key after its first "." goes into a
// member trie of the word before it ("Object.member"). Texts compare
// ignoring letter case; fragments keep the case of the key that brought them.
#include "platform/variant.h"

#include <QStringList>
#include <memory>
#include <vector>

class PaTrie;

class PaTrieNode
{
public:
    PaTrieNode() = default;
    PaTrieNode(QString key, Variant data) : Key(std::move(key)), Data(std::move(data)) {}

    PaTrieNode *addKey(QStringView key, const Variant &data);
    PaTrieNode *splitNode(QStringView key, const Variant &data, int count);
    void subnodePaths(const QString &prefix, QStringList &paths);
    PaTrieNode *findNode(QStringView key, QString &path);
    bool isWord() const { return !intermediateNode; }

    QString Key;
    Variant Data;
    std::vector<std::unique_ptr<PaTrieNode>> SubNodes;
    std::unique_ptr<PaTrie> KeyMembers;

private:
    PaTrieNode *appendNewNode(QStringView key, const Variant &data);
    PaTrieNode *bestChild(QStringView key, int &count) const;

    bool intermediateNode = false;
    bool sortedNodes = false;
};

class PaTrie
{
public:
    // The node where the key's word ends; null for an empty key or one whose
    // part after its last dot is empty.
    PaTrieNode *addKey(const QString &key, const Variant &data);
    // Words that begin with prefix, in ascending order; common receives the
    // text they all share (left alone when nothing is found).
    QStringList wordsForPrefix(const QString &prefix, QString &common);

private:
    PaTrieNode Root;
};
