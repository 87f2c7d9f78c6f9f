// The value text: what the writer produces, what the reader gives back, the
// mended escaping, and the prompt descriptions known through their hook.
#include "scriptingfixture.h"

#include "model/variantlistclass.h"
#include "scripting/scriptcontext.h"
#include "scripting/scriptinghooks.h"

namespace {

// A stand-in prompt description: a data object that knows its element name.
class FakePrompt : public BaseXMLObj
{
public:
    // The message is set at once, so the show hook, which reads it, finds an entry even when the
    // prompt's text gave none.
    FakePrompt(const QString &element, const Variant &parent) : BaseXMLObj(parent), element(element)
    {
        SetValue(QStringLiteral("message"), QString());
    }
    QString element;
};

// Installs the three hooks that make, name and show prompts. The pointer is copied into the show
// hook, so the list behind it must live as long as prompts can be shown. With a null list nothing
// is recorded, and with an empty answer the prompt stays as the script filled it.
void installFakePrompts(QStringList *shown = nullptr, const std::function<void(BaseXMLObj &)> &answer = {})
{
    ScriptsModule::PromptHooks hooks;
    hooks.make = [](const QString &element, const Variant &parent) {
        return std::make_shared<FakePrompt>(element, parent);
    };
    // The cast gives null for an object of another class, which is then named by an empty string.
    hooks.elementName = [](const Object &o) {
        const auto *prompt = dynamic_cast<const FakePrompt *>(&o);
        return prompt ? prompt->element : QString();
    };
    hooks.show = [shown, answer](const std::shared_ptr<BaseXMLObj> &prompt) {
        if (shown)
            shown->append(prompt->Value(QStringLiteral("message")).toString());
        if (answer)
            answer(*prompt);
    };
    ScriptsModule::SetPromptHooks(hooks);
}

QString toXml(const Variant &v) { return ScriptContext_Master::VLScript_ToXML(v); }
Variant fromXml(const QString &t) { return ScriptContext_Master::VLScript_FromXMLStr(t); }

} // namespace

