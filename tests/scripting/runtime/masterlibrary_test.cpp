// The master script library shipped in the resources: it compiles, its
// value reader and writer agree with the program's, and every prompt class
// runs from a sample script.
#include "scriptingfixture.h"

#include "scripting/scriptcontext.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptsmodule.h"

namespace {

// Runs sample scripts against the master script library and checks what they print. The prompt
// test replaces the window with hooks: make builds an AnsweringPrompt for an element name, the
// script's prompt classes fill it, and show records the captions, writes the answers into the
// controls and sets the pressed button. The remaining tests need no hooks: they compile a script
// with the library alone, send a dictionary through XML and back, and look up a dice set's
// variable. Results are read from the fixture's messages() and errors(), so expected texts carry
// the "Script Message:" heading.
class AnsweringPrompt : public BaseXMLObj
{
public:
    AnsweringPrompt(const QString &element, const Variant &parent) : BaseXMLObj(parent), element(element) {}
    // The name given at creation; the elementName hook hands it back, and the show hook puts it
    // before the control's caption in seen.
    QString element;
};

// The prompt window as a user who types Alice, ticks the box, picks Bow and
// a colour, then presses OK.
void installAnsweringPrompts(QStringList &seen)
{
    ScriptsModule::PromptHooks hooks;
    hooks.make = [](const QString &element, const Variant &parent) { return std::make_shared<AnsweringPrompt>(element, parent); };
    // The hook is given a plain Object, so the cast may fail; anything that is not an
    // AnsweringPrompt gets an empty name.
    hooks.elementName = [](const Object &o) {
        const auto *prompt = dynamic_cast<const AnsweringPrompt *>(&o);
        return prompt ? prompt->element : QString();
    };
    // seen is captured by reference: the caller's list has to be alive whenever a prompt is shown.
    hooks.show = [&seen](const std::shared_ptr<BaseXMLObj> &prompt) {
        seen.append(prompt->Value(QStringLiteral("message")).toString());
        const auto controls = prompt->Value(QStringLiteral("controls")).as<Dictionary>();
        // A failed ASSERT leaves only this lambda, before ButtonPressed is set; the test body goes
        // on.
        ASSERT_TRUE(controls);
        const QMap<QString, Variant> answers = {{QStringLiteral("name"), Variant(QStringLiteral("Alice"))},
                                                {QStringLiteral("brave"), Variant(true)},
                                                {QStringLiteral("weapon"), Variant(QStringLiteral("Bow"))},
                                                {QStringLiteral("colour"), Variant(Color(1, 2, 3))}};
        for (int i = 0; i < controls->count(); ++i) {
            const auto control = controls->valueAt(i).as<AnsweringPrompt>();
            ASSERT_TRUE(control) << controls->key(i).toStdString();
            seen.append(control->element + QLatin1Char(':') + control->Value(QStringLiteral("prompt")).toString());
            // A control whose key is not among the answers gets a default Variant, so the keys
            // must match the names in the script.
            control->SetValue(QStringLiteral("value"), answers.value(controls->key(i)));
        }
        prompt->SetValue(QStringLiteral("ButtonPressed"), QStringLiteral("Ok"));
    };
    ScriptsModule::SetPromptHooks(hooks);
}

} // namespace

TEST_F(ScriptingTest, MasterLibraryCompilesOnItsOwn)
{
    const ScriptDataPtr script = ScriptDataClass::New(ScriptDataClass::kContextMenu);
    // The list holds the master library alone, so a name the script or the library uses must be
    // found there or in the program itself.
    script->setMLibraries({ScriptDataClass::kMasterLibraryName});
    script->setMScriptText(QStringLiteral("Print VLNil().ToXML()"));
    EXPECT_TRUE(ScriptsModule::RunScript(script, nullptr));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n<Nil>Nil</Nil>")});
}

TEST_F(ScriptingTest, EveryPromptClassRunsFromASampleScript)
{
    QStringList seen;
    installAnsweringPrompts(seen);
    // The starting values Bob, False, Sword and &c00FF00 all differ from the answers, so a value
    // not read back from the controls would show in the printed line.
    EXPECT_TRUE(runMenu(QStringLiteral(
        "Dim p As New PrompterClass(\"Who goes?\")\n"
        "p.Add New PrompterEditFieldClass(\"name\", \"Name\", \"Bob\")\n"
        "p.Add New PrompterCheckBoxClass(\"brave\", \"Brave\", False)\n"
        "Dim weapons() As String = Array(\"Sword\", \"Bow\")\n"
        "p.Add New PrompterMenuClass(\"weapon\", \"Weapon\", weapons, \"Sword\")\n"
        "p.Add New PrompterColorClass(\"colour\", \"Colour\", &c00FF00)\n"
        "If p.Show() Then\n"
        "  Print p.Value(\"name\") + \"|\" + p.Value(\"brave\") + \"|\" + p.Value(\"weapon\") + \"|\" + p.Value(\"colour\")\n"
        "End If")));
    // The message comes first, then the controls in the order the script added them.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Who goes?"), QStringLiteral("PrompterEditFieldClass:Name"),
                                 QStringLiteral("PrompterCheckBoxClass:Brave"), QStringLiteral("PrompterMenuClass:Weapon"),
                                 QStringLiteral("PrompterColorClass:Colour")}));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\nAlice|yes|Bow|1,2,3")});
}

TEST_F(ScriptingTest, LibraryReaderUndoesTheHostsEscaping)
{
    // Neither key can be an XML element name as it stands: one holds spaces and an ampersand, the
    // other starts with a digit. With markup in the value too, names and texts both have to
    // survive the way out and back.
    EXPECT_TRUE(runMenu(QStringLiteral(
        "Dim d As VLValue = VLDictionary()\n"
        "d.SetItem \"two words & more\", VLString(\"a<b>&c\")\n"
        "d.SetItem \"3\", VLInteger(3)\n"
        "Dim back As VLValue = VLValue_FromXML(VLUnitTest_1(d.ToXML()))\n"
        "Print back.Item(\"two words & more\").AsString() + \"|\" + Str(back.Item(\"3\").AsInteger())")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\na<b>&c|3")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptingTest, ScriptWalksTheVariablesOfItsDiceSet)
{
    EXPECT_TRUE(runMenu(QStringLiteral(
        "SetVariableString_DiceSet \"Strength\", \"2d6\", \"\"\n"
        "Dim all As VLValue = VLValue_FromXML(DiceSetVariablesToDictionary_Private(\"\"))\n"
        "Print all.Item(\"Strength\").Item(\"Variable___Value\").AsString()")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n2d6")});
}
