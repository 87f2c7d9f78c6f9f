// Drawing and editing data objects through the hooks the window layer fills.
#include "consolecheck.h"

#include "model/dictionaryclass.h"
#include "model/editinghooks.h"
#include "model/vl_datanotifier.h"

#include "platform/folderitem.h"

#include <gtest/gtest.h>

namespace {

class FakeDialog : public EditingDialogWindow
{
public:
    // Counts how often the window is brought forward. Opening is counted separately by the record,
    // so the tests can tell the two apart.
    void ShowWindow() override { ++shown; }
    int shown = 0;
};

class FakeDocument : public EditingDocumentWindow
{
public:
    void ShowWindow() override { ++shown; }
    int shown = 0;
};

// A data object whose editing hooks open (fake) windows.
class EditableRecord : public DictionaryClass
{
public:
    // The hooks below return the record's own fake windows, so the pointers are good only while
    // the record lives, and two openings return the same address. The counters, not the addresses,
    // show whether a window was opened again.
    EditableRecord() : DictionaryClass(Variant()) {}
    int dialogsOpened = 0;
    int documentsOpened = 0;
    FakeDialog dialog;
    FakeDocument document;

protected:
    EditingDialogWindow *EditInDialogWindow(const DataNotifierPtr &) override
    {
        ++dialogsOpened;
        return &dialog;
    }
    EditingDocumentWindow *EditInDocumentWindow(const FolderItemPtr &) override
    {
        ++documentsOpened;
        return &document;
    }
};

class DataObjectEditing : public ::testing::Test
{
protected:
    // The hook is shared by the whole process, and the tests install lambdas that refer to their
    // local variables. It must be gone before those tests' successors run.
    void TearDown() override { EditingHooks::SetIsEditingData(nullptr); }
};

} // namespace

TEST_F(DataObjectEditing, UnfilledHooksGiveNeutralAnswers)
{
    ConsoleCheck console;
    DictionaryClass plain{Variant()};
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), QStringLiteral("EditCell"), 0, 0);
    // With no hooks filled, pictures are null, the mouse action is not handled and no window is
    // returned. None of this counts as an error, so the console stays empty.
    EXPECT_TRUE(plain.Call_PaintMe(1, 100, 20).isNull());
    EXPECT_TRUE(plain.Call_PreviewMe().isNull());
    EXPECT_FALSE(plain.Call_MouseActionXY(1, 2, 3, 4));
    EXPECT_EQ(plain.Call_EditInDialogWindow(token), nullptr);
    EXPECT_EQ(plain.Call_EditInDocumentWindow(nullptr), nullptr);
    plain.Call_EditObjCopy(token);
    plain.Call_DataAvailable(token);
    EXPECT_TRUE(console.empty());
}

TEST_F(DataObjectEditing, SecondRequestBringsTheOpenDialogForward)
{
    auto record = std::make_shared<EditableRecord>();
    auto token = std::make_shared<vl_DataNotifier>(Variant(), Variant(), QStringLiteral("EditCell"), 0, 0);
    // The object being edited is the token's origin. The check on askedAbout below shows that this
    // is what the hook is asked about.
    token->mOriginObjectRef = Variant(record);
    EditingWindow *open = nullptr;
    Variant askedAbout;
    // Captures by reference, so assigning to open between calls changes the answer: null stands
    // for not being edited, otherwise it is the window already open.
    EditingHooks::SetIsEditingData([&](const Variant &value) {
        askedAbout = value;
        return open;
    });
    EXPECT_EQ(record->Call_EditInDialogWindow(token), &record->dialog);
    EXPECT_EQ(record->dialogsOpened, 1);
    EXPECT_EQ(askedAbout.toObject(), record);
    open = &record->dialog;
    // The same dialog comes back, but through ShowWindow(): the opened count stays at 1 and the
    // shown count rises to 1.
    EXPECT_EQ(record->Call_EditInDialogWindow(token), &record->dialog);
    EXPECT_EQ(record->dialogsOpened, 1);
    EXPECT_EQ(record->dialog.shown, 1);
    // An object open in another kind of window: that window comes forward, no dialog.
    open = &record->document;
    EXPECT_EQ(record->Call_EditInDialogWindow(token), nullptr);
    EXPECT_EQ(record->document.shown, 1);
    EXPECT_EQ(record->dialogsOpened, 1);
}

TEST_F(DataObjectEditing, DocumentWindowIsFoundByItsFile)
{
    auto record = std::make_shared<EditableRecord>();
    const auto file = FolderItem::fromPath(QStringLiteral("/tmp/loot.xml"));
    EditingWindow *open = nullptr;
    EditingHooks::SetIsEditingData([&](const Variant &value) {
        // Gives the open window for this file and null for any other value, so finding it depends
        // on the file being passed on to the hook.
        return value.as<FolderItem>() == file ? open : nullptr;
    });
    EXPECT_EQ(record->Call_EditInDocumentWindow(file), &record->document);
    open = &record->document;
    EXPECT_EQ(record->Call_EditInDocumentWindow(file), &record->document);
    EXPECT_EQ(record->documentsOpened, 1);
    EXPECT_EQ(record->document.shown, 1);
    // Without a file there is nothing to match, even though open is set. A new window is opened,
    // taking the count from 1 to 2.
    EXPECT_EQ(record->Call_EditInDocumentWindow(nullptr), &record->document);
    EXPECT_EQ(record->documentsOpened, 2);
}

// Does not use the fixture above, so it has to remove the router itself.
TEST(DataNotifier, ReturnsThroughTheInstalledRouter)
{
    auto token = std::make_shared<vl_DataNotifier>(Variant("NewLoot"), Variant(), QStringLiteral("Add Loot"), 2, 3);
    EXPECT_EQ(token->LB_Row, 2);
    EXPECT_TRUE(token->mOriginObjectRef.isNil());
    token->Return_To_Sender(nullptr); // no router: goes nowhere
    DataNotifierPtr routed;
    vl_DataNotifier::SetRouter([&](const DataNotifierPtr &t, QObject *) { routed = t; });
    token->Return_To_Sender(nullptr);
    // The router captures the local variable routed, so it must not stay installed beyond this
    // test.
    vl_DataNotifier::SetRouter(nullptr);
    EXPECT_EQ(routed, token);
}
