/*
 * Checks what the Prompts functions ask and how they turn an answer into a return value. A fixture
 * puts a scripted back end into Prompts; a test queues answers there, calls the functions, and
 * then reads back the recorded alerts, text prompts or file dialogs to compare captions, texts and
 * start folders. Answers are taken from the front of the queue in call order, so the order of the
 * calls in a test must match the order of its answers. The back end and the file name fixer are
 * state shared through Prompts, so the fixture takes them out again after each test. The last test
 * works without a script and checks the answers given when no back end is set.
 */
#include "coretestsupport.h"
#include "scriptedpromptbackend.h"

#include "platform/apppaths.h"
#include "platform/folderitem.h"

namespace {

using Button = PromptBackend::Button;

// Gives each test its own scripted back end, with empty answer queues and empty records, so that
// index 0 in a record is the first question that the test itself caused.
class PromptsTest : public CoreTest::QueueFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so its state is there for as long
        // as the scripted back end is installed.
        QueueFixture::SetUp();
        backend = ScriptedPromptBackend::install();
    }
    void TearDown() override
    {
        // Without this reset the next test in the same process would still be answered from this
        // test's script.
        Prompts::setBackend(nullptr);
        // An empty function takes the fixer out. The save dialog test installs one that refers to
        // its own local variables, which are gone by the time this runs, so it must not stay
        // behind to be called later.
        Prompts::setFileNameFixer({});
        QueueFixture::TearDown();
    }

    // The same object that Prompts was given: answers queued here are the ones the functions under
    // test receive, and what they ask appears in its record vectors.
    std::shared_ptr<ScriptedPromptBackend> backend;
};

// The two calls differ in both answer and explanation, so the pair covers Action giving true,
// Cancel giving false, and the explanation arriving both empty and filled.
TEST_F(PromptsTest, OkToProceedAnswersTrueOnlyForOk)
{
    backend->alertAnswers = {Button::Action, Button::Cancel};
    EXPECT_TRUE(Prompts::OKtoProceed(QStringLiteral("Delete the column?"), QString()));
    EXPECT_FALSE(Prompts::OKtoProceed(QStringLiteral("Delete the column?"), QStringLiteral("It cannot be undone.")));

    // ASSERT stops the test here if an alert is missing; the indexing below would otherwise read
    // past the end of the vector.
    ASSERT_EQ(backend->alerts.size(), 2u);
    const auto &first = backend->alerts[0];
    EXPECT_EQ(first.icon, PromptBackend::Icon::Caution);
    EXPECT_EQ(first.message, QStringLiteral("Delete the column?"));
    EXPECT_TRUE(first.explanation.isEmpty());
    EXPECT_EQ(first.actionCaption, QStringLiteral("OK"));
    EXPECT_TRUE(first.cancelShown);
    EXPECT_TRUE(first.cancelCaption.isEmpty()); // the platform's own "Cancel"
    // Only two buttons are offered, so a back end has no third answer to show for this question.
    EXPECT_FALSE(first.alternateShown);
    EXPECT_EQ(backend->alerts[1].explanation, QStringLiteral("It cannot be undone."));
}

// PromptForSave answers with a text instead of a button: Action gives "Save", Alternate gives
// "Don't Save" and Cancel gives "Cancel". The captions sent to the back end carry an "&" to mark
// the access key, and the returned texts must not, or a comparison with the plain words would
// fail.
TEST_F(PromptsTest, PromptForSaveGivesCaptionsWithoutAccessKeys)
{
    backend->alertAnswers = {Button::Action, Button::Alternate, Button::Cancel};
    EXPECT_EQ(Prompts::PromptForSave(QStringLiteral("Loot.xml")), QStringLiteral("Save"));
    EXPECT_EQ(Prompts::PromptForSave(QStringLiteral("Loot.xml")), QStringLiteral("Don't Save"));
    EXPECT_EQ(Prompts::PromptForSave(QStringLiteral("Loot.xml")), QStringLiteral("Cancel"));

    // The three calls pass the same name, so looking at the first alert is enough for the wording.
    const auto &alert = backend->alerts[0];
    EXPECT_EQ(alert.message, QStringLiteral("Do you want to save changes to Loot.xml before closing?"));
    EXPECT_EQ(alert.explanation, QStringLiteral("This file has been modified.  If you don't save, your changes will be lost."));
    EXPECT_EQ(alert.actionCaption, QStringLiteral("&Save"));
    EXPECT_TRUE(alert.alternateShown);
    EXPECT_EQ(alert.alternateCaption, QStringLiteral("&Don't Save"));
}

