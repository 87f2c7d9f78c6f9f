// The pane as a document: set-up from a file, an object or a reply token,
// titles, the modified mark, saving with the window's place, the command
// keys and the Edit menu.
#include "scripteditortestsupport.h"

#include "core/xmlpreferences.h"
#include "editor/gapbuffer.h"
#include "editor/script/scripttextcopy.h"
#include "editor/widgets/editfieldcontrols.h"
#include "model/generalinfoclass.h"
#include "model/vl_datanotifier.h"
#include "support/waitfor.h"
#include "ui/shell/menubar.h"
#include "ui/windows/windowinfoclass.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>

namespace {

using namespace ScriptEditorTest;

// Adds a wait to the fixture, because the script object takes the field's text some time after the
// key that changed it.
class ScriptDocument : public Fixture
{
protected:
    // Turns the event loop until the script holds the editor's text.
    static bool scriptCatchesUp(ScriptEditor_Container *pane)
    {
        // Gives false when the time runs out, so callers must test the result.
        return QTest::qWaitFor([&] { return pane->mScriptData->mScriptText() == pane->ScriptEF->Text(); },
                               vl::test::kWaitMs);
    }
};

TEST_F(ScriptDocument, FileOpensWithItsNameAsTitleUnmarkedAndAsAMenuScript)
{
    const FolderItemPtr file = writeScript(QStringLiteral("Spells"), QStringLiteral("Print \"hi\""));
    // Stored as a dice-roll script: a file set-up makes it a menu script.
    QByteArray text = readFileAt(file->AbsolutePath());
    ScriptEditor_Container *pane = openDocument(file);
    BaseDocumentWindow *window = documentOf(pane);
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Spells"));
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Print \"hi\""));
    EXPECT_FALSE(window->Modified());
    ASSERT_TRUE(pane->mScriptData);
    EXPECT_EQ(pane->mScriptData->mContextData(), ScriptDataClass::kContextMenu);
    EXPECT_EQ(pane->mScriptData->mContextRun(), ScriptDataClass::kContextMenu);
    // The kind of runner follows the script's context; a dice-roll context gives a
    // ScriptClass_DiceRoll, as the reply token test shows.
    EXPECT_TRUE(dynamic_cast<ScriptClass_Menu *>(pane->mScriptRunner.get()));
    ASSERT_TRUE(window->mFile());
    EXPECT_EQ(window->mFile()->AbsolutePath(), file->AbsolutePath());
    Q_UNUSED(text);
}

TEST_F(ScriptDocument, DiceRollContextIsSavedAsMenuFromADocumentWindow)
{
    // Written straight from a script object, so the file is certain to hold the dice-roll context
    // before the window opens it.
    const ScriptDataPtr stored = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    stored->setMScriptText(QStringLiteral("ReturnValue 3"));
    makeFolder(QStringLiteral("VellomarData/User_Data/Scripts"));
    const FolderItemPtr file = dataItem(QStringLiteral("User_Data/Scripts/Roll.xml"));
    ASSERT_TRUE(stored->WriteToFile(file));
    ScriptEditor_Container *pane = openDocument(file);
    // No name is asked for here: the window came from a file and saves back to it. The context
    // changed on opening is what lands on disk.
    ASSERT_TRUE(documentOf(pane)->WriteFile());
    EXPECT_TRUE(readFileAt(file->AbsolutePath()).contains("<ContextData Type=\"String\">Menu</ContextData>"));
}

TEST_F(ScriptDocument, EditingMarksTheWindowModified)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("x"));
    EXPECT_FALSE(documentOf(pane)->Modified());
    pane->ScriptEF->setFocus();
    // Goes straight to the field's key handling, without a Qt key event.
    pane->ScriptEF->HandleKeyDown(QStringLiteral("a"));
    EXPECT_TRUE(documentOf(pane)->Modified());
    // The script takes the text once typing pauses.
    EXPECT_TRUE(scriptCatchesUp(pane));
    // An edit that restores the text marks it all the same.
    documentOf(pane)->setModified(false);
    // Character 8 is backspace and takes the "a" out again. The text is back to "x", yet the
    // window is marked, so the mark follows edits and is not a comparison with the saved text.
    pane->ScriptEF->HandleKeyDown(QString(QChar(8)));
    EXPECT_TRUE(documentOf(pane)->Modified());
}

