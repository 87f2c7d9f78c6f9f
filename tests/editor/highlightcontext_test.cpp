/*
 * Checks how a line of text is cut into coloured segments by regular expressions. Contexts hold
 * keywords, an entry pattern or a start and end pair, and offer a search pattern with its group
 * numbers; a definition is given contexts and runs them over one line at a time. The context that
 * highlight returns is the block still open at the line's end, and the caller hands it in with the
 * next line. The later tests cover block markers, symbols and a TextLine that reads its text from
 * a GapBuffer. Offsets and lengths count code points, not UTF-16 units.
 */
#include "editortestsupport.h"

#include "editor/highlightcontext.h"
#include "editor/highlightdefinition.h"
#include "editor/utf16map.h"

namespace {

using EditorTest::s;

using EditorTest::red;
using EditorTest::blue;

HighlightContextPtr keywordContext(std::initializer_list<const char *> words, Color color = blue)
{
    // The second flag gives the context a whitespace child, so spaces inside its matches become
    // segments of their own.
    auto c = std::make_shared<HighlightContext>(false, true);
    for (const char *w : words)
        c->addKeyword(s(w));
    c->HighlightColor = color;
    return c;
}

// Both markers are regular expressions, so callers escape them: "/\\*" stands for the two
// characters that open a C comment.
HighlightContextPtr blockContext(const char *start, const char *end, Color color = red)
{
    auto c = std::make_shared<HighlightContext>(false, true);
    c->StartRegEx = s(start);
    c->EndRegEx = s(end);
    c->HighlightColor = color;
    return c;
}

// "type:offset+length colour" of each segment, colour as r, b, k (black) or x.
QStringList describe(const std::vector<TextSegment> &segments)
{
    QStringList out;
    for (const TextSegment &seg : segments) {
        // A default Color() counts as black, which is also what whitespace segments show, even
        // inside a coloured block.
        const char colour = seg.textColor == red ? 'r' : seg.textColor == blue ? 'b' : seg.textColor == Color() ? 'k' : 'x';
        out << QStringLiteral("%1:%2+%3%4").arg(seg.Type).arg(seg.offset).arg(seg.length()).arg(colour);
    }
    return out;
}

TEST(HighlightContext, ConstructedWithWhitespace)
{
    HighlightContext c(true, true);
    EXPECT_TRUE(c.Name.isEmpty());
    EXPECT_FALSE(c.HasBackgroundColor());
    ASSERT_EQ(c.subContexts().size(), 1u);
    EXPECT_EQ(c.subContexts()[0]->Name, s("fieldwhitespace"));
    // The context wraps its child's pattern in a group, and the whitespace pattern has one group
    // itself: the child sits at index 1 and the count is 2.
    EXPECT_EQ(c.searchPattern(), s("(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))"));
    EXPECT_EQ(c.subExpressionIndex(), std::vector<int>{1});
    EXPECT_EQ(c.subExpressionCount(), 2);
    EXPECT_TRUE(c.Contexts().empty());
    HighlightContext bare(false, false);
    EXPECT_TRUE(bare.searchPattern().isEmpty());
    EXPECT_TRUE(bare.contextRegEx().isEmpty());
}

TEST(HighlightContext, IdentifyingPatternPrefersStartThenEntryThenKeywords)
{
    auto c = std::make_shared<HighlightContext>(false, false);
    c->addKeyword(s("a"));
    c->addKeyword(s("b"));
    // A null keyword must not reach the pattern: an empty alternative in \b(a|b|)\b would match at
    // any word boundary.
    c->addKeyword(QString());
    c->addRegEx(s("c"));
    EXPECT_EQ(c->contextRegEx(), s("\\b(a|b)\\b"));
    // The keyword pattern is built at its first reading and kept, so a keyword added after that
    // has no effect on it. EntryRegEx and StartRegEx still take over when set later.
    c->addKeyword(s("late"));
    EXPECT_EQ(c->contextRegEx(), s("\\b(a|b)\\b"));
    c->EntryRegEx = s("e");
    EXPECT_EQ(c->contextRegEx(), s("e"));
    c->StartRegEx = s("/\\*");
    EXPECT_EQ(c->contextRegEx(), s("/\\*"));
}

TEST(HighlightContext, GroupCounting)
{
    // Only capturing groups count. A parenthesis in a character class is a literal, also where the
    // class begins with "]", and (?: and (?<= capture nothing, so the first pattern has 2 groups,
    // (a) and (c).
    const std::pair<const char *, int> cases[] = {
        {"(a)(?:b)[(](c)", 2}, {"[]a(]", 0}, {"\\(x", 0}, {"\\\\(x", 0}, {"((a)|b)", 2}, {"(?<=x)y", 0}};
    for (const auto &[pattern, groups] : cases)
        EXPECT_EQ(PatternGroups::countGroups(s(pattern)), groups) << pattern;
}

TEST(HighlightContext, KeywordContextGroupsAndNesting)
{
    auto c = std::make_shared<HighlightContext>(false, true);
    c->addSubContext(keywordContext({"If", "Then"}));
    // A null child is passed over and takes no group number.
    c->addSubContext(nullptr);
    EXPECT_EQ(c->searchPattern(), s("(([ ]|\\t|\\x0A|(?:\\x0D\\x0A?)))|(\\b(If|Then)\\b)"));
    // Whitespace takes groups 1 and 2, its wrapper and its own, so the keyword child's wrapper is
    // group 3 and its inner group 4.
    EXPECT_EQ(c->subExpressionIndex(), (std::vector<int>{1, 3}));
    EXPECT_EQ(c->subExpressionCount(), 4);
}

TEST(HighlightContext, BackgroundReachesItsWhitespaceOnly)
{
    HighlightContext c(false, true);
    c.setBackgroundColor(Color::fromRgb(0xFFEEDD));
    EXPECT_TRUE(c.HasBackgroundColor());
    EXPECT_TRUE(c.subContexts()[0]->HasBackgroundColor());
    EXPECT_EQ(c.subContexts()[0]->BackgroundColor().rgb(), 0xFFEEDDu);
    // An unset colour clears the background of the whitespace child too, so no old colour stays
    // behind on the spaces.
    c.setBackgroundColor(Color());
    EXPECT_FALSE(c.HasBackgroundColor());
    EXPECT_FALSE(c.subContexts()[0]->HasBackgroundColor());
    HighlightContext other(false, false);
    // A child with a name of its own keeps its own background; only the whitespace child follows
    // the parent.
    auto named = std::make_shared<HighlightContext>(false, false);
    named->Name = s("words");
    other.addSubContext(named);
    other.setBackgroundColor(red);
    EXPECT_FALSE(named->HasBackgroundColor());
}

TEST(HighlightContext, KeywordsListDepthFirstAndContextsSkipWhitespace)
{
    auto c = keywordContext({"x", "y"});
    c->addSubContext(keywordContext({"z"}));
    auto ws = std::make_shared<HighlightContext>(false, false);
    // The name differs in case from the built-in "fieldwhitespace" and is still taken as
    // whitespace, so Contexts() gives only the "z" child.
    ws->Name = s("FieldWhiteSpace");
    c->addSubContext(ws);
    // The keywords are appended to what the list already holds, a context's own before those of
    // its children.
    QStringList list{s("w")};
    c->ListKeywords(list);
    EXPECT_EQ(list, (QStringList{s("w"), s("x"), s("y"), s("z")}));
    EXPECT_EQ(c->Contexts().size(), 1u);
}

TEST(HighlightContext, BlockClosedOnItsLine)
{
    HighlightDefinition def;
    def.addContext(blockContext("%", "%"));
    std::vector<TextSegment> segs;
    // The start and end markers are the same here, so the opening "%" must not close the block
    // itself. The block covers 4 to 8, and the space at 6 cuts it into 4+2 and 7+2. Closed on its
    // line, it leaves nothing to carry on.
    EXPECT_EQ(def.highlight(s("x = %a b% + y\r"), segs, nullptr), nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+1k"), s("1:1+1k"), s("0:2+1k"), s("1:3+1k"), s("0:4+2r"),
                                            s("1:6+1k"), s("0:7+2r"), s("1:9+1k"), s("0:10+1k"), s("1:11+1k"),
                                            s("0:12+1k"), s("3:13+1k")}));
}