// The buttons are the other way round here: the action button says "Don't Replace", so Action
// gives false and Cancel gives true. Anyone who changes the mapping must keep this turn, or
// pressing "Don't Replace" would overwrite the file.
TEST_F(PromptsTest, ReplaceFileDefaultsToKeepingTheOldFile)
{
    backend->alertAnswers = {Button::Action, Button::Cancel};
    // The flag says whether the name was changed beforehand. With true the explanation tells the
    // user about the fixed name, with false it only warns about overwriting; the result depends on
    // the button in both calls.
    EXPECT_FALSE(Prompts::PromptToReplaceFile(QStringLiteral("My_Table.xml"), true));
    EXPECT_TRUE(Prompts::PromptToReplaceFile(QStringLiteral("My_Table.xml"), false));

    EXPECT_EQ(backend->alerts[0].actionCaption, QStringLiteral("Don't Replace"));
    EXPECT_EQ(backend->alerts[0].cancelCaption, QStringLiteral("Replace"));
    EXPECT_EQ(backend->alerts[0].explanation,
              QStringLiteral("We fixed your file name and changed it to: My_Table.xml\nThis file already exists...  "
                             "replace the existing file?"));
    EXPECT_EQ(backend->alerts[1].explanation, QStringLiteral("The file: My_Table.xml will overwrite an exiting file!"));
}

// Puts the same three answers to each question in a table, so a new yes/no prompt needs only one
// more row to be held to the same icon, captions and Escape rule.
TEST_F(PromptsTest, YesNoQuestionsAnswerTrueOnlyForYes)
{
    // The call is wrapped in a function returning bool, which lets prompts with different
    // parameters and return types go through one loop.
    struct Case {
        const char *name;
        std::function<bool()> ask;
        QString message;
        QString explanation;
    };
    // The two script rows differ only in the flag: the message stays the same, and the explanation
    // is empty when the script's version is not going to be updated.
    const std::vector<Case> cases = {
        {"missing sound", [] { return Prompts::PromptForRequestMissingSoundFile(QStringLiteral("Boom.mp3")); },
         QStringLiteral("A sound file entitled 'Boom.mp3' has been requested to play by another user.  This sound file "
                        "is not in your VellomarData/Sounds folder.  Would you like to have this file sent to you "
                        "from the sender."),
         QStringLiteral("The file will be placed in the VellomarData/Sounds/ folder.")},
        {"accept file", [] { return Prompts::PromptAcceptFile(QStringLiteral("Map.png"), QStringLiteral("Ann")); },
         QStringLiteral("Ann has requested to send you a file entitled 'Map.png'. Do you wish to accept this file?"),
         QStringLiteral("If accepted, the file will be placed in the 'Received Files' folder in your VERoze folder.")},
        {"changed cache",
         [] {
             // This prompt returns three states. Comparing with Yes folds No and Unanswered into
             // false, which is all this table checks; the next test tells those two apart.
             return Prompts::PromptUpdateWindowFromChangedCache(QStringLiteral("Default Set.xml"), nullptr)
                    == Prompts::YesNo::Yes;
         },
         QStringLiteral("The file for this table has changed.  Reset this table to its file's information?"),
         QStringLiteral("The file: Default Set.xml\nIf accepted, the current changes to this table will be lost.  If "
                        "not accepted, the changes in this table's file will be lost.")},
        {"run script, will update", [] { return Prompts::PromptRunScript(true); },
         QStringLiteral("This script was created with a later version.  It is possible that this script tries to use "
                        "non-existant functionlity.  Would you like to run it?"),
         QStringLiteral("If accepted, the script will try to run and if it does not get an error, its required "
                        "version will be set to the current version.")},
        {"run script, no update", [] { return Prompts::PromptRunScript(false); },
         QStringLiteral("This script was created with a later version.  It is possible that this script tries to use "
                        "non-existant functionlity.  Would you like to run it?"),
         QString()},
    };
    for (const Case &c : cases) {
        // Adds the row's name to a failure message, since the failing line is the same for each
        // row.
        SCOPED_TRACE(c.name);
        // The records of the row before must go, or the count of 3 and index 0 below would refer
        // to the wrong question. The answers need no clearing, because the assignment replaces the
        // whole queue.
        backend->alerts.clear();
        // Yes, No, then Escape, which chooses neither and gives up what was asked.
        backend->alertAnswers = {Button::Action, Button::Cancel, Button::Dismissed};
        EXPECT_TRUE(c.ask());
        EXPECT_FALSE(c.ask());
        EXPECT_FALSE(c.ask());
        ASSERT_EQ(backend->alerts.size(), 3u);
        const auto &alert = backend->alerts[0];
        EXPECT_EQ(alert.icon, PromptBackend::Icon::Note);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.explanation, c.explanation);
        EXPECT_EQ(alert.actionCaption, QStringLiteral("Yes"));
        EXPECT_EQ(alert.cancelCaption, QStringLiteral("No"));
        EXPECT_TRUE(alert.escapeLeavesUnanswered) << "Escape is no No";
    }
}

