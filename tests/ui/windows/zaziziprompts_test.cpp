// A script's prompt descriptions as objects: what they hand the dialog and
// what they answer after OK and after Cancel.
#include "model/variantlistclass.h"
#include "platform/text.h"
#include "ui/windows/windowstestsupport.h"
#include "ui/windows/zazizirudidedu.h"

#include <QCheckBox>

namespace {

// Records what the descriptions ask for and answers as a user would.
class FakeHost : public ZaziziRudideduHost
{
public:
    // Each Add method logs one string of the form kind:prompt=value and returns a new widget, so a
    // test can compare the whole log at once, order included.
    QWidget *AddEditFieldControl(const QString &prompt, const QString &text) override
    {
        added << "field:" + prompt + "=" + text;
        return make();
    }
    QWidget *AddCheckBoxControl(const QString &prompt, bool state) override
    {
        added << "box:" + prompt + "=" + (state ? "on" : "off");
        return make();
    }
    QWidget *AddMenuControl(const QString &prompt, const VariantListPtr &options, const QString &text) override
    {
        // A null option list logs -1, which keeps it apart from an empty list, logged as 0.
        added << "menu:" + prompt + "=" + text + "/" + QString::number(options ? options->Count() : -1);
        return make();
    }
    QWidget *AddColorControl(const QString &prompt, Color colour) override
    {
        // Red alone is logged: Color(10, 20, 30) would give 10, and a change in green or blue
        // would not show.
        added << "colour:" + prompt + "=" + QString::number(colour.red());
        return make();
    }
    // The four answers ignore the widget they are asked about, so two controls of one kind would
    // get the same answer.
    QString EditFieldText(QWidget *) const override { return fieldText; }
    bool CheckBoxState(QWidget *) const override { return boxState; }
    QString MenuChoice(QWidget *) const override { return menuChoice; }
    Color ColorOf(QWidget *) const override { return colour; }

    // The host owns the widgets. Growing the vector moves the unique_ptrs but not the widgets, so
    // the raw pointers handed out stay good until the host is destroyed.
    QWidget *make()
    {
        widgets.push_back(std::make_unique<QWidget>());
        return widgets.back().get();
    }

    QStringList added;
    QString fieldText = "typed";
    bool boxState = true;
    QString menuChoice = "Orc";
    Color colour = Color(10, 20, 30);
    std::vector<std::unique_ptr<QWidget>> widgets;
};

class ZaziziDescriptions : public WindowsTest::QueueFixture
{
protected:
    // The order of the add calls is the order in which loadAll visits the controls, and the
    // expected log depends on it. The values are chosen to need conversion: an integer for a text
    // field, and nil for the check box and the colour.
    void SetUp() override
    {
        QueueFixture::SetUp();
        description = std::make_shared<ZaziziRudideduClass>(Variant());
        description->SetValue("ButtonOk_Name", Variant("Roll"));
        description->SetValue("ButtonOk_Show", Variant(true));
        description->SetValue("ButtonCancel_Show", Variant(false));
        description->SetValue("Extra", Variant(qint32(7)));
        add("Name", std::make_shared<ZaziziRudideduEditField>(Variant()), "Name:", Variant(qint32(42)));
        add("Brave", std::make_shared<ZaziziRudideduCheckBox>(Variant()), "Brave", Variant());
        auto menu = std::make_shared<ZaziziRudideduMenu>(Variant());
        auto options = std::make_shared<VariantListClass>();
        options->AppendArray(QStringList({"Elf", "Orc"}));
        menu->SetValue("options", Variant(options));
        // The value differs in letter case from the option "Elf", so a test can see whether it
        // reaches the dialog as it was set.
        add("Race", menu, "Race:", Variant("elf"));
        add("Colour", std::make_shared<ZaziziRudideduColor>(Variant()), "Ink:", Variant());
        // A key that has no part in loading or answering, read back after OK to show that it
        // survives.
        description->mControls()->value("Colour").as<BaseXMLObj>()->SetValue("Remark", Variant("kept"));
    }
    // The dictionary holds the control by shared pointer, so what a test later does through
    // control() or loadAll acts on this same object.
    void add(const QString &name, const ZaziziControlPtr &control, const QString &prompt, const Variant &value)
    {
        control->SetValue("prompt", Variant(prompt));
        control->setMValue(value);
        description->mControls()->setValue(name, Variant(control));
    }
    // The name must be one that SetUp added, since the tests use the result without checking it.
    ZaziziControlPtr control(const char *name)
    {
        return description->mControls()->value(QString::fromUtf8(name)).as<ZaziziRudideduControlBaseClass>();
    }
    // Loading leaves each control tied to a widget of this host, so the same host has to be alive
    // and passed in when the answers are unloaded.
    void loadAll(FakeHost &host)
    {
        const DictionaryPtr controls = description->mControls();
        for (int i = 0; i < controls->count(); ++i)
            controls->valueAt(i).as<ZaziziRudideduControlBaseClass>()->LoadControl(host);
    }

