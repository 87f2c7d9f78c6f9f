// Printing notes to a PDF file, read back page by page: columns, page breaks,
// the question, the page set-up kept once, progress and a cancelled print.
#include "notes/widgets/notewindowsupport.h"

#include "notes/widgets/noteprinting.h"
#include "notes/widgets/printingpromptw.h"
#include "ui/shell/pagesetup.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace notewindowtest;

namespace {

class NotePrintingTest : public NoteWindowFixture
{
protected:
    void SetUp() override
    {
        NoteWindowFixture::SetUp();
        NotePrinting::Dialogs dialogs;
        dialogs.pageSetup = [this](const QByteArray &) -> std::optional<QByteArray> {
            ++setupsAsked;
            return PageSetup::Store(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        };
        dialogs.print = [this](QPrinter &printer) {
            ++printsAsked;
            // Returns before the printer is given a file, as a user's cancel would.
            if (cancelPrint)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath());
            return true;
        };
        NotePrinting::SetDialogs(std::move(dialogs));
    }
    void TearDown() override
    {
        // The dialog functions hold a pointer to this test object, so they have to go before it
        // does.
        NotePrinting::SetDialogs({});
        NoteWindowFixture::TearDown();
    }
    QString pdfPath() const { return dir.filePath(QStringLiteral("notes.pdf")); }
    // The text of each page of the printed file.
    QStringList pages()
    {
        QPdfDocument pdf;
        // A missing or unreadable file gives an empty list, which then fails the caller's
        // comparison.
        if (pdf.load(pdfPath()) != QPdfDocument::Error::None)
            return {};
        QStringList out;
        // Spaces and line breaks are taken out because text read from a PDF need not keep them as
        // typed: "first note" is compared as "firstnote".
        for (int p = 0; p < pdf.pageCount(); ++p)
            out << pdf.getAllText(p).text().remove(u' ').remove(u'\n').remove(u'\r');
        return out;
    }

    // A new folder for each test, so a PDF left by another test cannot be read by mistake.
    QTemporaryDir dir;
    int setupsAsked = 0;
    int printsAsked = 0;
    bool cancelPrint = false;
};

NoteClassPtr noteWithText(const NoteClassPtr &parent, const QString &text)
{
    auto note = NoteClass::create(parent);
    note->sNote->SetText(text);
    // The parent link and the parent's list of children are both set, as a tree needs the two to
    // agree.
    parent->myChildren.append(note);
    return note;
}

} // namespace

TEST_F(NotePrintingTest, ThreeColumnsMakeTwoPagesWithoutAQuestion)
{
    auto root = NoteClass::create();
    // About 2.5 columns of one-line paragraphs.
    QStringList lines;
    // 150 lines in about 2.5 columns is some 60 lines a column. Two columns fit on a page, so the
    // third starts page two.
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("line") + QString::number(i);
    const NoteClassPtr note = noteWithText(root, lines.join(u'\n'));
    // Not deleted here, because the prompt deletes itself on closing.
    auto *prompt = new PrintingPromptW;
    prompt->Show(note, 1);
    const QStringList printed = pages();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed.at(0).startsWith(QStringLiteral("line0line1line2")));
    EXPECT_TRUE(printed.at(1).endsWith(QStringLiteral("line148line149")));
    EXPECT_EQ(printed.join(QString()).count(QStringLiteral("line7")), 11); // line7, line70..79: each once
    EXPECT_EQ(setupsAsked, 1);
    // The set-up is kept: the next job does not ask again.
    auto *again = new PrintingPromptW;
    again->Show(note, 1);
    EXPECT_EQ(setupsAsked, 1);
    EXPECT_EQ(printsAsked, 2);
}

TEST_F(NotePrintingTest, AllItemsPrintOneNoteAPageFromPageOne)
{
    auto root = NoteClass::create();
    for (const char *t : {"first note", "second note", "third note"})
        noteWithText(root, QString::fromLatin1(t));
    auto *prompt = new PrintingPromptW;
    // The last argument prints all three without asking, where a count of 3 alone would bring up
    // the question.
    prompt->Show(root, 3, true);
    EXPECT_EQ(pages(), (QStringList{"firstnote", "secondnote", "thirdnote"}));
}