// The table editor's question tells No from Escape: No keeps the editor's
// table, Escape leaves the choice for later. It stands over the editor.
TEST_F(PromptsTest, TheChangedFileQuestionTellsNoFromEscapeAndStandsOverItsWindow)
{
    // A bare QObject will do as the window, because the test only compares its address with the
    // parent that was recorded.
    QObject editor;
    // Alternate is not a button this question gives a meaning to. It ends as Unanswered like
    // Dismissed, so only Action and Cancel count as a decision.
    backend->alertAnswers = {Button::Action, Button::Cancel, Button::Dismissed, Button::Alternate};
    using Prompts::YesNo;
    const QString name = QStringLiteral("Default Set.xml");
    EXPECT_EQ(Prompts::PromptUpdateWindowFromChangedCache(name, &editor), YesNo::Yes);
    EXPECT_EQ(Prompts::PromptUpdateWindowFromChangedCache(name, &editor), YesNo::No);
    EXPECT_EQ(Prompts::PromptUpdateWindowFromChangedCache(name, &editor), YesNo::Unanswered);
    EXPECT_EQ(Prompts::PromptUpdateWindowFromChangedCache(name, &editor), YesNo::Unanswered);
    ASSERT_EQ(backend->alerts.size(), 4u);
    EXPECT_EQ(backend->alerts[0].parent, &editor);
    EXPECT_TRUE(backend->alerts[0].explanation.startsWith(QStringLiteral("The file: Default Set.xml\n")));
}

// Each answer is a pair of the text in the field and the word for the button. "Okay" lets the text
// through although the button is captioned "Save"; "Cancel" drops the text even though the field
// still holds a name.
TEST_F(PromptsTest, SaveNameOnlyReturnsTheNameOnlyForSave)
{
    backend->textAnswers = {{QStringLiteral("Untitled.xml"), QStringLiteral("Okay")},
                            {QStringLiteral("Untitled.xml"), QStringLiteral("Cancel")},
                            {QString(), QStringLiteral("okay")}};
    EXPECT_EQ(Prompts::PromptForSave_NameOnly(QStringLiteral("Untitled.xml"), QStringLiteral("Name:"), nullptr),
              QStringLiteral("Untitled.xml"));
    EXPECT_EQ(Prompts::PromptForSave_NameOnly(QStringLiteral("Untitled.xml"), QStringLiteral("Name:"), nullptr), QString());
    // The third answer has an empty field, so the result is empty whichever way the lower-case
    // "okay" is judged.
    EXPECT_EQ(Prompts::PromptForSave_NameOnly(QStringLiteral("Untitled.xml"), QStringLiteral("Name:"), nullptr), QString());

    const auto &prompt = backend->textPrompts[0];
    EXPECT_EQ(prompt.defaultText, QStringLiteral("Untitled.xml"));
    EXPECT_EQ(prompt.label, QStringLiteral("Name:"));
    EXPECT_EQ(prompt.width, 400);
    EXPECT_EQ(prompt.height, 110);
    EXPECT_EQ(prompt.okCaption, QStringLiteral("Save"));
}