// Runs each value through the writer and then the reader, so a change to one side alone fails
// here. Truth is written as "yes", and nil has its own element with the text "Nil".
TEST_F(ScriptingTest, ScalarsWriteAndReadBack)
{
    struct Case {
        Variant value;
        QString xml;
    };
    const QList<Case> cases = {
        {Variant(qint32(5)), QStringLiteral("<Integer>5</Integer>")},
        {Variant(qint32(-12)), QStringLiteral("<Integer>-12</Integer>")},
        {Variant(true), QStringLiteral("<Boolean>yes</Boolean>")},
        {Variant(Color(255, 0, 0)), QStringLiteral("<Color>255,0,0</Color>")},
        {Variant(QStringLiteral("gold")), QStringLiteral("<String>gold</String>")},
        {Variant(), QStringLiteral("<Nil>Nil</Nil>")},
        {Variant(2.5), QStringLiteral("<Double>2.5</Double>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        EXPECT_EQ(toXml(c.value), c.xml);
        EXPECT_EQ(fromXml(c.xml), c.value);
    }
}

// The reader accepts more than the writer makes, and these rows fix how far that goes. A change to
// the reader must keep them, even though the round trip tests would not notice.
TEST_F(ScriptingTest, ReaderTakesTheFormsTheWriterNeverMakes)
{
    struct Case {
        const char *xml;
        Variant value;
    };
    // TRUE, t and Y count as true, but 1 does not. An empty Double becomes the integer 0, a text
    // of blanks becomes the empty string, and digits are read up to the first other character, so
    // "42abc" gives 42. Element names match without regard to letter case.
    const Case cases[] = {
        {"<Boolean>TRUE</Boolean>", Variant(true)}, {"<Boolean>t</Boolean>", Variant(true)},
        {"<Boolean>Y</Boolean>", Variant(true)},    {"<Boolean>1</Boolean>", Variant(false)},
        {"<Boolean>no</Boolean>", Variant(false)},  {"<Double></Double>", Variant(qint32(0))},
        {"<String>   </String>", Variant(QString())}, {"<Integer>42abc</Integer>", Variant(qint32(42))},
        {"<string>lower</string>", Variant(QStringLiteral("lower"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(fromXml(QString::fromLatin1(c.xml)), c.value);
    }
}

TEST_F(ScriptingTest, TextsAndKeysThatAreNoXmlRoundTripEscaped)
{
    auto dictionary = std::make_shared<Dictionary>();
    // Neither key could be an element name: one holds blanks and an ampersand, the other starts
    // with a digit. The value looks like markup itself, so it must come back as text and not as a
    // nested element.
    dictionary->setValue(QStringLiteral("a & b"), QStringLiteral("<b>bold</b> & \"q\""));
    dictionary->setValue(QStringLiteral("3"), Variant(qint32(3)));
    auto list = std::make_shared<VariantListClass>();
    list->Append(Variant());
    list->Append(Variant(dictionary));
    const QString xml = toXml(Variant(list));
    // An unescaped "<b>" in the output would mean that the value was written as markup.
    EXPECT_FALSE(xml.contains(QStringLiteral("<b>")));
    const auto back = fromXml(xml).as<VariantListClass>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 2);
    // Nil takes up a place in the list; if it were dropped, the dictionary would move from index 1
    // to 0.
    EXPECT_TRUE(back->ListData.at(0).isNil());
    const auto inner = back->ListData.at(1).as<Dictionary>();
    ASSERT_TRUE(inner);
    // Keys come back in the order they were set. Sorted order would put "3" before "a & b".
    EXPECT_EQ(inner->keys(), (QStringList{QStringLiteral("a & b"), QStringLiteral("3")}));
    EXPECT_EQ(inner->value(QStringLiteral("a & b")), Variant(QStringLiteral("<b>bold</b> & \"q\"")));
    EXPECT_EQ(inner->value(QStringLiteral("3")), Variant(qint32(3)));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(ScriptingTest, UnknownKindsAreReportedAndBecomeNil)
{
    // 1 << 40 needs more than 32 bits, so it is held as a qint64, a kind the writer does not know.
    // It reports the kind's number and gives an empty text, not a Nil element.
    EXPECT_EQ(toXml(Variant(qint64(1) << 40)), QString());
    EXPECT_EQ(toXml(Variant(std::make_shared<BaseXMLObj>(Variant()))), QString());
    // The unknown element Gold still fills its slot with nil, so the list counts 2 and the integer
    // after it keeps index 1.
    const auto list = fromXml(QStringLiteral("<ArrayClass><Gold>1</Gold><Integer>2</Integer></ArrayClass>")).as<VariantListClass>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(list->ListData.at(0).isNil());
    // One report for each of the three calls above, in their order and compared letter for letter.
    EXPECT_EQ(errors(), (QStringList{QStringLiteral("MasterScriptContext.VLScript_ToXML: v is of an unknown variabletype = 3"),
                                     QStringLiteral("MasterScriptContext.VLScript_ToXML : v is an object, but of unknown type"),
                                     QStringLiteral("MasterScriptContext.VLScript_FromXML : Unkonwn type - 'Gold'")}));
}

TEST_F(ScriptingTest, HostileValueTextGivesNilWithoutCrashing)
{
    QString deep;
    for (int i = 0; i < 2000; ++i)
        deep += QStringLiteral("<ArrayClass>");
    for (int i = 0; i < 2000; ++i)
        deep += QStringLiteral("</ArrayClass>");
    // Nothing is asked of the result of 2000 nested lists; the point is that the call returns.
    EXPECT_NO_FATAL_FAILURE(fromXml(deep));
    EXPECT_TRUE(fromXml(QStringLiteral("<String>unclosed")).isNil());
    auto selfHolding = std::make_shared<Dictionary>();
    // The dictionary holds itself, so a writer that followed values without a limit would never
    // end.
    selfHolding->setValue(QStringLiteral("me"), Variant(selfHolding));
    EXPECT_NO_FATAL_FAILURE(toXml(Variant(selfHolding)));
    // Breaks the circle of shared pointers, which would otherwise keep the dictionary alive after
    // the test.
    selfHolding->clear();
    EXPECT_FALSE(errors().isEmpty());
}

TEST_F(ScriptingTest, PromptElementsReadAsTheirDescriptionsEitherSpelling)
{
    installFakePrompts();
    for (const char *xml : {"<PrompterEditFieldClass><prompt><String>Name</String></prompt></PrompterEditFieldClass>",
                            "<PrompterEditFIeldClass><prompt><String>Name</String></prompt></PrompterEditFIeldClass>"}) {
        SCOPED_TRACE(xml);
        const auto prompt = fromXml(QString::fromLatin1(xml)).as<FakePrompt>();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->element, QStringLiteral("PrompterEditFieldClass"));
        // The child element's name becomes the key, and its inner String element is decoded to the
        // value.
        EXPECT_EQ(prompt->Value(QStringLiteral("prompt")), Variant(QStringLiteral("Name")));
    }
}

TEST_F(ScriptingTest, UnitTestMethodRoundTripsAndGivesNilForBrokenText)
{
    // The script method reads its text and writes the result again. The "x" inside Nil is lost on
    // the way, since nil carries no content, and the broken text reads as nil, which is then
    // written as a Nil element.
    EXPECT_TRUE(runMenu(QStringLiteral("Print VLUnitTest_1(\"<ArrayClass><Integer>1</Integer><Nil>x</Nil></ArrayClass>\")\n"
                                       "Print VLUnitTest_1(\"<Broken\")")));
    const QStringList shown = messages().filter(QStringLiteral("Script Message:"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0), QStringLiteral("Script Message:\n\n<ArrayClass><Integer>1</Integer><Nil>Nil</Nil></ArrayClass>"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Script Message:\n\n<Nil>Nil</Nil>"));
    // Two printed messages and one report make three.
    EXPECT_EQ(console().size(), 3); // the parse report of the broken text
}

TEST_F(ScriptingTest, ShowPromptRefusesAnythingButAPrompterClass)
{
    QStringList shown;
    installFakePrompts(&shown);
    // The refused call does not stop the script: its result joins as an empty text between the
    // brackets, and the print still runs.
    EXPECT_TRUE(runMenu(QStringLiteral("Print \"[\" + ShowPrompt(\"<String>x</String>\") + \"]\"")));
    // The list stays empty because the show hook was never reached.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Script Message:\n\n[]")});
    EXPECT_EQ(errors(), QStringList{QStringLiteral("MasterScriptContext.ShowPrompt : Passed in object is not a "
                                                   "ScriptPromptInfoClass.  This class must use the master script "
                                                   "library's PrompterClass to construct itself")});
}
