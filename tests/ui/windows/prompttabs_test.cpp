// Tab in the prompts: Tab or Shift-Tab into a field selects its text, so
// that what the user types next replaces it; "3", Tab, "2", Return answers
// 3 and 2.
#include "ui/controls/controlroutes.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/windowstestsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Keeps the order of the strings, so the labels and the starting values given to Show pair up by
// position.
VariantListPtr texts(const QStringList &items)
{
    auto l = std::make_shared<VariantListClass>();
    for (const QString &item : items)
        l->Append(Variant(item));
    return l;
}

class AnswerRequester : public ModifiedDotWindowClass
{
public:
    QStringList answers;

protected:
    // A reply that holds no list adds nothing. Replies are appended rather than replaced, so
    // comparing the whole of answers would also show a second reply.
    void DataAvailable(const std::shared_ptr<vl_DataNotifier> &token) override
    {
        if (const VariantListPtr list = token->myData.as<VariantListClass>())
            for (const Variant &v : list->ListData)
                answers << v.toString();
    }
};

class PromptTabs : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        QueueFixture::SetUp();
        ControlRoutes::Install();
        prompter = new MultiPrompter;
        // TearDown deletes the prompter, so closing it on Return must not delete it first.
        prompter->setAttribute(Qt::WA_DeleteOnClose, false);
        token = std::make_shared<vl_DataNotifier>(ControlRef::variantOf(&requester), Variant(), "Size", 0, 0);
        prompter->Show(texts({"Number of Rows", "Number of Columns"}), texts({"5", "5"}), token,
                       "Enter the Size of the Table");
        QApplication::setActiveWindow(prompter);
        // With no active window there is no focus widget for type() to send keys to. A failed
        // ASSERT here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(prompter));
        ASSERT_EQ(prompter->Fields().size(), 2);
    }
    void TearDown() override
    {
        delete prompter;
        QueueFixture::TearDown();
    }
    // The cast is unchecked; SetUp has made sure that fields 0 and 1 exist.
    ExpandingEditField *field(int i) const { return static_cast<ExpandingEditField *>(prompter->Fields().at(i)); }
    // Keys go where the focus is, as the user's keys do.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // Outlives the prompter, which TearDown deletes before the members go.
    AnswerRequester requester;
    MultiPrompter *prompter = nullptr;
    DataNotifierPtr token;
};

} // namespace

TEST_F(PromptTabs, TypedValuesReplaceTheFieldsTheUserTabsInto)
{
    ASSERT_TRUE(field(0)->hasFocus());
    type(QStringLiteral("3"));
    type(Qt::Key_Tab);
    ASSERT_TRUE(field(1)->hasFocus());
    // With the old "5" selected, typing "2" gives "2" and not "52" or "25".
    EXPECT_EQ(field(1)->textCursor().selectedText(), QStringLiteral("5"));
    type(QStringLiteral("2"));
    type(Qt::Key_Return);
    QTest::qWait(5); // the answer comes back from the event loop
    EXPECT_EQ(requester.answers, (QStringList{"3", "2"}));
}

TEST_F(PromptTabs, ShiftTabBackIntoAFieldSelectsItsText)
{
    type(Qt::Key_Tab);
    type(QStringLiteral("12"));
    // Qt reports Shift-Tab as Key_Backtab, not as Key_Tab with Shift.
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(field(0)->hasFocus());
    EXPECT_EQ(field(0)->textCursor().selectedText(), QStringLiteral("5"));
    type(QStringLiteral("4"));
    // Moving on leaves "4" behind and selects the "12" typed earlier; Return right after it must
    // answer with that text unchanged.
    type(Qt::Key_Tab);
    EXPECT_EQ(field(1)->textCursor().selectedText(), QStringLiteral("12"));
    type(Qt::Key_Return);
    QTest::qWait(5);
    EXPECT_EQ(requester.answers, (QStringList{"4", "12"}));
}