TEST_F(PromptsTest, SaveDialogPassesTheChoiceThroughTheNameFixer)
{
    const auto folder = FolderItem::fromPath(AppPaths::applicationFolder());
    const auto chosen = folder->Child(QStringLiteral("My Table"));
    const auto fixed = folder->Child(QStringLiteral("My_Table.xml"));
    // Remembers what the fixer was given, which proves both that it was called and that it saw the
    // user's choice and not the suggested name.
    std::shared_ptr<FolderItem> fixerSaw;
    Prompts::setFileNameFixer([&](const std::shared_ptr<FolderItem> &item) { fixerSaw = item; return fixed; });
    // The null entry plays a cancelled dialog.
    backend->fileAnswers = {chosen, nullptr};

    // Shared pointers are compared by address, so the result must be the very item the fixer
    // returned, not the one chosen in the dialog.
    EXPECT_EQ(Prompts::GetSaveAsFolderItemPrompt(folder, QStringLiteral("Table.xml"), QStringLiteral("Save the table")), fixed);
    EXPECT_EQ(fixerSaw, chosen);
    // Cleared so that a fixer call during the cancelled dialog would show up.
    fixerSaw = nullptr;
    EXPECT_EQ(Prompts::GetSaveAsFolderItemPrompt(folder, QStringLiteral("Table.xml"), QString()), nullptr);
    EXPECT_EQ(fixerSaw, nullptr); // a cancelled dialog has nothing to fix

    const auto &dialog = backend->fileDialogs[0];
    EXPECT_EQ(dialog.kind, PromptBackend::FileDialogKind::Save);
    // The title is the function's own; the caller's text travels separately as the prompt text.
    EXPECT_EQ(dialog.title, QStringLiteral("Save your file"));
    EXPECT_EQ(dialog.promptText, QStringLiteral("Save the table"));
    EXPECT_EQ(dialog.initialFolder, folder);
    EXPECT_EQ(dialog.suggestedName, QStringLiteral("Table.xml"));
}

// The two dialogs treat a missing start folder differently: the file dialog passes the null on,
// while the folder dialog puts the application folder in its place.
TEST_F(PromptsTest, OpenAndFolderDialogsAreSetUpTheirWay)
{
    const auto picked = FolderItem::fromPath(QStringLiteral("/tmp/picture.png"));
    backend->fileAnswers = {picked, nullptr};

    EXPECT_EQ(Prompts::SelectFolderItemPrompt(nullptr, QStringLiteral("Choose a picture"), QStringLiteral("Pick one"),
                                              QStringLiteral("image/png")),
              picked);
    EXPECT_EQ(Prompts::SelectFolderPrompt(QStringLiteral("Find VellomarData"), QStringLiteral("Where is it?"), nullptr),
              nullptr);

    const auto &open = backend->fileDialogs[0];
    EXPECT_EQ(open.kind, PromptBackend::FileDialogKind::OpenFile);
    EXPECT_EQ(open.title, QStringLiteral("Choose a picture"));
    EXPECT_EQ(open.filter, QStringLiteral("image/png"));
    EXPECT_EQ(open.initialFolder, nullptr);
    const auto &folderDialog = backend->fileDialogs[1];
    EXPECT_EQ(folderDialog.kind, PromptBackend::FileDialogKind::ChooseFolder);
    EXPECT_EQ(folderDialog.actionCaption, QStringLiteral("Select"));
    ASSERT_NE(folderDialog.initialFolder, nullptr);
    // Compares paths, because the start folder is a different FolderItem object from the one built
    // here.
    EXPECT_EQ(folderDialog.initialFolder->AbsolutePath(), FolderItem(AppPaths::applicationFolder()).AbsolutePath());
}

// Uses plain TEST without the fixture, so no script is installed and it has to clear the back end
// itself.
TEST(PromptsWithoutUserTest, DefaultBackendAnswersAsCancelWithoutWaiting)
{
    Prompts::setBackend(nullptr);
    EXPECT_FALSE(Prompts::OKtoProceed(QStringLiteral("Proceed?"), QString()));
    EXPECT_EQ(Prompts::PromptForSave(QStringLiteral("Notes")), QStringLiteral("Cancel"));
    // Button Cancel means "Replace" for this question and would give true. The false here shows
    // that without a user the old file is kept.
    EXPECT_FALSE(Prompts::PromptToReplaceFile(QStringLiteral("a.xml"), false));
    EXPECT_FALSE(Prompts::PromptAcceptFile(QStringLiteral("a.xml"), QStringLiteral("Bob")));
    EXPECT_EQ(Prompts::PromptForSave_NameOnly(QStringLiteral("Untitled.xml"), QString(), nullptr), QString());
    EXPECT_EQ(Prompts::SelectFolderPrompt(QString(), QString(), nullptr), nullptr);
}

} // namespace