TEST_F(ScriptDocument, KeyTypedJustBeforeASaveOrCheckIsInWhatTheyRead)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Dim a As Integer = 1"));
    pane->ScriptEF->setFocus();
    // The caret goes behind the 1, so the keys 2 and 3 turn the number into 123.
    pane->ScriptEF->setSelStart(pane->ScriptEF->TextLength());
    // Each key is followed by one turn of the event loop only: no pause.
    for (const QString &key : {QStringLiteral("2"), QStringLiteral("3")}) {
        pane->ScriptEF->HandleKeyDown(key);
        QApplication::processEvents();
    }
    EXPECT_EQ(pane->EditFieldControls1->TextSelectionInfo(), QStringLiteral("1:22"));
    prompts->textAnswers.push_back({QStringLiteral("Typed"), QStringLiteral("Okay")});
    // No pause has passed, so the save has to fetch the field's text itself instead of relying on
    // what the script object holds.
    ASSERT_TRUE(documentOf(pane)->WriteFile());
    EXPECT_TRUE(readFile(QStringLiteral("VellomarData/User_Data/Scripts/Typed.xml")).contains("Dim a As Integer = 123"));
    EXPECT_FALSE(documentOf(pane)->Modified());
    // A Check right after a key compiles the text with that key in it.
    pane->ScriptEF->HandleKeyDown(QStringLiteral("x"));
    QApplication::processEvents();
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Failed: There are Errors in the Script!"));
    EXPECT_EQ(pane->mScriptData->mScriptText(), QStringLiteral("Dim a As Integer = 123x"));
    // A check moves the text into the script object but saves nothing, so the window must stay
    // marked.
    EXPECT_TRUE(documentOf(pane)->Modified());
    pane->ScriptEF->HandleKeyDown(QString(QChar(8)));
    QApplication::processEvents();
    pane->CheckForErrors();
    EXPECT_EQ(pane->MessageST->text(), QStringLiteral("Check Passed: No Errors!"));
    // Undo still takes back the last key, and the script follows it.
    pane->ScriptEF->Undo();
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Dim a As Integer = 123x"));
    EXPECT_TRUE(scriptCatchesUp(pane));
}

TEST_F(ScriptDocument, ScriptTakesTheTypedTextOnceTypingPausesAndWhenTheWindowCloses)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Print 1"));
    // A shared pointer of the test's own: the pane is gone after the delete below, and the script
    // must still be there to read.
    const ScriptDataPtr script = pane->mScriptData;
    pane->ScriptEF->setFocus();
    pane->ScriptEF->setSelStart(pane->ScriptEF->TextLength());
    pane->ScriptEF->HandleKeyDown(QStringLiteral("2"));
    EXPECT_TRUE(scriptCatchesUp(pane));
    EXPECT_EQ(script->mScriptText(), QStringLiteral("Print 12"));
    // A key and at once the window closed without saving: the script object
    // the window edited still holds the typed text.
    pane->ScriptEF->HandleKeyDown(QStringLiteral("3"));
    // The 3 has had no pause in which to reach the script. Destroying the window must hand the
    // text over while the field still exists.
    delete documentOf(pane);
    EXPECT_EQ(script->mScriptText(), QStringLiteral("Print 123"));
}

