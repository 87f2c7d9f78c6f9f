// The zazizi rudidedu dialog: group placement, growing fields, the answers
// after OK and Cancel, and the buttons a script may hide.
#include "model/variantlistclass.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/expandingstatictext.h"
#include "ui/controls/selectcolorbutton.h"
#include "ui/windows/windowstestsupport.h"
#include "ui/windows/zazizirudideduw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ZaziziDialog : public WindowsTest::QueueFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run as well: it empties the message queue, on which the test of
        // the nil description relies.
        QueueFixture::SetUp();
        description = std::make_shared<ZaziziRudideduClass>(Variant());
        description->setMMessage("Name your hero");
        description->SetValue("ButtonOk_Name", Variant("Roll"));
        description->SetValue("ButtonCancel_Name", Variant("Never mind"));
        description->SetValue("ButtonOk_Show", Variant(true));
        description->SetValue("ButtonCancel_Show", Variant(true));
    }
    // Puts a control into the description and hands it back. It has to be called before Build,
    // which creates the widgets. The returned object is the one the dialog works on, so a test
    // finds the widget in mControl after Build and the answer in mValue after OK.
    template<class T>
    std::shared_ptr<T> add(const QString &name, const QString &prompt, const Variant &value)
    {
        auto control = std::make_shared<T>(Variant());
        control->SetValue("prompt", Variant(prompt));
        control->setMValue(value);
        description->mControls()->setValue(name, Variant(control));
        return control;
    }
    // The name is always "Race", so this suits one menu per description. The value need not be
    // among the options, which some tests make use of.
    std::shared_ptr<ZaziziRudideduMenu> addMenu(const QString &value, const QStringList &options)
    {
        auto menu = add<ZaziziRudideduMenu>("Race", "Race:", Variant(value));
        auto list = std::make_shared<VariantListClass>();
        list->AppendArray(options);
        menu->SetValue("options", Variant(list));
        return menu;
    }
    // The height of the message depends on the font, so the tests measure positions from its
    // bottom edge instead of from the top of the dialog.
    int messageBottom(ZaziziRudideduW &w) { return w.MessageST->y() + w.MessageST->height(); }

    std::shared_ptr<ZaziziRudideduClass> description;
};

} // namespace

TEST_F(ZaziziDialog, GroupsStackWithTheirHeights)
{
    auto field = add<ZaziziRudideduEditField>("Name", "Name:", Variant("Bob"));
    auto box = add<ZaziziRudideduCheckBox>("Brave", "Brave", Variant(true));
    auto menu = addMenu("orc", {"Elf", "Orc", "Dwarf"});
    auto colour = add<ZaziziRudideduColor>("Ink", "Ink colour:", Variant(Color(200, 30, 30)));
    ZaziziRudideduW dialog;
    dialog.Build(description);
    const int top = messageBottom(dialog);
    // Groups follow one another without gaps: edit field 48, check box 24, menu 46, colour 44.
    // Where a prompt stands above the control, the control begins 22 below the top of its group; a
    // check box carries its own caption and begins at the top. The groups end 162 below the
    // message, and 50 more hold the buttons.
    EXPECT_EQ(field->mControl->y(), top + 22);
    EXPECT_EQ(box->mControl->y(), top + 48);
    EXPECT_EQ(menu->mControl->y(), top + 48 + 24 + 22);
    EXPECT_EQ(colour->mControl->y(), top + 48 + 24 + 46 + 22);
    const int end = top + 48 + 24 + 46 + 44;
    EXPECT_EQ(dialog.height(), end + 50);
    EXPECT_EQ(dialog.OkayB->y(), end + 10);
    EXPECT_EQ(field->mControl->geometry(), QRect(20, top + 22, 310, 22));
    EXPECT_EQ(box->mControl->width(), 310);
    EXPECT_EQ(menu->mControl->width(), 310);
    EXPECT_EQ(colour->mControl->size(), QSize(22, 18));
    // The value "orc" found its option regardless of case, and the menu shows the option's own
    // spelling.
    EXPECT_EQ(static_cast<QComboBox *>(menu->mControl.data())->currentText(), "Orc");
    EXPECT_EQ(dialog.OkayB->text(), "Roll");
    EXPECT_EQ(dialog.CancelB->text(), "Never mind");
    dialog.show();
    // Saving a picture does not create folders, so the path is made first. The picture is there to
    // be looked at; its result is not checked.
    QDir().mkpath(VL_SCREENS_DIR);
    dialog.grab().save(QStringLiteral(VL_SCREENS_DIR "/zazizi_dialog.png"));
}