TEST(HighlightContext, OpenBlockCarriesIntoTheNextLine)
{
    HighlightDefinition def;
    auto comment = blockContext("/\\*", "\\*/");
    def.addContext(comment);
    std::vector<TextSegment> segs;
    EXPECT_EQ(def.highlight(s("a /* b\r"), segs, nullptr), comment);
    EXPECT_EQ(describe(segs).mid(2), (QStringList{s("0:2+2r"), s("1:4+1k"), s("0:5+1r"), s("3:6+1k")}));
    segs.clear();
    // With the open block handed in, the line is red from its first character without a start
    // marker, and the same context comes back because no end was found.
    EXPECT_EQ(def.highlight(s("c d\r"), segs, comment), comment);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+1r"), s("1:1+1k"), s("0:2+1r"), s("3:3+1k")}));
    segs.clear();
    // The end marker belongs to the block, so 0+2 is red and "e" after it is plain.
    EXPECT_EQ(def.highlight(s("*/e\r"), segs, comment), nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+2r"), s("0:2+1k"), s("3:3+1k")}));
}

TEST(HighlightContext, EarliestMatchWinsThenFirstAdded)
{
    HighlightDefinition def;
    def.addContext(keywordContext({"ab"}, blue));
    def.addContext(keywordContext({"ab", "cd"}, red));
    std::vector<TextSegment> segs;
    // "cd" wins at 0 though its context was added second, as position comes first. At 3 both
    // contexts match "ab", and the one added first gives blue. "notify" holds no match and stays
    // one segment.
    def.highlight(s("cd ab notify"), segs, nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+2r"), s("1:2+1k"), s("0:3+2b"), s("1:5+1k"), s("0:6+6k")}));
}

TEST(HighlightContext, GroupsInsidePatternsShiftTheContextsAfterThem)
{
    // The capturing (x)+ moves the group of the "if" context up by one against (?:x)+. Were the
    // inner group not counted, "if" would be looked up at the wrong index and lose its red.
    for (const char *pattern : {"(?:x)+", "(x)+"}) {
        SCOPED_TRACE(pattern);
        HighlightDefinition def;
        auto first = std::make_shared<HighlightContext>(false, true);
        first->EntryRegEx = s(pattern);
        first->HighlightColor = blue;
        def.addContext(first);
        def.addContext(keywordContext({"if"}, red));
        std::vector<TextSegment> segs;
        def.highlight(s("xx if"), segs, nullptr);
        EXPECT_EQ(describe(segs), (QStringList{s("0:0+2b"), s("1:2+1k"), s("0:3+2r")}));
    }
}

TEST(HighlightContext, SegmentsCountCodePoints)
{
    HighlightDefinition def;
    def.addContext(keywordContext({"if"}, red));
    std::vector<TextSegment> segs;
    // The emoji takes two UTF-16 units but one place, so "if" starts at 3 and not at 4.
    def.highlight(s("😀é if"), segs, nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+2k"), s("1:2+1k"), s("0:3+2r")}));
}

TEST(HighlightContext, LoneSurrogateIsOneCharacter)
{
    HighlightDefinition def;
    def.addContext(keywordContext({"if"}, red));
    QString text = s("a");
    text += QChar(0xDC00);
    text += s(" if");
    std::vector<TextSegment> segs;
    def.highlight(text, segs, nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+2k"), s("1:2+1k"), s("0:3+2r")}));
}

TEST(HighlightContext, EmptyMatchesAddNothingAndTheSearchGoesOn)
{
    HighlightDefinition def;
    auto empty = std::make_shared<HighlightContext>(false, true);
    // This pattern matches the empty string at 0 and 1. Such matches must neither cut "ab" in two
    // nor stop the search before "xx" at 2.
    empty->EntryRegEx = s("x*");
    empty->HighlightColor = blue;
    def.addContext(empty);
    std::vector<TextSegment> segs;
    def.highlight(s("abxxc"), segs, nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+2k"), s("0:2+2b"), s("0:4+1k")}));
}

TEST(HighlightContext, WhitespaceContextCutsTabsAndLineEnds)
{
    HighlightContext ws(false, false);
    ws.EntryRegEx = HighlightContext::kWhitespacePattern;
    // A carriage return with its line feed is one line end of length 2, not two segments.
    for (const auto &[text, want] : {std::pair{"\t", "2:0+1k"}, {"\r\n", "3:0+2k"}, {" ", "1:0+1k"}}) {
        std::vector<TextSegment> segs;
        const QString t = s(text);
        const Utf16Map map(t);
        int position = 0;
        EXPECT_FALSE(ws.highlight(t, 0, map, 0, int(t.size()), position, false, segs));
        EXPECT_EQ(describe(segs), QStringList{s(want)});
    }
    std::vector<TextSegment> none;
    int position = 0;
    ws.highlight(QStringView(), 0, Utf16Map(QStringView()), 0, 0, position, false, none);
    EXPECT_TRUE(none.empty());
}

TEST(HighlightContext, StylesSkipWhitespaceSegments)
{
    HighlightDefinition def;
    auto string = std::make_shared<HighlightContext>(false, true);
    string->EntryRegEx = s("\"[^\"]*\"");
    string->Bold = true;
    string->setBackgroundColor(Color(1, 1, 1));
    def.addContext(string);
    std::vector<TextSegment> segs;
    // The quoted text is cut into "a, the space and b". The space is not bold but keeps the
    // background, so the colour behind the string has no hole.
    def.highlight(s("\"a b\""), segs, nullptr);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_TRUE(segs[0].bold);
    EXPECT_FALSE(segs[1].bold);
    EXPECT_TRUE(segs[1].hasBackgroundColor);
}

TEST(HighlightDefinition, BlockMarkersMatchAnywhereIgnoringCase)
{
    HighlightDefinition def;
    EXPECT_EQ(def.isBlockStart(s("Sub x")), 0);
    EXPECT_FALSE(def.isBlockEnd(s("End Sub")));
    EXPECT_FALSE(def.SupportsCodeBlocks());
    def.addBlockStartMarker(s("Sub"), 1);
    EXPECT_EQ(def.isBlockStart(s("sub Foo")), 1);
    // The marker is not anchored, so a closing line such as "End Sub" counts as a block start too;
    // "^End" below shows an anchored marker.
    EXPECT_EQ(def.isBlockStart(s("End Sub")), 1);
    EXPECT_FALSE(def.SupportsCodeBlocks());
    def.addBlockEndMarker(s("^End"));
    EXPECT_TRUE(def.isBlockEnd(s("end sub")));
    EXPECT_TRUE(def.SupportsCodeBlocks());
    HighlightDefinition zero;
    // A marker worth 0 gives the same answer as no match at all.
    zero.addBlockStartMarker(s("Sub"), 0);
    EXPECT_EQ(zero.isBlockStart(s("Sub x")), 0);
}

TEST(HighlightDefinition, SymbolsOfALine)
{
    HighlightDefinition def;
    EXPECT_EQ(def.ScanSymbols(s("Sub Foo")), nullptr);
    auto method = std::make_shared<SymbolsDefinition>();
    method->Type = s("Method");
    // The lookbehind keeps "Sub " out of the match, so the match is the symbol's name alone.
    method->EntryRegex = s("(?<=\\bSub\\s)\\w+");
    auto klass = std::make_shared<SymbolsDefinition>();
    klass->Type = s("class");
    klass->EntryRegex = s("(?<=\\bClass\\s)\\w+|\\s+(?=zz)");
    def.addSymbol(method);
    def.addSymbol(klass);
    EXPECT_EQ(def.ScanSymbols(s("x = 1")), nullptr);
    EXPECT_EQ(def.ScanSymbols(s("  zz")), nullptr); // white space only adds nothing
    const DictionaryPtr found = def.ScanSymbols(s("😀 Sub Foo: Class Bar"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->keys(), (QStringList{s("Foo"), s("Bar")}));
    // Keys are found whatever their case, while keys() gives them as written. Offset 6 counts the
    // emoji as one character.
    const auto foo = found->value(s("foo")).as<DocumentSymbol>();
    EXPECT_EQ(foo->Offset, 6);
    EXPECT_EQ(foo->Type, s("Method"));
    EXPECT_EQ(found->value(s("Bar")).as<DocumentSymbol>()->Type, s("class"));
}

TEST(HighlightDefinition, ContextsAndKeywords)
{
    HighlightDefinition def;
    def.addContext(keywordContext({"End", "If"}));
    def.addContext(keywordContext({"end", "Dim"}));
    EXPECT_EQ(def.Contexts().size(), 2u);
    // "End" and "end" both stay, as only their case differs, and the order ignores case: "end"
    // comes before "If".
    EXPECT_EQ(def.Keywords(), (QStringList{s("Dim"), s("End"), s("end"), s("If")}));
}

TEST(HighlightDefinition, OnlyWhitespaceContextCutsPlainText)
{
    HighlightDefinition def;
    def.DefaultColor = blue;
    std::vector<TextSegment> segs;
    // The default colour goes to the words only; the space and the line end stay black.
    def.highlight(s("a b\r"), segs, nullptr);
    EXPECT_EQ(describe(segs), (QStringList{s("0:0+1b"), s("1:1+1k"), s("0:2+1b"), s("3:3+1k")}));
}

TEST(HighlightDefinition, LineHighlightingDropsTheAddedLineEnd)
{
    HighlightDefinition def;
    auto string = std::make_shared<HighlightContext>(false, true);
    string->EntryRegEx = s("\"[^\"]*\"");
    string->setBackgroundColor(Color(9, 9, 9));
    def.addContext(string);
    def.addBlockStartMarker(s("^Sub"), 1);
    GapBuffer buffer;
    buffer.setText(s("Sub \"x\"\nnext\n"));
    // The 8 characters are the seven of the first line and its line feed.
    TextLine line(0, 8, 1, 4);
    EXPECT_EQ(line.Highlight(&def, buffer, nullptr, Color()), nullptr);
    EXPECT_TRUE(line.highlighted());
    EXPECT_TRUE(line.isBlockStart);
    ASSERT_EQ(line.words().size(), 4u); // Sub, space, the string, the line end
    EXPECT_EQ(line.words().back().Type, TextSegment::LineEnd);
    std::vector<CharSelectionPtr> ranges;
    // Only words with a background give a range, here the string at 4 to 6, and the line number
    // passed in becomes StartLine.
    line.AppendHighlightedWords(ranges, 7);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0]->offset, 4);
    EXPECT_EQ(ranges[0]->length(), 3);
    EXPECT_EQ(ranges[0]->StartLine, 7);
    EXPECT_EQ(ranges[0]->SelectionColor, Color(9, 9, 9));
    // The text is 13 characters long, so this is the empty line after the last line feed. It gets
    // no words, returns no context even when one is handed in, and leaves isBlockStart as it was
    // set.
    TextLine empty(13, 0, 0, 4);
    empty.isBlockStart = true;
    EXPECT_EQ(empty.Highlight(&def, buffer, string, Color()), nullptr);
    EXPECT_TRUE(empty.isBlockStart);
    EXPECT_TRUE(empty.words().empty());
    TextLine plain(0, 8, 1, 4);
    // Without a definition the words take the colour passed in, and the line does not count as
    // highlighted.
    plain.Highlight(nullptr, buffer, nullptr, Color(1, 2, 3));
    EXPECT_FALSE(plain.highlighted());
    EXPECT_EQ(plain.words().front().textColor, Color(1, 2, 3));
}

TEST(HighlightDefinition, InvalidPatternBuiltInCodeMatchesNothing)
{
    HighlightDefinition def;
    auto broken = std::make_shared<HighlightContext>(false, true);
    // A pattern that does not compile must not break the line: its text comes out as one plain
    // segment.
    broken->EntryRegEx = s("(unclosed");
    def.addContext(broken);
    std::vector<TextSegment> segs;
    def.highlight(s("ab"), segs, nullptr);
    EXPECT_EQ(describe(segs), QStringList{s("0:0+2k")});
}

} // namespace