// Typing rested in a script of megabytes: the script takes the text read a
// part per turn, keeping its former text whole until the last part (a copy
// of all of it in one turn held the window); a key typed meanwhile reaches
// it too, and a Check or a Save meanwhile reads the whole text at once.
TEST_F(ScriptDocument, ALongScriptTakesTheTypedTextAPartATurnOnceTypingPauses)
{
    // Lines of words, with characters beyond the plane and line ends of
    // every kind around the edges of the parts.
    const QString marks = QStringLiteral("\u00E9\U0001F600\r\nA\rB\t&amp;<]]>\u00FC");
    QString text;
    // More than three parts long, so that the copying cannot finish in a single turn.
    while (text.size() < 3 * ScriptTextCopy::kPart + 1000) {
        text += QStringLiteral("Dim a As String = \"a line of words\" ");
        // Each piece of text is 36 units long and this range covers the last 39 before the end of
        // a part, so a piece always ends inside it. The marks then fall close to each edge, where
        // a careless split could break a surrogate pair or a CR LF.
        if (text.size() % ScriptTextCopy::kPart > ScriptTextCopy::kPart - 40)
            text += marks;
    }
    ScriptEditor_Container *pane = openScript(text);
    const ScriptDataPtr script = pane->mScriptData;
    CodeEditField *field = pane->ScriptEF;
    field->setFocus();
    // Counted in the field's characters, not in UTF-16 units; the two differ here because of the
    // emoji.
    const int middle = field->TextLength() / 2;
    field->setSelStart(middle);
    field->HandleKeyDown(QStringLiteral("k"));
    // Waits until typing has paused and the copying has begun; until the last part is read, the
    // script must show its former text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->TextOnItsWay(); }, vl::test::kWaitMs));
    EXPECT_EQ(script->mScriptText(), text);
    // A key while the text is on its way: the parts read so far are old.
    field->HandleKeyDown(QStringLiteral("m"));
    // A key drops the copy under way, since its parts no longer match the field. It starts afresh
    // after the next pause.
    EXPECT_FALSE(pane->TextOnItsWay());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->TextOnItsWay(); }, vl::test::kWaitMs));
    int turns = 0;
    // The limit ends the loop if the copying never finishes; the comparison with the full text
    // further down would then fail.
    for (; pane->TextOnItsWay() && turns < 1000; ++turns) {
        // Checked on every turn: the script must never show a mixture of new parts and old text.
        ASSERT_EQ(script->mScriptText(), text);
        QApplication::processEvents();
    }
    EXPECT_GT(turns, 1);
    QString typed = text;
    // QString positions are UTF-16 units, so the field's caret position has to be converted first.
    // Inserting at the plain number would land too early, by one unit for each emoji before it.
    // Both keys go in together, as the caret moved behind the "k".
    typed.insert(field->TextStorage()->utf16Length(middle), QStringLiteral("km"));
    EXPECT_EQ(script->mScriptText(), typed);
    EXPECT_EQ(field->Text(), typed);
    // Whatever reads the script while the text is on its way gets all of it.
    field->HandleKeyDown(QStringLiteral("q"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->TextOnItsWay(); }, vl::test::kWaitMs));
    // Finishes in this one call, without turning the event loop; the copy under way ends with it.
    pane->ApplyEditorChanges();
    EXPECT_FALSE(pane->TextOnItsWay());
    EXPECT_EQ(script->mScriptText(), field->Text());
    // Longer by exactly the one "q".
    EXPECT_EQ(script->mScriptText().size(), typed.size() + 1);
}

TEST_F(ScriptDocument, UnreadableFileOpensUntitledAndASaveNeverOverwritesIt)
{
    // Cut off in the middle of a tag, so it cannot be read as XML.
    const QByteArray broken("<Root><Object Type=\"ScriptFileClass\"><Script");
    makeFile(QStringLiteral("VellomarData/User_Data/Scripts/Broken.xml"), broken);
    const FolderItemPtr file = dataItem(QStringLiteral("User_Data/Scripts/Broken.xml"));
    ScriptEditor_Container *pane = openDocument(file);
    BaseDocumentWindow *window = documentOf(pane);
    EXPECT_FALSE(TestConsole::Errors().isEmpty());
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Untitled"));
    // Having no file is what protects the unreadable one: the next save has nowhere to write and
    // must ask for a name.
    EXPECT_EQ(window->mFile(), nullptr);
    pane->ScriptEF->setText(QStringLiteral("Print 1"));
    prompts->textAnswers.push_back({QStringLiteral("Mended"), QStringLiteral("Okay")});
    ASSERT_TRUE(window->WriteFile());
    // Exactly one question, which shows that the save did not go quietly to the old path.
    ASSERT_EQ(prompts->textPrompts.size(), 1u);
    EXPECT_EQ(prompts->textPrompts[0].label, QStringLiteral("Please enter the name of the Script file."));
    // Byte for byte what was there before the save.
    EXPECT_EQ(readFileAt(file->AbsolutePath()), broken);
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/User_Data/Scripts/Mended.xml")));
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Mended"));
}