    std::shared_ptr<ZaziziRudideduClass> description;
};

} // namespace

TEST_F(ZaziziDescriptions, ConstructorSettingsAndAccessors)
{
    // Braces are needed here: with round brackets the line would declare a function taking a
    // function, not an object.
    ZaziziRudideduClass fresh{Variant()};
    EXPECT_EQ(fresh.Keys()->Count(), 2); // message and controls only
    EXPECT_EQ(fresh.mMessage(), "");
    EXPECT_EQ(fresh.mControls()->count(), 0);
    // Checked before the missing key is read, so that the single report counted below can come
    // from that read alone.
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_FALSE(fresh.mButtonOk_Show()); // missing: reported, False
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().endsWith("BaseXMLObj.Value : Key (ButtonOk_Show) not valid for BaseXMLObj's properties"));
    ZaziziRudideduEditField field{Variant()};
    EXPECT_EQ(field.mPrompt(), "");
    EXPECT_TRUE(field.mValue().isNil());
}

TEST_F(ZaziziDescriptions, LoadingHandsTheDialogConvertedValues)
{
    FakeHost host;
    loadAll(host);
    // The integer 42 arrives as text, the nil check box as off, the nil colour with red 0, and
    // "elf" unchanged beside its two options.
    EXPECT_EQ(host.added, QStringList({"field:Name:=42", "box:Brave=off", "menu:Race:=elf/2", "colour:Ink:=0"}));
    EXPECT_NE(control("Name")->mControl, nullptr);
}

TEST_F(ZaziziDescriptions, OkAnswersStringBooleanAndColourAndKeepsUnknownKeys)
{
    FakeHost host;
    loadAll(host);
    const DictionaryPtr controls = description->mControls();
    for (int i = 0; i < controls->count(); ++i)
        controls->valueAt(i).as<ZaziziRudideduControlBaseClass>()->UnloadControl(host);
    // The value went in as the integer 42; after OK its type follows the kind of control, not the
    // kind it had before.
    EXPECT_EQ(control("Name")->mValue().type(), Variant::TypeString);
    EXPECT_EQ(control("Name")->mValue().toString(), "typed");
    EXPECT_EQ(control("Brave")->mValue().type(), Variant::TypeBoolean);
    EXPECT_TRUE(control("Brave")->mValue().toBoolean());
    EXPECT_EQ(control("Race")->mValue().toString(), "Orc");
    EXPECT_EQ(control("Colour")->mValue().type(), Variant::TypeColor);
    EXPECT_EQ(control("Colour")->mValue().toColor(), Color(10, 20, 30));
    EXPECT_EQ(control("Colour")->Value("Remark").toString(), "kept");
    EXPECT_EQ(description->Value("Extra").toInteger(), 7);
    // A read of a missing key would leave a report here, as the constructor test shows, so the
    // round trip must make none.
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(ZaziziDescriptions, CancelKeepsEveryValueOfItsKind)
{
    // The shower is static and outlives this test's objects, so it is replaced by one that presses
    // Cancel without loading a control and is cleared again below.
    ZaziziRudideduClass::SetShower([](ZaziziRudideduClass &d) { d.setMButtonPressed("Cancel"); });
    ShowPrompterDescription(description);
    ShowPrompterDescription(control("Name")); // not a prompt: nothing shown
    ZaziziRudideduClass::SetShower({});
    EXPECT_EQ(description->mButtonPressed(), "Cancel");
    // Still an integer: had the answer been taken from a text field, it would have become a
    // string, as it does after OK.
    EXPECT_EQ(control("Name")->mValue().type(), Variant::TypeInteger);
    EXPECT_EQ(control("Name")->mValue().toInteger(), 42);
    EXPECT_TRUE(control("Brave")->mValue().isNil());
    EXPECT_EQ(control("Race")->mValue().toString(), "elf");
}

TEST_F(ZaziziDescriptions, ElementNamesMakeTheirDescriptions)
{
    struct Case {
        const char *element;
        const char *className;
    };
    // The misspelt second name must make nothing, which the loop compares as an empty class name.
    // The third is all capitals, so letter case must not matter in the lookup.
    const Case cases[] = {{"PrompterClass", "ZaziziRudideduClass"},
                          {"prompteredittfieldclass", ""},
                          {"PROMPTEREDITFIELDCLASS", "ZaziziRudideduEditField"},
                          {"PrompterCheckBoxClass", "ZaziziRudideduCheckBox"},
                          {"PrompterMenuClass", "ZaziziRudideduMenu"},
                          {"PrompterColorClass", "ZaziziRudideduColor"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        const BaseXMLObjPtr made = MakePrompterDescription(QString::fromUtf8(c.element), Variant());
        EXPECT_EQ(made ? made->className() : QString(), QString::fromUtf8(c.className));
        if (made)
            EXPECT_TRUE(Text::Equals(PrompterElementName(*made), QString::fromUtf8(c.element)));
    }
    // A plain dictionary is no prompt description, so it has no element name.
    EXPECT_EQ(PrompterElementName(*description->mControls()), "");
}