TEST_F(NotePrintingTest, SubItemsAreAskedForAndStartNewPages)
{
    auto root = NoteClass::create();
    const NoteClassPtr top = noteWithText(root, QStringLiteral("top"));
    noteWithText(top, QStringLiteral("sub one"));
    noteWithText(top, QStringLiteral("sub two"));
    // A QPointer turns null if the prompt has closed and deleted itself, so the check below fails
    // cleanly instead of using a dead pointer.
    QPointer<PrintingPromptW> prompt = new PrintingPromptW;
    prompt->Show(top, 3);
    ASSERT_TRUE(prompt && prompt->isVisible());
    EXPECT_TRUE(prompt->MessageST->text().contains(QStringLiteral("ONLY?")));
    // Nothing is sent to the printer until the question is answered.
    EXPECT_EQ(printsAsked, 0);
    QTest::mouseClick(prompt->PrintSubsB, Qt::LeftButton);
    EXPECT_EQ(pages(), (QStringList{"top", "subone", "subtwo"}));
}

TEST_F(NotePrintingTest, ProgressAdvancesByAThirdPerNote)
{
    auto root = NoteClass::create();
    const NoteClassPtr top = noteWithText(root, QStringLiteral("top"));
    noteWithText(top, QStringLiteral("sub one"));
    noteWithText(top, QStringLiteral("sub two"));
    PrintingPromptW prompt;
    // This prompt lives on the stack, so it must not delete itself on closing; it is also still
    // needed afterwards for its progress values.
    prompt.setAttribute(Qt::WA_DeleteOnClose, false);
    prompt.Show(top, 3);
    QTest::mouseClick(prompt.PrintSubsB, Qt::LeftButton);
    QList<int> steps;
    // Repeated values are folded into one, leaving only the advances.
    for (int value : prompt.ProgressShown)
        if (steps.isEmpty() || steps.last() != value)
            steps << value;
    // Three notes share 1000: a third is 333.3, shown as 333, and two thirds are 666.7, shown as
    // 667.
    EXPECT_EQ(steps, (QList<int>{0, 333, 667, 1000}));
}

TEST_F(NotePrintingTest, CancelledQuestionOrPrintDialogWritesNothing)
{
    auto root = NoteClass::create();
    const NoteClassPtr top = noteWithText(root, QStringLiteral("top"));
    noteWithText(top, QStringLiteral("sub"));
    auto *prompt = new PrintingPromptW;
    prompt->Show(top, 2);
    QTest::mouseClick(prompt->CancelB, Qt::LeftButton);
    EXPECT_EQ(printsAsked, 0);
    cancelPrint = true;
    auto *second = new PrintingPromptW;
    // A count of 1 skips the question although the note has a sub-note, so this job gets as far as
    // the print dialog.
    second->Show(top, 1);
    EXPECT_EQ(printsAsked, 1);
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(NotePrintingTest, PrintAllFromTheWindowTakesTheTypedText)
{
    newWindow();
    pane().AddNoteToList(false, false);
    typeText(QStringLiteral("typed just now"));
    // No other note is selected first, so the print command itself has to pick up what is still in
    // the editor.
    window->myContainer->MenuAction(QStringLiteral("FilePrintAllItems"));
    EXPECT_EQ(pages(), (QStringList{"typedjustnow"}));
}

TEST_F(NotePrintingTest, WideMarginsKeepTheTextInsideThePrintableArea)
{
    // One inch of margin: the half-inch offset would fall outside it.
    PreferenceKeys::PrinterSetup.set(PageSetup::Store(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                                  QMarginsF(72, 72, 72, 72), QPageLayout::Point)),
                                     false);
    auto root = NoteClass::create();
    const NoteClassPtr note = noteWithText(root, QStringLiteral("margin"));
    auto *prompt = new PrintingPromptW;
    prompt->Show(note, 1);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(pdfPath()), QPdfDocument::Error::None);
    const QRectF text = pdf.getAllText(0).boundingRectangle();
    // One inch is 72 points, and a point is allowed for rounding. Text at the half-inch offset
    // would start near 36 and fail.
    EXPECT_GE(text.left(), 71.0);
    EXPECT_GE(text.top(), 71.0);
    // The set-up stored above is used, so there is no need to ask.
    EXPECT_EQ(setupsAsked, 0);
}