TEST_F(ScriptDocument, ObjectWithoutAFileIsUntitledUntilSaved)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Print 2"));
    BaseDocumentWindow *window = documentOf(pane);
    // An object carries no file name, so the title stays a placeholder until WriteFile gets a
    // name.
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Untitled"));
    // The name becomes both the file's name in the Scripts folder and the title.
    prompts->textAnswers.push_back({QStringLiteral("Greet"), QStringLiteral("Okay")});
    ASSERT_TRUE(window->WriteFile());
    EXPECT_EQ(window->Title(), QStringLiteral("Script Editor: Greet"));
    EXPECT_TRUE(exists(QStringLiteral("VellomarData/User_Data/Scripts/Greet.xml")));
    EXPECT_FALSE(window->Modified());
}

TEST_F(ScriptDocument, SaveRecordsTheWindowPlaceAndReopeningRestoresIt)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Print 3"));
    BaseDocumentWindow *window = documentOf(pane);
    window->setGeometry(60, 70, 640, 520);
    prompts->textAnswers.push_back({QStringLiteral("Placed"), QStringLiteral("Okay")});
    ASSERT_TRUE(window->WriteFile());
    // Read back from the window rather than taken from the numbers above, because the window
    // system may grant another size than the one asked for.
    const QRect saved = window->geometry();
    const QByteArray text = readFile(QStringLiteral("VellomarData/User_Data/Scripts/Placed.xml"));
    EXPECT_TRUE(text.contains("WindowInfo")) << text.toStdString();
    window->close();
    ScriptEditor_Container *again = openDocument(dataItem(QStringLiteral("User_Data/Scripts/Placed.xml")));
    // Compares the size alone; where the window ends up on the screen is not checked.
    EXPECT_EQ(documentOf(again)->geometry().size(), saved.size());
    EXPECT_EQ(again->ScriptEF->Text(), QStringLiteral("Print 3"));
}

TEST_F(ScriptDocument, ReplyTokenKeepsTheContextsAndGivesADiceRollRunner)
{
    const ScriptDataPtr original = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    original->setMScriptText(QStringLiteral("ReturnValue 1"));
    // The dialog works on a duplicate, so editing there does not reach the original object.
    const auto copy = std::dynamic_pointer_cast<ScriptDataClass>(original->Duplicate());
    Variant answered;
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(copy), QString(), 0, 0);
    auto *dialog = dynamic_cast<BaseDialogWindow *>(ScriptEditorInstall::OpenDialog(copy, token));
    ASSERT_TRUE(dialog);
    windows.append(dialog);
    auto *pane = qobject_cast<ScriptEditor_Container *>(dialog->mContainer());
    ASSERT_TRUE(pane);
    // For a reply token the part after the colon is empty, not "Untitled" as in a document window.
    EXPECT_EQ(dialog->Title(), QStringLiteral("Script Editor: "));
    // Unlike opening from a file, which turns every script into a menu script, this way in leaves
    // the context as it was.
    EXPECT_EQ(pane->mScriptData->mContextData(), ScriptDataClass::kContextDiceRoll);
    EXPECT_TRUE(dynamic_cast<ScriptClass_DiceRoll *>(pane->mScriptRunner.get()));
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("ReturnValue 1"));
}

TEST_F(ScriptDocument, EditorHasItsSettingsBeforeTheScriptArrivesInAWindowNotYetShown)
{
    // Has to be set before the pane is built, as the test checks that the field picks it up while
    // being set up.
    XMLPreferences::SetPrefBoolean(QStringLiteral("ScriptEditorShowInvisibleChar"), true, false);
    const FolderItemPtr file = writeScript(QStringLiteral("Early"), QStringLiteral("Print \"hi\""));
    auto *window = new BaseDocumentWindow;
    windows.append(window);
    auto *pane = new ScriptEditor_Container;
    window->EmbedContainer(pane);
    // Stays at -1 if Open never runs, which 0 could not tell from a run with an empty field.
    int lengthAtOpen = -1;
    // The handler already in place is kept and called from the new one. It has to run still, since
    // the settings checked below depend on the normal set-up.
    const auto open = pane->ScriptEF->Open;
    pane->ScriptEF->Open = [&lengthAtOpen, pane, open] {
        lengthAtOpen = pane->ScriptEF->TextLength();
        open();
    };
    ASSERT_FALSE(window->isVisible());
    window->Setup_FromFolderItem(file, nullptr);
    // Open ran while the field was still empty, so the settings were in place before the text came
    // in.
    EXPECT_EQ(lengthAtOpen, 0);
    EXPECT_TRUE(pane->ScriptEF->SyntaxDefinition());
    EXPECT_TRUE(pane->ScriptEF->DisplayInvisibleCharacters());
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Print \"hi\""));
    // Filling in the text during set-up must not count as an edit.
    EXPECT_FALSE(window->Modified());

    // A dialog for a reply token is set up the same way.
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextDiceRoll);
    script->setMScriptText(QStringLiteral("ReturnValue 2"));
    auto *dialog = new BaseDialogWindow;
    windows.append(dialog);
    auto *inDialog = new ScriptEditor_Container;
    dialog->EmbedContainer(inDialog);
    inDialog->Call_Setup_FromDataNotifier(nullptr, script);
    EXPECT_TRUE(inDialog->ScriptEF->SyntaxDefinition());
    EXPECT_EQ(inDialog->ScriptEF->Text(), QStringLiteral("ReturnValue 2"));
}

