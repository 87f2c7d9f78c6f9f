/*
 * Checks the XML form of a syntax definition in both directions. One sample that uses every part
 * of the format is written, compared with a stored document and read back. Short inline documents
 * then try attribute values, versions, malformed input and nesting, where a load returns false and
 * errorString tells the reason. The last tests go through real files, including a save that runs
 * out of space. Definitions are compared by their written text, so most tests lean on toXml being
 * stable.
 */
#include "editortestsupport.h"

#include "editor/highlightdefinition.h"
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using EditorTest::s;

QString fixture(const char *name)
{
    QFile file(QDir(QStringLiteral(VL_TEST_DATA_DIR "/editor")).filePath(s(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // If the file did not open, this gives an empty text, so the caller's comparison fails too
    // instead of stopping the run.
    return QString::fromUtf8(file.readAll());
}

// A definition with every part of the format set.
std::shared_ptr<HighlightDefinition> sample()
{
    // Each call builds a new definition, so a test may change its own without touching another's.
    auto def = std::make_shared<HighlightDefinition>();
    def->Name = s("Sample");
    def->DefaultColor = Color::fromRgb(0x0000FF);
    def->setCaseSensitive(true);
    def->addBlockStartMarker(s("^\\s*Sub\\b"), 1);
    def->addBlockEndMarker(s("^\\s*End\\b"));
    auto method = std::make_shared<SymbolsDefinition>();
    method->Type = s("Method");
    // The lookbehind keeps the keyword out of the match: for "Sub Foo" the match is Foo alone,
    // which becomes the symbol's name.
    method->EntryRegex = s("(?<=\\bSub\\s)\\w+");
    def->addSymbol(method);
    // A symbol with no pattern, to cover writing and reading an entry whose optional part is left
    // out.
    auto bare = std::make_shared<SymbolsDefinition>();
    bare->Type = s("Note");
    def->addSymbol(bare);
    auto comment = std::make_shared<HighlightContext>(true, true);
    comment->Name = s("Comment");
    comment->HighlightColor = Color::fromRgb(0x008000);
    comment->setBackgroundColor(Color::fromRgb(0xFFEEDD));
    comment->Italic = true;
    comment->StartRegEx = s("/\\*");
    comment->EndRegEx = s("\\*/");
    auto note = std::make_shared<HighlightContext>(true, true);
    note->Name = s("Note");
    note->Bold = true;
    note->Underline = true;
    note->addKeyword(s("TODO"));
    // All three characters have a meaning in XML, so this keyword survives only if the writer
    // escapes it and the reader turns it back.
    note->addKeyword(s("<&>"));
    // Puts one context inside another, so that the recursion of both writer and reader is covered.
    comment->addSubContext(note);
    def->addContext(comment);
    auto numbers = std::make_shared<HighlightContext>(true, true);
    numbers->Name = s("Number");
    numbers->HighlightColor = Color::fromRgb(0xFF0000);
    numbers->addRegEx(s("\\d+"));
    numbers->addRegEx(s("&h[0-9a-f]+"));
    def->addContext(numbers);
    return def;
}

// VL_REGENERATE_GOLDEN=1 rewrites the fixture after a deliberate format change.
TEST(SyntaxFile, WritesTheGoldenDocument)
{
    if (qEnvironmentVariableIsSet("VL_REGENERATE_GOLDEN")) {
        // The file is closed at the end of this block, which flushes it before the comparison
        // below reads it. A regenerating run therefore compares the new text with itself and
        // proves nothing about the format.
        QFile out(QStringLiteral(VL_TEST_DATA_DIR "/editor/sample_definition.xml"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(sample()->toXml().toUtf8() + "\n");
    }
    // The stored file ends with a line feed that toXml does not write, hence the trimming.
    EXPECT_EQ(sample()->toXml(), fixture("sample_definition.xml").trimmed());
}

TEST(SyntaxFile, ReadsBackWhatItWrote)
{
    const auto written = sample();
    HighlightDefinition read;
    ASSERT_TRUE(read.loadFromXml(written->toXml())) << read.errorString().toStdString();
    EXPECT_EQ(read.toXml(), written->toXml());
    // Equal texts alone would not reveal a part that the writer leaves out, as it would be absent
    // from both. The fields are therefore also checked against the values set in sample().
    EXPECT_EQ(read.Name, s("Sample"));
    EXPECT_TRUE(read.CaseSensitive());
    ASSERT_EQ(read.Contexts().size(), 2u);
    const HighlightContextPtr comment = read.Contexts()[0];
    EXPECT_EQ(comment->BackgroundColor().rgb(), 0xFFEEDDu);
    EXPECT_TRUE(comment->Italic);
    EXPECT_EQ(comment->Contexts()[0]->keywords(), (QStringList{s("TODO"), s("<&>")}));
    EXPECT_TRUE(comment->Contexts()[0]->caseSensitive());
    EXPECT_EQ(read.isBlockStart(s("Sub x")), 1);
    ASSERT_TRUE(read.ScanSymbols(s("Sub Foo")));
}

TEST(SyntaxFile, AttributesAreReadAsTheFormatSays)
{
    struct Case {
        const char *contexts;
        quint32 defaultColor;
        bool caseSensitive;
        bool bold;
    };
    // The two flags use different words: caseSensitive is set by yes and bold by true, and each
    // ignores the other's word. A colour loses its first character whatever it is, so "FF0000"
    // without the hash is read as F0000, while "#FF0000" keeps all six digits.
    const Case cases[] = {
        {"<contexts defaultColor=\"#0\" caseSensitive=\"YES\"><highlightContext name=\"k\" bold=\"TRUE\"/></contexts>", 0, true, true},
        {"<contexts defaultColor=\"#FF\" caseSensitive=\"true\"><highlightContext name=\"k\" bold=\"yes\"/></contexts>", 0xFF, false, false},
        {"<contexts defaultColor=\"FF0000\"><highlightContext name=\"k\" bold=\"\"/></contexts>", 0xF0000, false, false},
        {"<contexts defaultColor=\"#FF0000\"><highlightContext name=\"k\"/></contexts>", 0xFF0000, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contexts);
        HighlightDefinition def;
        ASSERT_TRUE(def.loadFromXml(s("<highlightDefinition version=\"1.2\"><name>n</name>") + s(c.contexts)
                                    + s("</highlightDefinition>")));
        EXPECT_EQ(def.DefaultColor.rgb(), c.defaultColor);
        EXPECT_EQ(def.CaseSensitive(), c.caseSensitive);
        EXPECT_EQ(def.Contexts()[0]->Bold, c.bold);
    }
}

TEST(SyntaxFile, VersionsAboveOnePointTwoAreRefused)
{
    // The version is compared as a number, so 1.20 equals 1.2 and passes while 1.21 is above it. A
    // missing version is accepted. The root is in capitals here to show that its case does not
    // matter.
    const std::pair<const char *, bool> cases[] = {{"version=\"1.2\"", true}, {"version=\"1.20\"", true},
                                                   {"version=\"0.9\"", true},  {"", true},
                                                   {"version=\"1.21\"", false}, {"version=\"1.3\"", false},
                                                   {"version=\"2\"", false}};
    for (const auto &[version, ok] : cases) {
        HighlightDefinition def;
        EXPECT_EQ(def.loadFromXml(s("<HIGHLIGHTDEFINITION ") + s(version) + s("><name>n</name></HIGHLIGHTDEFINITION>")), ok)
            << version;
    }
}

// A failed load leaves the definition as it was and says why; a good load
// replaces it whole.
TEST(SyntaxFile, FailedLoadChangesNothing)
{
    const QString good = sample()->toXml();
    struct Case {
        const char *name;
        QString text;
        const char *why;
    };
    // Each text breaks off at another stage: parsing, root, version, required text, or compiling a
    // pattern. The last column is only a part of the expected message, so the rest of the wording
    // may change. The entities of the last case would expand to just 16 letters, yet the document
    // is refused.
    const Case cases[] = {
        {"not XML", s("<highlightDefinition>"), "not well-formed"},
        {"other root", s("<other/>"), "root"},
        {"newer version", s("<highlightDefinition version=\"2\"/>"), "version 2"},
        {"empty name", s("<highlightDefinition><name></name></highlightDefinition>"), "\"name\" has no text"},
        {"keyword without text",
         s("<highlightDefinition><contexts><highlightContext><keywords><string/></keywords></highlightContext>"
           "</contexts></highlightDefinition>"),
         "no text"},
        {"invalid pattern",
         s("<highlightDefinition><contexts><highlightContext name=\"x\"><entryRegEx>(a</entryRegEx>"
           "</highlightContext></contexts></highlightDefinition>"),
         "invalid pattern: (a"},
        {"invalid end pattern",
         s("<highlightDefinition><contexts><highlightContext><startRegEx>a</startRegEx><endRegEx>[b</endRegEx>"
           "</highlightContext></contexts></highlightDefinition>"),
         "invalid pattern: [b"},
        {"entity bomb",
         s("<!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><highlightDefinition><name>&b;</name>"
           "</highlightDefinition>"),
         "not well-formed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HighlightDefinition def;
        // A good definition is loaded first so that there is something to lose. A load that filled
        // the object as it read would leave traces in the comparison at the end.
        ASSERT_TRUE(def.loadFromXml(good));
        EXPECT_FALSE(def.loadFromXml(c.text));
        EXPECT_TRUE(def.errorString().contains(s(c.why))) << def.errorString().toStdString();
        EXPECT_EQ(def.toXml(), good);
    }
}

TEST(SyntaxFile, DeepNestingIsRefusedNotFollowed)
{
    QString text = s("<highlightDefinition><contexts>");
    // Seventy levels exceed the limit of 64 that the message names. The limit bounds the
    // recursion, so a deep document ends in an error instead of exhausting the stack.
    for (int i = 0; i < 70; ++i)
        text += s("<highlightContext name=\"n\">");
    for (int i = 0; i < 70; ++i)
        text += s("</highlightContext>");
    text += s("</contexts></highlightDefinition>");
    HighlightDefinition def;
    EXPECT_FALSE(def.loadFromXml(text));
    EXPECT_TRUE(def.errorString().contains(s("64")));
    // The outer levels were within the limit, but nothing of them is kept.
    EXPECT_TRUE(def.Contexts().empty());
}

TEST(SyntaxFile, SecondLoadReplacesInsteadOfDoubling)
{
    const QString text = sample()->toXml();
    HighlightDefinition def;
    ASSERT_TRUE(def.loadFromXml(text));
    ASSERT_TRUE(def.loadFromXml(text));
    // The sample has two contexts. Appending to the first load's would give four.
    EXPECT_EQ(def.Contexts().size(), 2u);
    EXPECT_EQ(def.toXml(), text);
}

TEST(SyntaxFile, CommentsInListsAreSkippedAndElementNamesIgnoreCase)
{
    HighlightDefinition def;
    // There is no name element here and the load succeeds, whereas an empty one is refused in the
    // failing cases above.
    ASSERT_TRUE(def.loadFromXml(
        s("<highlightDefinition><Symbols><symbol type=\"T\"><ENTRYREGEX>x</ENTRYREGEX></symbol></Symbols>"
          "<contexts><!-- the keywords --><highlightContext name=\"k\"><KEYWORDS><!-- note --><string>if</string></KEYWORDS>"
          "<StartRegEx>a</StartRegEx></highlightContext></contexts></highlightDefinition>")));
    ASSERT_EQ(def.Contexts().size(), 1u);
    EXPECT_EQ(def.Contexts()[0]->keywords(), QStringList{s("if")});
    EXPECT_EQ(def.Contexts()[0]->StartRegEx, s("a"));
    // The symbol can only be found if its pattern was read from the element in capitals.
    EXPECT_TRUE(def.ScanSymbols(s("x")));
}

TEST(SyntaxFile, SavesThroughAFileAndLoadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("def.xml"));
    ASSERT_TRUE(sample()->saveAsXml(path));
    HighlightDefinition def;
    ASSERT_TRUE(def.loadFromFile(path));
    EXPECT_EQ(def.Name, s("Sample"));
    EXPECT_FALSE(def.loadFromFile(dir.filePath(s("missing.xml"))));
    // An empty path is reported as a failed save.
    EXPECT_FALSE(sample()->saveAsXml(QString()));
}

TEST(SyntaxFile, SaveOnAFullDiskFailsAndKeepsTheOldDefinition)
{
    // Below and above the save file's buffer.
    for (const int contexts : {0, 2000}) {
        SCOPED_TRACE(contexts);
        FullDisk disk;
        // Skipping returns from the whole test, so neither size is tried without the rights to
        // mount.
        if (!disk.Mounted())
            GTEST_SKIP() << "mounting a small file system needs the superuser";
        const QString path = disk.FilePath(s("ScriptSyntax.xml"));
        // The old definition has to be on the disk before it is filled, so that only the second
        // save runs out of space.
        ASSERT_TRUE(sample()->saveAsXml(path));
        disk.Fill();
        auto bigger = sample();
        bigger->Name = s("Changed");
        // With no added contexts the text stays in the buffer and the error appears only when it
        // is flushed. With 2000 it appears while writing. Both must end in a false result.
        for (int i = 0; i < contexts; ++i) {
            auto c = std::make_shared<HighlightContext>(false, true);
            c->Name = s("context %1").arg(i);
            bigger->addContext(c);
        }
        EXPECT_FALSE(bigger->saveAsXml(path));
        HighlightDefinition def;
        // The old file must load whole, so a save may not truncate it before the new text is
        // completely written.
        ASSERT_TRUE(def.loadFromFile(path));
        EXPECT_EQ(def.Name, s("Sample"));
    }
}

TEST(SyntaxFile, ContextWithNameOnlyHasAClosingIndent)
{
    HighlightDefinition def;
    auto c = std::make_shared<HighlightContext>(false, true);
    c->Name = s("plain");
    def.addContext(c);
    // An element without children is not shortened to an empty tag: the closing tag gets a line of
    // its own at the same depth. The colour is written even when it was not set.
    EXPECT_TRUE(def.toXml().contains(s("\n\t\t<highlightContext name=\"plain\" highlightColor=\"#0\">\n\t\t</highlightContext>")));
}

} // namespace
