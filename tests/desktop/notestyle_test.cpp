// A word of a note selected with the keys from either end and styled by the
// Text menu's keys, typed through the X server: the keys act on the word and
// the format bar shows the word's style.
#include "desktopnotes.h"

#include "notes/widgets/styledtextbuttonscontainer.h"

#include <QTextCursor>
#include <QToolButton>

namespace {

class NoteStyleOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    // The style of the character at index i of the note's text.
    static QTextCharFormat charAt(const QTextEdit &field, int i)
    {
        QTextCursor c(field.document());
        c.setPosition(i + 1);
        return c.charFormat();
    }
};

TEST_F(NoteStyleOnDesktop, TextKeysActOnAWordSelectedFromEitherEnd)
{
    NoteW *note = Desktop::NewNoteWithOneNote();
    ASSERT_TRUE(note);
    Notes_Container &pane = *note->myContainer;
    pane.NoteEF->setFocus();
    ASSERT_TRUE(Desktop::TypeKeys({"H", "e", "l", "l", "o", "space", "w", "o", "r", "l", "d"}));
    ASSERT_EQ(pane.NoteEF->toPlainText(), QStringLiteral("Hello world"));
    // "world" in bold, the blank before it in italic.
    ASSERT_TRUE(Desktop::TypeKeys({"shift+ctrl+Left", "ctrl+b", "Left", "shift+Left", "ctrl+i", "End"}));
    ASSERT_EQ(charAt(*pane.NoteEF, 6).fontWeight(), QFont::Bold);
    ASSERT_TRUE(charAt(*pane.NoteEF, 5).fontItalic());
    struct Case {
        const char *name;
        QStringList select; // from the end of the text
    };
    const std::vector<Case> cases = {
        {"from its end", {"End", "shift+ctrl+Left"}},
        {"from its start", {"End", "ctrl+Left", "shift+ctrl+Right"}},
    };
    for (int i = 0; i < 4; ++i) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(i));
            ASSERT_TRUE(Desktop::TypeKeys(c.select));
            ASSERT_EQ(pane.NoteEF->textCursor().selectedText(), QStringLiteral("world"));
            StyledTextButtonsContainer &bar = *pane.StyledTextButtonsCT;
            EXPECT_TRUE(bar.NotesBoldB->isChecked());
            EXPECT_FALSE(bar.NotesItalicB->isChecked());
            // Bold off, then on again, by its key.
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+b"}));
            for (int k = 6; k < 11; ++k)
                EXPECT_NE(charAt(*pane.NoteEF, k).fontWeight(), QFont::Bold) << "letter " << k;
            EXPECT_FALSE(bar.NotesBoldB->isChecked());
            ASSERT_TRUE(Desktop::TypeKeys({"ctrl+b"}));
            for (int k = 6; k < 11; ++k)
                EXPECT_EQ(charAt(*pane.NoteEF, k).fontWeight(), QFont::Bold) << "letter " << k;
            EXPECT_TRUE(charAt(*pane.NoteEF, 5).fontItalic());
            EXPECT_NE(charAt(*pane.NoteEF, 5).fontWeight(), QFont::Bold);
        }
    }
}

} // namespace