TEST_F(ScriptDocument, CommandKeysReachTheirCommands)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("Dim x As Integer = \"a\""));
    // The taken flag is what KeyDown returns: true when the pane handled the key, false when it
    // leaves it to others.
    struct Case {
        const char *key;
        Qt::KeyboardModifiers mods;
        bool taken;
        const char *message;
    };
    // Only plain Ctrl+T starts the check. With Shift, or without Control, the key is passed on and
    // the message stays empty; Ctrl+X is likewise left alone.
    const Case cases[] = {
        {"t", Qt::ControlModifier, true, "Check Failed: There are Errors in the Script!"},
        {"T", Qt::ControlModifier | Qt::ShiftModifier, false, ""},
        {"t", Qt::NoModifier, false, ""},
        {"x", Qt::ControlModifier, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared each time, or the failure text from the first case would still stand in the
        // later ones.
        pane->MessageST->clear();
        modifiers = c.mods;
        EXPECT_EQ(pane->KeyDown(QString::fromLatin1(c.key)), c.taken);
        EXPECT_EQ(pane->MessageST->text(), QString::fromLatin1(c.message));
    }
    modifiers = Qt::ControlModifier;
    // A term that is not in the script, so that the change made by Ctrl+E shows. The selection
    // below is the "x" in "Dim x".
    FindWindow::shared().lastSearchTerm = QStringLiteral("zz");
    pane->ScriptEF->setSelStart(4);
    pane->ScriptEF->setSelLength(1);
    EXPECT_TRUE(pane->KeyDown(QStringLiteral("e")));
    EXPECT_EQ(FindWindow::shared().lastSearchTerm, QStringLiteral("x"));
    // Replace and Replace & Find Next (Shift+= may arrive as "+").
    for (const char *key : {"=", "+"}) {
        // The "+" is sent with Shift held, the way a keyboard types it on the "=" key.
        modifiers = Qt::ControlModifier | (key[0] == '+' ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(pane->KeyDown(QString::fromLatin1(key)));
    }
}

TEST_F(ScriptDocument, CommandKeysAreReadWithTheModifiersTheyWereTypedWith)
{
    // A busy program reads a key after the keyboard has moved on: Control
    // let go after Ctrl+T, or held again for the next key after a plain T.
    ScriptEditor_Container *pane = openScript(QStringLiteral("Dim x As Integer = \"a\""));
    struct Case {
        const char *name;
        QWidget *target;
        Qt::KeyboardModifiers typed;
        Qt::KeyboardModifiers heldNow;
        const char *message;
    };
    // The plain T goes to the pane, because in the field it would simply be typed into the script.
    const Case cases[] = {
        {"Ctrl+T in the field, Control let go", pane->ScriptEF, Qt::ControlModifier, Qt::NoModifier,
         "Check Failed: There are Errors in the Script!"},
        {"T on the pane, Control held now", pane, Qt::NoModifier, Qt::ControlModifier, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->MessageST->clear();
        // Sets what the keyboard holds now, deliberately the opposite of what the event says. The
        // event's own modifiers must win in both cases.
        modifiers = c.heldNow;
        // With Control held, a T arrives as control character 20, T being the twentieth letter.
        const QString text = c.typed ? QString(QChar(20)) : QStringLiteral("t");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_T, c.typed, text);
        // Delivered before the call returns, so the message can be read at once.
        QApplication::sendEvent(c.target, &press);
        EXPECT_EQ(pane->MessageST->text(), QString::fromLatin1(c.message));
    }
    // Neither key may leave a character in the script, control character 20 included.
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("Dim x As Integer = \"a\""));
}

