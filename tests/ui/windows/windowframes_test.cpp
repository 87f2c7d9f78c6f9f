// What the user can do with a window's frame: the prompts and dialogs that
// the program sizes cannot be resized or zoomed, and the document windows
// that can be resized have no zoom box.
#include "model/variantlistclass.h"
#include "ui/windows/basedialogwindow.h"
#include "ui/windows/basedocumentwindow.h"
#include "ui/windows/htmlviewerw.h"
#include "ui/windows/multiprompter.h"
#include "ui/windows/textpromptw.h"
#include "ui/windows/windowstestsupport.h"
#include "ui/windows/zazizirudideduw.h"

#include <QTest>

namespace {

class WindowFrames : public WindowsTest::QueueFixture
{
};

TEST_F(WindowFrames, ProgramSizedWindowsCannotBeResizedOrZoomed)
{
    struct Case {
        const char *name;
        // A function and not a ready window: each window is built in its own turn of the loop and
        // destroyed before the next, so no two cases are on screen together.
        std::function<std::unique_ptr<QWidget>()> open;
        bool userCanResize;
    };
    const std::vector<Case> cases = {
        {"text prompt at the caller's size",
         [] {
             auto prompt = std::make_unique<TextPromptW>();
             // The empty notifier means nobody waits for the answer; only the frame matters here.
             prompt->Show(DataNotifierPtr(), QStringLiteral("Orc"), QStringLiteral("Name?"), 400, 110);
             return prompt;
         },
         false},
        {"multi-value prompt grown by a long message and three-line value",
         [] {
             auto prompter = std::make_unique<MultiPrompter>();
             using Values = QList<Variant>;
             // Names and values pair up by position, so "Note" gets the three-line text. Together
             // with the long message it makes the prompter grow, and its size has to be locked
             // after that growth.
             prompter->Show(std::make_shared<VariantListClass>(Values{"Name", "Note"}),
                            std::make_shared<VariantListClass>(Values{"Orc", "line 1\nline 2\nline 3"}), DataNotifierPtr(),
                            QString(20, QLatin1Char('W')).append(QStringLiteral(" is a very long question")));
             return prompter;
         },
         false},
        {"zazizi dialog grown by its controls",
         [] {
             auto description = std::make_shared<ZaziziRudideduClass>(Variant());
             description->setMMessage(QStringLiteral("Name your hero"));
             auto field = std::make_shared<ZaziziRudideduEditField>(Variant());
             field->SetValue(QStringLiteral("prompt"), Variant(QStringLiteral("Name:")));
             field->setMValue(Variant(QStringLiteral("Bob")));
             description->mControls()->setValue(QStringLiteral("Name"), Variant(field));
             auto dialog = std::make_unique<ZaziziRudideduW>();
             // Build lays the dialog out without running it modally, so the test can go on to
             // inspect it.
             dialog->Build(description);
             return dialog;
         },
         false},
        {"document window", [] { return std::make_unique<BaseDocumentWindow>(); }, true},
        {"dialog window", [] { return std::make_unique<BaseDialogWindow>(); }, true},
        {"HTML page window", [] { return std::make_unique<HtmlViewerW>(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Checked for every case, the resizable windows included: being resizable does not bring a
        // zoom box.
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Qt has no flag for a fixed size; a window is fixed when its minimum and maximum are
        // equal. An untouched widget has a maximum far above its minimum.
        const bool fixed = window->minimumSize() == window->maximumSize();
        EXPECT_EQ(fixed, !c.userCanResize);
        // Equal limits alone could still pin the window to a wrong size, so the size on show has
        // to be that same one.
        if (fixed)
            EXPECT_EQ(window->size(), window->minimumSize()) << "the program's own size is the fixed one";
    }
}

} // namespace
