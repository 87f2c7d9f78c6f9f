// Save As through the program: the name prompt offers the document's own
// file name, to keep or to change, for a note and for a loot.
#include "appfixture.h"

#include "app/app.h"
#include "core/scriptedpromptbackend.h"
#include "notes/widgets/notes_container.h"
#include "notes/widgets/notew.h"
#include "support/waitfor.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/multiprompter.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace {

class ProgramSaveAs : public AppTest::ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The program installs its own dialogs as it starts: scripted ones
        // take their place.
        prompts = ScriptedPromptBackend::install();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<NoteW *>(w) || qobject_cast<BaseDocumentWindow *>(w) || qobject_cast<MultiPrompter *>(w))
                windows.append(w);
        for (const QPointer<QWidget> &w : windows)
            delete w.data(); // deleting one may have deleted another
        ProgramFixture::TearDown();
    }
    template<class T>
    static T *visible()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
                return found;
        return nullptr;
    }
    // The name the Save As prompt offers; the prompt is cancelled.
    QString offeredBySaveAs(QWidget *window)
    {
        const size_t asked = prompts->textPrompts.size();
        prompts->textAnswers.push_back({QString(), QStringLiteral("Cancel")});
        MenuDispatch::Run(QStringLiteral("FileSaveAs"), window);
        return prompts->textPrompts.size() == asked + 1 ? prompts->textPrompts.back().defaultText
                                                         : QStringLiteral("(no prompt)");
    }
};

TEST_F(ProgramSaveAs, SaveNoteAsOffersTheNotesFileName)
{
    MenuDispatch::Refresh();
    Menu1::instance()->Item(QStringLiteral("FileNewNote"))->trigger();
    NoteW *window = visible<NoteW>();
    ASSERT_TRUE(window);
    // An untitled note offers the new document's name.
    EXPECT_EQ(offeredBySaveAs(window), QStringLiteral("Untitled.xml"));
    prompts->textAnswers.push_back({QStringLiteral("Quest Log"), QStringLiteral("Okay")});
    ASSERT_TRUE(MenuDispatch::Run(QStringLiteral("FileSave"), window));
    ASSERT_TRUE(window->myFile);
    ASSERT_EQ(window->myFile->Name(), QStringLiteral("Quest_Log.xml"));
    EXPECT_EQ(offeredBySaveAs(window), QStringLiteral("Quest_Log.xml"));
    EXPECT_EQ(window->myFile->Name(), QStringLiteral("Quest_Log.xml")); // cancelled: the file stays
}

TEST_F(ProgramSaveAs, SaveLootAsOffersTheLootsFileName)
{
    Menu1::instance()->Item(QStringLiteral("LootAddLoot"))->trigger();
    auto *prompter = visible<MultiPrompter>();
    ASSERT_TRUE(prompter);
    qobject_cast<QTextEdit *>(prompter->Fields().value(0))->setPlainText(QStringLiteral("Dragon Hoard"));
    QTest::mouseClick(prompter->OkayB, Qt::LeftButton);
    BaseDocumentWindow *window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = visible<BaseDocumentWindow>()) != nullptr; }, vl::test::kWaitMs));
    ASSERT_TRUE(window->mFile());
    EXPECT_EQ(offeredBySaveAs(window), QStringLiteral("Dragon Hoard.xml"));
    ASSERT_TRUE(window->mFile());
    EXPECT_EQ(window->mFile()->Name(), QStringLiteral("Dragon Hoard.xml")); // cancelled: the file stays
}

} // namespace