TEST_F(ScriptDocument, UndoFollowsTheEditorWhateverTheWindowsStackHolds)
{
    ScriptEditor_Container *pane = openScript(QString());
    BaseDocumentWindow *window = documentOf(pane);
    window->activateWindow();
    // Item states are worked out on a refresh, so it has to be repeated after the key before the
    // item can be seen enabled.
    MenuDispatch::Refresh(window);
    EXPECT_FALSE(MenuBarItems::EditUndo()->isEnabled());
    pane->ScriptEF->HandleKeyDown(QStringLiteral("z"));
    MenuDispatch::Refresh(window);
    EXPECT_TRUE(MenuBarItems::EditUndo()->isEnabled());
    // Undo and redo are sent to the pane, which works on the field's own history: "z" goes and
    // comes back.
    EXPECT_TRUE(pane->MenuAction(QStringLiteral("EditUndo")));
    EXPECT_EQ(pane->ScriptEF->Text(), QString());
    EXPECT_TRUE(pane->MenuAction(QStringLiteral("EditRedo")));
    EXPECT_EQ(pane->ScriptEF->Text(), QStringLiteral("z"));
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSave"))->text(), QStringLiteral("&Save Script"));
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSaveAs"))->text(), QStringLiteral("Save Script &As..."));
    // Other windows get the plain texts back.
    delete window;
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSave"))->text(), QStringLiteral("&Save"));
    EXPECT_EQ(Menu1::instance()->Item(QStringLiteral("FileSaveAs"))->text(), QStringLiteral("Save &As..."));
}

TEST_F(ScriptDocument, MenuBarFindItemsReachThePane)
{
    ScriptEditor_Container *pane = openScript(QStringLiteral("one two one"));
    BaseDocumentWindow *window = documentOf(pane);
    pane->ScriptEF->setFocus();
    // Goes through the menu's dispatch for the window instead of calling the pane, so it also
    // checks that the item finds its way there.
    EXPECT_TRUE(MenuDispatch::Run(QStringLiteral("FindFind"), window));
    ASSERT_TRUE(FindWindow::CurrentFindWindow());
    EXPECT_TRUE(FindWindow::CurrentFindWindow()->isVisible());
    FindWindow::useTextForFind(QStringLiteral("one"));
    // One character into the first "one", so that match is already behind the caret. The next one
    // starts at 8, after "one two ".
    pane->ScriptEF->setSelStart(1);
    EXPECT_TRUE(pane->MenuAction(QStringLiteral("FindFindNext")));
    EXPECT_EQ(pane->ScriptEF->SelStart(), 8);
}

TEST_F(ScriptDocument, PaneWithoutAScriptReportsAndStaysUsable)
{
    auto *window = new BaseDocumentWindow;
    windows.append(window);
    auto *pane = new ScriptEditor_Container;
    window->EmbedContainer(pane);
    // With neither a file nor an object there is nothing to edit, so the pane ends up without a
    // script and without a runner.
    window->Setup_FromFolderItem(nullptr, nullptr);
    EXPECT_EQ(window->mFile(), nullptr);
    pane->ScriptEF->setText(QStringLiteral("typed"));
    // Typing is still possible, but with no script behind the field the text does not mark the
    // window.
    EXPECT_FALSE(window->Modified());
    pane->RunScript();
    pane->CheckForErrors();
    pane->FlattenScript();
    // The whole list is compared in order, so an extra, missing or repeated message fails the test
    // too. Each command reports its own missing part and returns.
    EXPECT_EQ(TestConsole::Errors(),
              QStringList({"BaseDocumentWindow.Setup_FromFolderItem: the FolderItem was nil and The BaseXMLObj was nil!  "
                           "BOTH cannot be nil! File will not be opened.",
                           "ScriptEditor_Container.mFile_Get: mScriptData was Nil!",
                           "ScriptEditor_Container.RunScript: mScriptRunner is nil!",
                           "ScriptEditor_Container.CheckForErrors: mScriptRunner is nil!",
                           "ScriptEditor_Container.Flatten: mScriptData = Nil"}));
}

} // namespace
