// The generic dialog window: the strip below the pane, OK, Apply and Cancel
// delivering (or not) the edited object to the requester.
#include "ui/controls/controlroutes.h"
#include "ui/controls/ok_cancel_container.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/testpane.h"
#include "ui/windows/windowslayer.h"
#include "ui/windows/windowstestsupport.h"
#include "ui/windows/windowstuffmodule.h"

#include <QPushButton>
#include <QTest>

namespace {

// Drives a BaseDialogWindow around a TestPane by clicking the strip's buttons and checks what
// reaches the requester. The token is built with a reference to the requester, and whatever is
// delivered arrives in DataAvailable, which appends the token's myData to answers; the size of
// answers therefore counts deliveries, in order. SetUp embeds the pane before SetupWindow hands
// over token and object, and shows the dialog last, so a test starts with a visible dialog that is
// already set up.
class DialogRequester : public ModifiedDotWindowClass
{
public:
    std::vector<Variant> answers;

protected:
    void DataAvailable(const std::shared_ptr<vl_DataNotifier> &token) override { answers.push_back(token->myData); }
};

class DialogWindow : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        ControlRoutes::Install();
        WindowsLayer::Install();
        pane = new TestPane(QSize(400, 300));
        dialog = new BaseDialogWindow;
        dialog->EmbedContainer(pane);
        token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&requester), Variant(pane->object),
                                                  QStringLiteral("EditObj"), 0, 0);
        token->mOriginObjectRef = Variant(pane->object);
        dialog->SetupWindow(token, pane->object);
        dialog->show();
    }
    void TearDown() override
    {
        // The embedded pane gets no delete of its own. The requester and the token are fixture
        // members, so they outlive the dialog.
        delete dialog;
        QueueFixture::TearDown();
    }
    void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    OK_Cancel_Container *strip() { return dialog->mOkayCancelContainer; }

    DialogRequester requester;
    TestPane *pane = nullptr;
    BaseDialogWindow *dialog = nullptr;
    DataNotifierPtr token;
};

} // namespace

TEST_F(DialogWindow, StripSitsBelowThePane)
{
    // The strip adds to the pane's height instead of taking from it: 300 + 52 = 352. OK starts 100
    // from the right edge (400 - 100 = 300) and Cancel another 92 to the left (208).
    EXPECT_EQ(dialog->size(), QSize(400, 352));
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 400, 300));
    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(strip()->geometry(), QRect(0, 300, 400, 52));
    EXPECT_EQ(strip()->OkB->geometry().left(), 300);
    EXPECT_EQ(strip()->CancelB->geometry().left(), 208);
    EXPECT_EQ(strip()->OkB->geometry().top(), 12);
    EXPECT_EQ(pane->ran, QStringList({"SetupToken"}));
    EXPECT_EQ(pane->setupToken, token);

    dialog->resize(500, 400); // both keep to the bottom and right edges
    EXPECT_EQ(strip()->geometry(), QRect(0, 348, 500, 52));
    EXPECT_EQ(strip()->OkB->geometry().left(), 400);
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 500, 348));
}

TEST_F(DialogWindow, ApplyTwiceDeliversTwiceAndCancelAfterDeliversNothingMore)
{
    strip()->ApplyB->show();
    press(strip()->ApplyB);
    pane->object->SetValue("Name", Variant("Hobgoblin"));
    press(strip()->ApplyB);
    ASSERT_EQ(requester.answers.size(), 2u);
    // The second answer must carry the name set between the two clicks, not the one from the first
    // Apply.
    EXPECT_EQ(requester.answers[1].as<BaseXMLObj>()->Value("Name").toString(), "Hobgoblin");
    EXPECT_TRUE(dialog->isVisible());

    press(strip()->CancelB);
    EXPECT_EQ(requester.answers.size(), 2u);
    EXPECT_FALSE(dialog->isVisible());
    // Only the dialog lets go of the notifier; the fixture's token still holds it.
    EXPECT_EQ(dialog->mDataNotifier, nullptr);
}

TEST_F(DialogWindow, OkDeliversOnceAndCloses)
{
    press(strip()->OkB);
    ASSERT_EQ(requester.answers.size(), 1u);
    // Compares pointers: the requester gets the pane's own object, not an equal copy.
    EXPECT_EQ(requester.answers[0].as<BaseXMLObj>(), pane->object);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DialogWindow, PaneWithoutObjectDeliversNothingToTheRequester)
{
    pane->givesObject = false;
    press(strip()->OkB);
    EXPECT_TRUE(requester.answers.empty());
    // OK closes the dialog even when there was nothing to deliver.
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DialogWindow, TheDialogOfAnObjectIsFoundAgain)
{
    EXPECT_EQ(WindowStuffModule::IsEditingData(Variant(pane->object)), dialog);
    // The hook answers with the EditingWindow base, so the dialog pointer is converted before the
    // comparison.
    EXPECT_EQ(EditingHooks::IsEditingData(Variant(pane->object)), static_cast<EditingWindow *>(dialog));
    // An equal object is another object.
    auto twin = std::make_shared<DictionaryClass>(Variant());
    twin->Copy_BaseXMLObj(*pane->object);
    EXPECT_EQ(WindowStuffModule::IsEditingData(Variant(twin)), nullptr);
}
