// The note tree: a new note, level and position, copy and equality, and the
// note element written and read.
#include "notes/notetestsupport.h"

#include "core/preferencekeys.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "notes/notefile.h"
#include "platform/clock.h"

#include <QFile>
#include <QTemporaryDir>

using namespace notetest;

namespace {

// Checks a single note and its tree, first in memory and then as XML. The tests build a tree from
// a dotted outline with tree(), fetch notes by path with at(), and compare fields, links, copies
// and equality. The later ones send such trees through ToXML and FromXML on DOM nodes, or through
// NoteFile::Write and NoteFile::Read on temporary files and stored fixtures. GoogleTest builds the
// fixture anew for every test, and the errors gathered by its environment tell whether a read went
// through or why it failed.
class NoteClassTest : public ::testing::Test
{
protected:
    NoteEnvironment env;
};

// Gives the expected run for a whole-run comparison: text, size and colour are set here, and the
// rest stays as the constructor leaves it.
StyleRun run(const QString &text, int size, Color color = Color(0, 0, 0))
{
    StyleRun r(text);
    r.SetSize(size);
    r.SetTextColor(color);
    return r;
}

// The element names a note writes, in order.
QStringList writtenNames(const NoteClassPtr &note)
{
    QDomDocument doc;
    QDomNode holder = doc.appendChild(doc.createElement(QStringLiteral("Object")));
    note->ToXML(holder, doc, 1);
    QStringList names;
    // Direct children alone are listed, so a child note shows up as one Child and its own elements
    // stay out of the result.
    for (QDomElement e = holder.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    return names;
}

} // namespace

TEST_F(NoteClassTest, NewNoteHasTheDefaults)
{
    PreferenceKeys::DefaultNoteFontSize.set(13, false);
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    // A frozen clock lets the note's date be compared exactly. The source is dropped again before
    // the first check, because a failing ASSERT leaves the test at once and would otherwise keep
    // the frozen time for the tests that follow.
    Clock::setDateTimeSource([now] { return now; });
    auto parent = NoteClass::create();
    auto note = NoteClass::create(parent);
    Clock::setDateTimeSource({});

    // create(parent) sets the upward link alone: the parent's child list stays empty, which is why
    // the position at the end comes out as -1.
    EXPECT_TRUE(parent->myChildren.isEmpty());
    EXPECT_EQ(note->parent(), parent);
    EXPECT_TRUE(note->Name.isEmpty());
    EXPECT_TRUE(note->Type.isEmpty());
    EXPECT_FALSE(note->Expanded);
    EXPECT_FALSE(note->Checked);
    ASSERT_TRUE(note->theDate);
    EXPECT_EQ(note->theDate->toQDateTime(), now);
    ASSERT_EQ(note->sNote->StyleRunCount(), 1);
    EXPECT_EQ(*note->sNote->StyleRun(0), run(QString(), 13));
    EXPECT_EQ(note->MyPosition(), -1); // its parent does not list it
}

TEST_F(NoteClassTest, LevelAndPositionFollowTheTree)
{
    // The dots give the depth: ..A2a hangs under .A2, which hangs under A, so its level is 3 with
    // the root at 0. Positions count from 0 among siblings, so B, the second top-level note, has
    // 1.
    const NoteClassPtr root = tree({"A", ".A1", ".A2", "..A2a", "B"});
    EXPECT_EQ(root->MyLevel(), 0);
    EXPECT_EQ(root->MyPosition(), -1);
    EXPECT_EQ(at(root, "B")->MyLevel(), 1);
    EXPECT_EQ(at(root, "B")->MyPosition(), 1);
    EXPECT_EQ(at(root, "A/A2")->MyPosition(), 1);
    EXPECT_EQ(at(root, "A/A2/A2a")->MyLevel(), 3);
}

TEST_F(NoteClassTest, CopyIsANewEqualSubtree)
{
    const NoteClassPtr root = tree({"A", ".A1", "..A1a", "...A1a1", ".A2"});
    const NoteClassPtr source = at(root, "A");
    const NoteClassPtr copy = source->Duplicate();

    // The copy already names root as its parent, yet root does not list it; placing it is left to
    // the caller.
    EXPECT_EQ(copy->parent(), root);
    EXPECT_EQ(root->myChildren.size(), 1); // not inserted
    EXPECT_TRUE(copy->Equals_NoteClass(*source));
    EXPECT_TRUE(linksHold(copy));
    // A shared text or child would also compare equal, and an edit to the copy would then change
    // the source. So the pointers themselves are compared, down to the grandchild.
    EXPECT_NE(copy->sNote, source->sNote);
    EXPECT_NE(copy->myChildren.at(0), source->myChildren.at(0));
    EXPECT_NE(copy->myChildren.at(0)->myChildren.at(0)->sNote, source->myChildren.at(0)->myChildren.at(0)->sNote);
    copy->myChildren.at(0)->sNote->SetText(QStringLiteral("changed"));
    EXPECT_EQ(source->myChildren.at(0)->PlainText(), QStringLiteral("text of A1"));
}

TEST_F(NoteClassTest, EqualityTable)
{
    struct Case {
        const char *name;
        std::function<void(NoteClass &)> change;
        bool equal;
    };
    // Of the fields changed here, only Expanded is left out of equality, so opening or closing a
    // note does not make it a different one. A missing date or text counts as a difference.
    const std::vector<Case> cases = {
        {"expanded differs", [](NoteClass &n) { n.Expanded = !n.Expanded; }, true},
        {"name case differs", [](NoteClass &n) { n.Name = n.Name.toLower(); }, false},
        {"type differs", [](NoteClass &n) { n.Type = QStringLiteral("x"); }, false},
        {"checked differs", [](NoteClass &n) { n.Checked = true; }, false},
        {"date absent", [](NoteClass &n) { n.theDate.reset(); }, false},
        {"text absent", [](NoteClass &n) { n.sNote.reset(); }, false},
        {"run size differs", [](NoteClass &n) { n.sNote->StyleRun(0)->SetSize(30); }, false},
        {"child name differs", [](NoteClass &n) { n.myChildren.at(0)->Name = QStringLiteral("x"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteClassPtr a = at(tree({"A", ".A1"}), "A");
        const NoteClassPtr b = a->Duplicate();
        c.change(*b);
        EXPECT_EQ(a->Equals_NoteClass(*b), c.equal);
        // Notes wrapped in Variants must give the same verdict as the direct call. a and b are
        // separate objects, so the first case would fail if the Variants compared pointers.
        EXPECT_EQ(Variants::VariantEquals(Variant(a), Variant(b)), c.equal);
    }
}

TEST_F(NoteClassTest, WritesItsElementsInOrder)
{
    const NoteClassPtr root = tree({"A", ".A1", ".A2"});
    const NoteClassPtr a = at(root, "A");
    EXPECT_EQ(writtenNames(a), (QStringList{"Checked", "Expanded", "Name", "sNote", "theDate", "Type", "Child", "Child"}));
    a->theDate.reset();
    // A newly created text is left out of the output just as a missing date is, so the eight names
    // above shrink to six.
    a->sNote = StyledText::create();
    EXPECT_EQ(writtenNames(a), (QStringList{"Checked", "Expanded", "Name", "Type", "Child", "Child"}));
}

TEST_F(NoteClassTest, MixedCaseElementsInAnyOrderRead)
{
    PreferenceKeys::DefaultNoteFontSize.set(11, false);
    const NoteFile::Contents file =
        NoteFile::Read(FolderItem::fromPath(QStringLiteral(VL_TESTS_DIR "/notes/fixtures/mixedcase.xml")));
    ASSERT_TRUE(file.root);
    EXPECT_TRUE(env.errors().isEmpty()) << env.errors().join('\n').toStdString();
    const NoteClassPtr sword = at(file.root, "Sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(file.root->Name, QStringLiteral("Root"));
    EXPECT_EQ(sword->Type, QStringLiteral("quest"));
    EXPECT_TRUE(sword->Checked);
    EXPECT_TRUE(sword->Expanded);
    EXPECT_EQ(sword->theDate->totalSeconds(), 3786912000.0);
    EXPECT_EQ(sword->PlainText(), QStringLiteral("Find the lost sword"));
    EXPECT_TRUE(sword->sNote->StyleRun(0)->Bold());
    EXPECT_EQ(sword->parent(), file.root);
    // The stored 24-point red empty run gives way to the default style.
    const NoteClassPtr empty = at(file.root, "Sword/Empty red");
    ASSERT_EQ(empty->sNote->StyleRunCount(), 1);
    EXPECT_EQ(*empty->sNote->StyleRun(0), run(QString(), 11));
    // Read without a date element: the time of reading.
    EXPECT_TRUE(empty->theDate);
}

TEST_F(NoteClassTest, WrittenFileReadsBackEqualAndWritesTheSameText)
{
    const NoteClassPtr root = tree({"A", ".A1", "..A1a", "B", "C"});
    at(root, "A")->Expanded = true;
    at(root, "A/A1")->Checked = true;
    at(root, "B")->sNote = NoteClass::DefaultStyledText(); // empty, default style
    const NoteClassPtr c = at(root, "C");
    c->sNote->SetBold(0, 4, true);
    c->sNote->SetTextColor(5, 2, Color(200, 10, 10));
    c->Type = QStringLiteral("custom");
    // c was fetched before this change and is used by pointer from here on, because the path C no
    // longer finds it. The line break, ampersand and angle brackets must survive the trip through
    // XML.
    c->Name = QStringLiteral("Line\nbreak & <tag>");
    for (NoteClassPtr n : {root, at(root, "A"), at(root, "A/A1"), at(root, "A/A1/A1a"), at(root, "B"), c})
        n->theDate = Date(3786912000.0 + 61);

    QTemporaryDir dir;
    const FolderItemPtr file = FolderItem::fromPath(dir.filePath(QStringLiteral("n.xml")));
    auto header = std::make_shared<GeneralinfoClass>();
    ASSERT_TRUE(NoteFile::Write(file, root, header));
    const NoteFile::Contents back = NoteFile::Read(file);
    ASSERT_TRUE(back.root);
    ASSERT_TRUE(back.header);
    EXPECT_EQ(back.header->FileType, QStringLiteral("NoteFile"));
    EXPECT_TRUE(back.root->Equals_NoteClass(*root));
    EXPECT_TRUE(at(back.root, "A")->Expanded);
    EXPECT_TRUE(linksHold(back.root));
    // Comparing the document text also covers what equality passes over, such as Expanded, which
    // has its own element.
    EXPECT_EQ(NoteFile::DocumentText(back.root, back.header), NoteFile::DocumentText(root, header));
}

// The note element's text is kept byte for byte: a copy written before the
// writer went straight to text is the reference, and the DOM route agrees.
TEST_F(NoteClassTest, NoteElementTextStaysTheSame)
{
    const NoteClassPtr root = tree({"A", ".A1", "..A1a", "B", "C", "D"});
    at(root, "A")->Expanded = true;
    at(root, "A/A1")->Checked = true;
    at(root, "B")->sNote = NoteClass::DefaultStyledText();
    const NoteClassPtr c = at(root, "C");
    c->sNote->SetBold(0, 4, true);
    c->sNote->SetTextColor(5, 2, Color(200, 10, 10));
    c->sNote->SetSize(0, 2, 24);
    c->Type = QStringLiteral("custom");
    c->Name = QStringLiteral("Line\nbreak & <tag> \"q\"");
    at(root, "D")->sNote.reset();
    at(root, "D")->theDate.reset();
    // D is not in this list: its date was removed above, and the reference text must show a note
    // without one. The others need a fixed date, since the time of creation would differ from run
    // to run.
    for (NoteClassPtr n : {root, at(root, "A"), at(root, "A/A1"), at(root, "A/A1/A1a"), at(root, "B"), c})
        n->theDate = Date(3786912000.0 + 61);

    QFile stored(QStringLiteral(VL_TESTS_DIR "/notes/fixtures/notetext.xml"));
    // Opened without text mode, so line endings reach the comparison as stored. A change to the
    // tree built above needs a matching change in the fixture.
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(stored.readAll());
    EXPECT_EQ(XMLmodule::ObjectDocumentText(Variant(root)), expected);
    EXPECT_EQ(XMLmodule::DocumentText(XMLmodule::ObjectDocument(Variant(root))), expected);
}

TEST_F(NoteClassTest, BrokenNoteElementsFailTheWholeRead)
{
    // A sound child placed before or after the faulty element: the read must still fail as a whole
    // and hand back no part of the tree.
    const QString child = QStringLiteral("<Child Type=\"Note\"><Name Type=\"String\">x</Name></Child>");
    struct Case {
        const char *name;
        QString inner;
        QString message;
    };
    const std::vector<Case> cases = {
        {"child of another kind", "<Child Type=\"String\">text</Child>", "a Child is not a note"},
        {"child without Type", "<Child><Name Type=\"String\">x</Name></Child>", "a Child is not a note"},
        {"deep child of another kind", "<Child Type=\"Note\"><Child Type=\"Integer\">3</Child></Child>",
         "a Child is not a note"},
        {"date of another kind", "<theDate Type=\"String\">today</theDate>" + child, "theDate is not a date"},
        {"text of another kind", child + "<sNote Type=\"Integer\">4</sNote>", "sNote is not styled text"},
        {"no note at all", "", "the file holds no note"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases expect the same message, so an error kept from the case before could satisfy
        // the check by itself.
        TestConsole::Clear();
        const QString path = dir.filePath(QStringLiteral("broken.xml"));
        const QString object = c.inner.isEmpty() ? QString() : "<Object Type=\"Note\">" + c.inner + "</Object>";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(("<?xml version=\"1.0\"?><Root>" + object + "</Root>").toUtf8());
        out.close();
        const NoteFile::Contents read = NoteFile::Read(FolderItem::fromPath(path));
        EXPECT_FALSE(read.root);
        ASSERT_FALSE(env.errors().isEmpty());
        EXPECT_TRUE(env.errors().join('\n').contains(c.message)) << env.errors().join('\n').toStdString();
        EXPECT_TRUE(env.errors().last().contains(QStringLiteral("broken.xml")));
    }
}

TEST_F(NoteClassTest, DatesThatAreNoNumbersReadAsNoDateAndTheFileIsReportedOnce)
{
    // Besides plain words, the list holds texts that a number parser may accept: nan, an infinity,
    // a finite value far too large for a date, and digits followed by letters.
    const QStringList bad{"abc", "", "nan", "1e300", "-INF", "12abc"};
    QString object = QStringLiteral("<Object Type=\"Note\">");
    for (int i = 0; i < bad.size(); ++i)
        object += QStringLiteral("<Child Type=\"Note\"><Name Type=\"String\">bad%1</Name>"
                                 "<theDate Type=\"Date\">%2</theDate></Child>")
                      .arg(i)
                      .arg(bad.at(i));
    object += QStringLiteral("<Child Type=\"Note\"><Name Type=\"String\">good</Name>"
                             "<theDate Type=\"Date\">3786912000.0</theDate></Child></Object>");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dates.xml"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(("<?xml version=\"1.0\"?><Root>" + object + "</Root>").toUtf8());
    out.close();
    TestConsole::Clear();
    const NoteFile::Contents read = NoteFile::Read(FolderItem::fromPath(path));
    ASSERT_TRUE(read.root);
    ASSERT_EQ(read.root->myChildren.size(), bad.size() + 1);
    for (int i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad.at(i).toStdString());
        // A date element that cannot be read leaves the note without a date, whereas a note with
        // no date element gets the time of reading, as the mixed-case test checks.
        EXPECT_FALSE(read.root->myChildren.at(i)->theDate);
    }
    ASSERT_TRUE(read.root->myChildren.last()->theDate);
    EXPECT_EQ(read.root->myChildren.last()->theDate->totalSeconds(), 3786912000.0);
    // The root has no date element of its own, so its count takes in its children. The 6 is the
    // length of the list above and must change with it, here and below.
    EXPECT_EQ(read.root->UnreadableDates(), 6);
    ASSERT_EQ(env.errors().size(), 1) << TestConsole::All().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(env.errors().first().contains(QStringLiteral("dates.xml")));
    EXPECT_TRUE(env.errors().first().contains(QStringLiteral("6 note date(s)")));

    // The same element read straight from its DOM node.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(object));
    const auto note = NoteClass::create();
    // No file is involved here, so the count is shown to come from FromXML and not from the file
    // reader.
    note->FromXML(doc.documentElement());
    EXPECT_EQ(note->UnreadableDates(), 6);
    EXPECT_FALSE(note->myChildren.first()->theDate);
    EXPECT_TRUE(note->myChildren.last()->theDate);
}

TEST_F(NoteClassTest, DeepestReadableTreeRoundTrips)
{
    auto root = NoteClass::create();
    NoteClassPtr deepest = root;
    // The root is level 0, so the last note added sits at exactly kMaxNoteLevel, the deepest place
    // that must still be written and read without an error.
    for (int level = 1; level <= kMaxNoteLevel; ++level)
        deepest = addChild(deepest, QString::number(level), QStringLiteral("t"));
    QTemporaryDir dir;
    const FolderItemPtr file = FolderItem::fromPath(dir.filePath(QStringLiteral("deep.xml")));
    ASSERT_TRUE(NoteFile::Write(file, root, std::make_shared<GeneralinfoClass>()));
    const NoteFile::Contents back = NoteFile::Read(file);
    ASSERT_TRUE(back.root);
    EXPECT_TRUE(back.root->Equals_NoteClass(*root));
    EXPECT_TRUE(env.errors().isEmpty()) << env.errors().join('\n').toStdString();
}
