// What the user copies or cuts from any text field reaches other programs
// with line feeds for line ends, whatever the field holds; what is pasted
// in, with any line ends, arrives as it always has; and a paste when the
// clipboard holds nothing to insert, as when nothing owns it, leaves the
// field as it was, its selected text included.
#include "textfieldkinds.h"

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