TEST_F(ZaziziDialog, OneEditFieldUnderAThirtyFivePixelMessageGivesHeight133)
{
    add<ZaziziRudideduEditField>("Name", "Name:", Variant(""));
    ZaziziRudideduW dialog;
    dialog.Build(description);
    // Moves the measured positions to a message that ends at 35. One edit group then gives 35 + 48
    // + 50 = 133 for the height and 35 + 48 + 10 = 93 for the button.
    const int shift = 35 - messageBottom(dialog); // as if the message ended at 35
    EXPECT_EQ(dialog.height() + shift, 133);
    EXPECT_EQ(dialog.OkayB->y() + shift, 93);
}

TEST_F(ZaziziDialog, NoControlsKeepsTheDesignedHeight)
{
    ZaziziRudideduW dialog;
    dialog.Build(description);
    EXPECT_EQ(dialog.height(), 100);
    dialog.OkayB->click();
    // The recorded answer is "Ok" although the button reads "Roll", so callers can test it
    // whatever caption a script chose.
    EXPECT_EQ(dialog.ButtonPressed(), "Ok");
}

TEST_F(ZaziziDialog, GrowingFieldMovesTheGroupsBelow)
{
    auto field = add<ZaziziRudideduEditField>("Name", "Name:", Variant("one"));
    auto box = add<ZaziziRudideduCheckBox>("Brave", "Brave", Variant());
    ZaziziRudideduW dialog;
    dialog.Build(description);
    dialog.show();
    const int boxTop = box->mControl->y();
    const int height = dialog.height();
    auto *edit = static_cast<ExpandingEditField *>(field->mControl.data());
    edit->moveCursor(QTextCursor::End);
    // Shift is essential: plain Return presses OK, while Shift+Return adds a line. One line is 15
    // high, so everything below the field, and the dialog's bottom edge with it, moves by 15.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(box->mControl->y(), boxTop + 15);
    EXPECT_EQ(dialog.height(), height + 15);
    EXPECT_EQ(dialog.height() - dialog.OkayB->y(), 40);
}

TEST_F(ZaziziDialog, LongInitialValueKeepsTheColumnInOrder)
{
    add<ZaziziRudideduEditField>("First", "First:", Variant("a"));
    auto tall = add<ZaziziRudideduEditField>("Notes", "Notes:", Variant("1\n2\n3"));
    auto after = add<ZaziziRudideduCheckBox>("After", "After", Variant(false));
    ZaziziRudideduW dialog;
    dialog.Build(description);
    const int top = messageBottom(dialog);
    EXPECT_EQ(tall->mControl->y(), top + 48 + 22);
    // Three lines are two more than the field has room for, which adds 2 * 15 = 30. The growth
    // already happens during Build, so the check box placed next has to allow for it: 48 + 48 + 30
    // below the message.
    EXPECT_EQ(tall->mControl->height(), 22 + 30);
    EXPECT_EQ(after->mControl->y(), top + 48 + 48 + 30);
    EXPECT_EQ(dialog.height() - dialog.OkayB->y(), 40);
    EXPECT_EQ(dialog.OkayB->y(), after->mControl->y() + 24 + 10);
}

