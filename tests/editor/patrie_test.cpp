/*
 * Checks a prefix trie for word completion: keys go in through addKey, and wordsForPrefix returns
 * the matching words in order along with the text they share. Lookups ignore case, while the
 * stored spelling comes from whichever key first laid down each letter. A dot in a key leads into
 * a separate trie of members, so "ab.x" is found under "ab." and not among the plain words. The
 * helpers build a trie from literals and gather both results of a lookup.
 */
#include "editor/patrie.h"

#include <gtest/gtest.h>

namespace {

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out << QString::fromUtf8(w);
    return out;
}

struct Listing {
    QStringList words;
    QString common;
};

// The common text starts as "unchanged", so a test can tell a lookup that leaves its output
// argument alone from one that sets it to an empty text.
Listing list(PaTrie &trie, const char *prefix)
{
    Listing l{{}, QStringLiteral("unchanged")};
    l.words = trie.wordsForPrefix(QString::fromUtf8(prefix), l.common);
    return l;
}

PaTrie filled(std::initializer_list<const char *> keys)
{
    PaTrie trie;
    for (const char *k : keys)
        trie.addKey(QString::fromUtf8(k), Variant());
    return trie;
}

TEST(PaTrie, PrefixesListWordsInOrderWithTheirCommonText)
{
    PaTrie trie = filled({"car", "cat", "Cart", "dog", "do", "d"});
    struct Case {
        const char *prefix;
        QStringList words;
        const char *common;
    };
    // For "c" the words car, cart and cat share "ca", longer than what was typed. For the empty
    // prefix nothing is shared between c and d. "Cart" comes out as "cart" because "car" came
    // first, and "cars" runs past every key, so it matches nothing.
    const Case cases[] = {
        {"", words({"car", "cart", "cat", "d", "do", "dog"}), ""},
        {"c", words({"car", "cart", "cat"}), "ca"},
        {"car", words({"car", "cart"}), "car"},
        {"d", words({"d", "do", "dog"}), "d"},
        {"x", {}, "unchanged"},
        {"cars", {}, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix);
        const Listing l = list(trie, c.prefix);
        EXPECT_EQ(l.words, c.words);
        EXPECT_EQ(l.common, QString::fromUtf8(c.common));
    }
}

TEST(PaTrie, FirstKeyDecidesLetterCase)
{
    // "Abc" fixes the shared letters as "Ab"; "abd" then reads "Abd", and "ABX" adds only its own
    // X, giving "AbX".
    PaTrie trie = filled({"Abc", "abd", "ABX"});
    const Listing l = list(trie, "a");
    EXPECT_EQ(l.words, words({"Abc", "Abd", "AbX"}));
    EXPECT_EQ(l.common, QStringLiteral("Ab"));
    PaTrie one = filled({"abc"});
    // With a single match the common text is the whole word in its stored case, not the case
    // typed.
    EXPECT_EQ(list(one, "aB").common, QStringLiteral("abc"));
}

TEST(PaTrie, AddingAgainReplacesTheData)
{
    PaTrie trie;
    PaTrieNode *first = trie.addKey(QStringLiteral("abc"), 1);
    PaTrieNode *second = trie.addKey(QStringLiteral("ABC"), 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Data.toInteger(), 2);
    // "ab" ends inside the existing "abc", so it needs a node of its own; adding it again must
    // find that same node.
    PaTrieNode *ab = trie.addKey(QStringLiteral("ab"), 3);
    EXPECT_EQ(trie.addKey(QStringLiteral("ab"), 4), ab);
    EXPECT_EQ(list(trie, "a").words, words({"ab", "abc"}));
    EXPECT_EQ(trie.addKey(QString(), 1), nullptr);
}

TEST(PaTrie, DottedKeysGoIntoMemberTries)
{
    PaTrie trie = filled({"ab", "ab.x", "ab.y", "a.z"});
    struct Case {
        const char *prefix;
        QStringList words;
        const char *common;
    };
    // "a" was never added alone, but "a.z" makes it a word. "a." has the single member z and still
    // gives an empty common text, whereas "ab.x" gives "x". "A.b" finds a despite the case, but a
    // has no member b.
    const Case cases[] = {
        {"ab.", words({"x", "y"}), ""}, {"a.", words({"z"}), ""},     {"ab.x", words({"x"}), "x"},
        {"ab.q", {}, "unchanged"},      {"a", words({"a", "ab"}), "a"}, {"A.b", {}, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix);
        const Listing l = list(trie, c.prefix);
        EXPECT_EQ(l.words, c.words);
        EXPECT_EQ(l.common, QString::fromUtf8(c.common));
    }
}

TEST(PaTrie, MembersOnWordsAndIntermediateNodes)
{
    PaTrie one = filled({"abc", "ab.x"});
    EXPECT_EQ(list(one, "ab.").words, words({"x"}));
    EXPECT_TRUE(list(one, "abc.").words.isEmpty());
    EXPECT_EQ(list(one, "a").words, words({"ab", "abc"}));
    // Here "abc" and "abd" already branch at "ab". Adding "ab.x" hangs members on that branch
    // without making "ab" a word, unlike in the trie above, where "ab" is listed.
    PaTrie two = filled({"abc", "abd", "ab.x"});
    EXPECT_EQ(list(two, "a").words, words({"abc", "abd"}));
    EXPECT_EQ(list(two, "ab.").words, words({"x"}));
    PaTrie nested = filled({"x.y.z", "x.y.w", "X.Y.v"});
    EXPECT_EQ(list(nested, "x.y.").words, words({"v", "w", "z"}));
    PaTrie caseless = filled({"a.b"});
    EXPECT_EQ(list(caseless, "A.").words, words({"b"}));
    EXPECT_EQ(list(caseless, "a").words, words({"a"}));
}

TEST(PaTrie, DotsAtTheEdges)
{
    PaTrie lead;
    lead.addKey(QStringLiteral(".x"), Variant());
    // The member of a key that starts with a dot is found under ".", but no empty word shows up in
    // the full list.
    EXPECT_EQ(list(lead, ".").words, words({"x"}));
    EXPECT_TRUE(list(lead, "").words.isEmpty());
    PaTrie trail;
    EXPECT_EQ(trail.addKey(QStringLiteral("a."), Variant()), nullptr);
    const Listing l = list(trail, "a.");
    EXPECT_TRUE(l.words.isEmpty());
    // The common text is emptied although no word is listed. For "ab." below, where "ab" has no
    // members, it is left as it was.
    EXPECT_EQ(l.common, QString());
    PaTrie prefixOnly = filled({"abc"});
    const Listing none = list(prefixOnly, "ab.");
    EXPECT_TRUE(none.words.isEmpty());
    EXPECT_EQ(none.common, QStringLiteral("unchanged"));
}

} // namespace
