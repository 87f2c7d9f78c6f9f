// What the user copies or cuts from any text field reaches other programs
// with line feeds for line ends, whatever the field holds; what is pasted
// in, with any line ends, arrives as it always has; and a paste when the
// clipboard holds nothing to insert, as when nothing owns it, leaves the
// field as it was, its selected text included.
#include "textfieldkinds.h"
#include "ui/shell/textfieldcommands.h"

using namespace TextFieldTest;

namespace {

class Clipboard : public FieldFixture
{
protected:
    // Ctrl+V, Shift+Insert and Edit > Paste, which shows off, with nothing
    // on the clipboard a paste would insert.
    void pasteNothing()
    {
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_FALSE(Enabled(MenuBarItems::EditPaste()));
        MenuDispatch::Run("EditPaste", window.get());
    }
};

const struct {
    const char *name;
    const char *end;
} kLineEnds[] = {{"CR", "\r"}, {"CR LF", "\r\n"}, {"LF", "\n"}};

TEST_F(Clipboard, TextLeavesEveryFieldWithLineFeeds)
{
    for (const Kind &kind : Kinds()) {
        for (const auto &ends : kLineEnds) {
            SCOPED_TRACE(std::string(kind.name) + ", lines ended by " + ends.name);
            open(kind);
            const QString end = QString::fromLatin1(ends.end);
            const QString held = "Dim x" + end + "xyz" + end + "Print x";
            const QString out = "Dim x\nxyz\nPrint x";
            const struct {
                const char *way;
                std::function<void()> copy;
            } ways[] = {
                {"Ctrl+C", [&] { key(Qt::Key_C, Qt::ControlModifier); }},
                {"Edit > Copy", [&] { choose(MenuBarItems::EditCopy()); }},
                {"Ctrl+X", [&] { key(Qt::Key_X, Qt::ControlModifier); }},
                {"Edit > Cut", [&] { choose(MenuBarItems::EditCut()); }},
            };
            for (const auto &way : ways) {
                SCOPED_TRACE(way.way);
                Put(field, held);
                selectAll();
                QGuiApplication::clipboard()->clear();
                way.copy();
                EXPECT_EQ(ClipboardText(), out);
            }
        }
    }
}

TEST_F(Clipboard, PastedTextWithAnyLineEndsArrivesAsBefore)
{
    for (const Kind &kind : Kinds()) {
        for (const auto &ends : kLineEnds) {
            SCOPED_TRACE(std::string(kind.name) + ", lines ended by " + ends.name);
            open(kind);
            const QString pasted = "a" + QString::fromLatin1(ends.end) + "b";
            // A multi-line field breaks its lines at each; a single line keeps them.
            const QString shown = kind.multiLine ? QStringLiteral("a\nb") : pasted;
            QGuiApplication::clipboard()->setText(pasted);
            key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(TextOf(field), shown) << "Ctrl+V";
            Put(field, QString());
            choose(MenuBarItems::EditPaste());
            EXPECT_EQ(TextOf(field), shown) << "Edit > Paste";
        }
    }
}

TEST_F(Clipboard, PasteWithNoDataOnTheClipboardLeavesTheFieldAsItWas)
{
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        open(kind);
        type("keep");
        EmptyClipboard();
        pasteNothing();
        EXPECT_EQ(TextOf(field), "keep");
        // The clipboard filled again, the same key pastes.
        QGuiApplication::clipboard()->setText("!");
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(TextOf(field), "keep!");
    }
}

TEST_F(Clipboard, PasteWithNothingToPasteKeepsTheSelectedText)
{
    const struct {
        const char *name;
        std::function<void()> empty;
    } clipboards[] = {
        {"cleared", [] { QGuiApplication::clipboard()->clear(); }},
        {"data of no format", [] { EmptyClipboard(); }},
        {"an empty text", [] { QGuiApplication::clipboard()->setText(QString()); }},
    };
    for (const Kind &kind : KindsWithCodeEditor()) {
        for (const auto &clipboard : clipboards) {
            SCOPED_TRACE(std::string(kind.name) + ", clipboard " + clipboard.name);
            open(kind);
            type("keep");
            selectAll();
            clipboard.empty();
            pasteNothing();
            EXPECT_EQ(TextOf(field), "keep");
            // Text on the clipboard replaces the selection, still there.
            QGuiApplication::clipboard()->setText("new");
            key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(TextOf(field), "new");
        }
    }
}

} // namespace

namespace {

// Line ends as other programs are given them, wherever they stand in the
// text and however many there are.
TEST(LineFeedsOut, EveryReturnBecomesOneLineFeed)
{
    const struct {
        const char *text;
        const char *out;
    } cases[] = {
        {"", ""},
        {"no line end", "no line end"},
        {"\r", "\n"},
        {"\r\n", "\n"},
        {"\r\r\n\n", "\n\n\n"},
        {"\n\r", "\n\n"},
        {"a\r\nb\rc\nd\r", "a\nb\nc\nd\n"},
        {"\r\nstarts and ends\r\n", "\nstarts and ends\n"},
        {"\xC3\xA9\xF0\x9F\x98\x80\r\n\xC3\xBC", "\xC3\xA9\xF0\x9F\x98\x80\n\xC3\xBC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextFieldCommands::WithLineFeeds(QString::fromUtf8(c.text)), QString::fromUtf8(c.out));
    }
    // A million short lines, as a cell of 50 MB may hold them.
    const QString line = QStringLiteral("a short line of words, no. 1");
    QString many;
    QString expected;
    for (int i = 0; i < 1000000; ++i) {
        many += line + (i % 3 == 0 ? QStringLiteral("\r") : QStringLiteral("\r\n"));
        expected += line + QLatin1Char('\n');
    }
    EXPECT_EQ(TextFieldCommands::WithLineFeeds(many), expected);
    // Without a return, the text given is shared, not copied.
    EXPECT_EQ(TextFieldCommands::WithLineFeeds(expected).constData(), expected.constData());
}

} // namespace