TEST_F(ZaziziDialog, ReturnIsOkAndReadsEveryControlBack)
{
    auto field = add<ZaziziRudideduEditField>("Name", "Name:", Variant(qint32(42)));
    auto box = add<ZaziziRudideduCheckBox>("Brave", "Brave", Variant());
    auto menu = addMenu("nothing", {"Elf", "Orc"});
    ZaziziRudideduW dialog;
    dialog.Build(description);
    // No option equals "nothing", so none is selected. On OK the menu then answers an empty text
    // and not the value it was given.
    EXPECT_EQ(static_cast<QComboBox *>(menu->mControl.data())->currentIndex(), -1);
    QTest::keyClick(field->mControl, Qt::Key_Return);
    EXPECT_EQ(dialog.ButtonPressed(), "Ok");
    // OK replaces the value with what the control holds, and its type with it: the integer 42
    // comes back as the string "42", and the nil of the check box becomes a boolean false.
    EXPECT_EQ(field->mValue().type(), Variant::TypeString);
    EXPECT_EQ(field->mValue().toString(), "42");
    EXPECT_EQ(box->mValue().type(), Variant::TypeBoolean);
    EXPECT_FALSE(box->mValue().toBoolean());
    EXPECT_EQ(menu->mValue().toString(), "");
}

TEST_F(ZaziziDialog, LaterEqualOptionIsChosen)
{
    auto menu = addMenu("ORC", {"Orc", "Elf", "orc"});
    ZaziziRudideduW dialog;
    dialog.Build(description);
    // Both "Orc" and "orc" match when case is ignored. The last match wins, so the index is 2 and
    // not 0.
    EXPECT_EQ(static_cast<QComboBox *>(menu->mControl.data())->currentIndex(), 2);
}

TEST_F(ZaziziDialog, ShowRunsModallyAndRecordsCancel)
{
    auto field = add<ZaziziRudideduEditField>("Name", "Name:", Variant(qint32(42)));
    // Show blocks until the dialog is closed, so the click has to be queued beforehand and runs
    // inside the dialog's own event loop. Show creates the dialog itself, which is why it is
    // looked up among the top-level windows.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<ZaziziRudideduW *>(w); d && d->isVisible()) {
                // Changes the text before cancelling, so the test can tell that Cancel leaves the
                // description alone: the value is still the integer 42, not an edited string.
                QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : d, "x");
                d->CancelB->click();
            }
    });
    description->Show();
    EXPECT_EQ(description->mButtonPressed(), "Cancel");
    EXPECT_EQ(field->mValue().type(), Variant::TypeInteger);
    EXPECT_EQ(field->mValue().toInteger(), 42);
}

TEST_F(ZaziziDialog, HiddenButtonsStillLeaveCancelAndEscapeCancels)
{
    description->SetValue("ButtonOk_Show", Variant(false));
    description->SetValue("ButtonCancel_Show", Variant(false));
    ZaziziRudideduW dialog;
    dialog.Build(description);
    dialog.show();
    EXPECT_FALSE(dialog.OkayB->isVisible());
    // Hiding both buttons would leave no button to close the dialog with, so Cancel stays in spite
    // of the script's setting.
    EXPECT_TRUE(dialog.CancelB->isVisible());

    auto bare = std::make_shared<ZaziziRudideduClass>(Variant()); // no button keys at all
    ZaziziRudideduW second;
    second.Build(bare);
    second.show();
    EXPECT_TRUE(second.CancelB->isVisible());
    EXPECT_EQ(second.CancelB->text(), "Cancel");
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_EQ(second.ButtonPressed(), "Cancel");
    EXPECT_FALSE(second.isVisible());
}

TEST_F(ZaziziDialog, NilDescriptionIsReported)
{
    ZaziziRudideduW dialog;
    dialog.Show(nullptr);
    // A missing description gives a queued report and no dialog. The assertion guards first()
    // against an empty queue.
    ASSERT_FALSE(queue().isEmpty());
    EXPECT_TRUE(queue().first().endsWith("ZaziziRudideduW.Show: zaziziRudidedu = Nil"));
    EXPECT_FALSE(dialog.isVisible());
}
