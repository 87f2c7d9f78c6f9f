/*
 * Tests what every calculation node inherits: its flags, directives, lists of sounds and
 * templates, and the cutting of markers out of a roll text. Two things are put off until needed,
 * and many tests circle round them: the base lists are made when first asked for, and a node built
 * without directives shares the default table until something is written to it. Neither may show
 * from outside, so XML, copies and other nodes must look as if everything had been made at once.
 * Marker tests send text through SetNonCalcItems and then read both the text returned and what the
 * node has recorded.
 */
#include "evaltestsupport.h"

#include "dice/eval/evalservices_p.h"
#include "platform/dictionary.h"

#include <QSet>
#include <functional>

namespace {

// A node whose class fills no hook: the base's own behaviour.
class BareNode : public BaseCalcClass
{
public:
    // A null table is allowed; the node then reads the default directives.
    BareNode(const TablePtr &directives) : BaseCalcClass(directives, Variant()) {}
};

// Reads the row straight from the table, past any node, so a test can see whether a shared table
// was changed.
QString directiveOf(const TablePtr &table, const QString &name)
{
    return table->ValueForKey(name, QString()).toString();
}

TablePtr directivesWith(const QString &sort)
{
    // A roll made without a table hands out the shared defaults themselves, so the duplicate is
    // essential: writing the sort order without it would change the defaults for later nodes and
    // tests.
    TablePtr table = RollClass::New(TablePtr())->mDirectives()->Duplicate();
    table->SetValueForKey(QStringLiteral("Sort"), sort, QString());
    return table;
}

class BaseCalcTest : public EvalTest
{
protected:
    std::shared_ptr<BareNode> node(const TablePtr &directives = TablePtr())
    {
        return std::make_shared<BareNode>(directives);
    }
    // A null list gives an empty result, the same as a list with no items.
    static QStringList items(const VariantListPtr &list)
    {
        QStringList out;
        if (list)
            for (const Variant &v : list->ListData)
                out.append(v.toString());
        return out;
    }
};

TEST_F(BaseCalcTest, FreshNodeHoldsEveryBaseKey)
{
    const auto n = node();
    for (const char *key : {"DoUnderline", "Dropped", "RollTexts", "RollSounds", "DiceSet", "Directives",
                            "Templates", "RollScripts"})
        EXPECT_TRUE(n->HasKey(QLatin1String(key))) << key;
    EXPECT_EQ(n->GetValue(), 0);
    // The key is there, yet the accessor gives null, because the list behind it has not been made.
    // Callers of RollSounds() must be ready for that.
    EXPECT_EQ(n->RollSounds(), nullptr);
    // Clearing templates on a node that has no list of them yet must pass without a message.
    n->ClearTemplates(true);
    EXPECT_TRUE(console.empty());
}

TEST_F(BaseCalcTest, ListsMadeOnFirstUseReadAsIfMadeAtOnce)
{
    // The XML and copies of a node that nobody asked for its lists are those
    // of a node whose lists were made.
    const auto fresh = node();
    const auto made = node();
    made->CompleteProperties();
    const QString xml = made->ToXMLString();
    // Guards the comparison below, which would also hold if both texts left the lists out.
    EXPECT_TRUE(xml.contains(QStringLiteral("RollSounds"))) << xml.toStdString();
    EXPECT_EQ(fresh->ToXMLString(), xml);

    const auto copied = node();
    copied->Copy(node());
    EXPECT_TRUE(copied->Equals_BaseXMLObj(*made));
    // Equal in content but not the same object: a list shared between nodes would let a sound
    // added to one turn up in the other.
    EXPECT_NE(copied->Value(QStringLiteral("RollSounds")).as<VariantListClass>(),
              made->Value(QStringLiteral("RollSounds")).as<VariantListClass>());

    // A sound kept by the node before anyone asked stays.
    const auto marked = node();
    // The marker makes the node keep a sound before any list was asked for by key. Making the
    // remaining lists later must not put an empty list over this one.
    marked->SetNonCalcItems(QStringLiteral("3 #Bell.wav#"), QString(), nullptr);
    EXPECT_EQ(items(marked->Value(QStringLiteral("RollSounds")).as<VariantListClass>()),
              QStringList{QStringLiteral("Bell.wav")});
    EXPECT_EQ(items(marked->Value(QStringLiteral("Templates")).as<VariantListClass>()), QStringList());
}

TEST_F(BaseCalcTest, MarkingStoresBooleansOverWhateverTheFlagsHeld)
{
    // A node read back from elsewhere may hold its flags as other values
    // that read as the same truth; marking leaves Booleans behind.
    const struct {
        const char *name;
        Variant held;
        bool mark;
    } cases[] = {
        {"whole number 1", qint32(1), true},
        {"whole number 0", qint32(0), false},
        {"text", QStringLiteral("True"), true},
        {"nil", Variant(), false},
        {"Boolean, changed", true, false},
        {"Boolean, unchanged", true, true},
    };
    // Where the held value already reads as the wanted truth, such as whole number 1 marked true,
    // a shortcut that compares only the truth would leave the number in place. The type is
    // therefore checked as well as the value.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node();
        n->SetValue(QStringLiteral("Dropped"), c.held);
        n->SetValue(QStringLiteral("DoUnderline"), c.held);
        n->Drop(c.mark);
        n->SetUnderline(c.mark);
        for (const char *key : {"Dropped", "DoUnderline"}) {
            const Variant flag = n->Value(QLatin1String(key));
            EXPECT_EQ(flag.type(), Variant::TypeBoolean) << key;
            EXPECT_EQ(flag.toBoolean(), c.mark) << key;
        }
    }
}

TEST_F(BaseCalcTest, DirectivesAreTheNodesOwnCopy)
{
    const TablePtr callers = directivesWith(QStringLiteral("Descending"));
    // Both nodes get the same table, so a write through one would reach the caller and the other
    // node if the constructor kept the table instead of its own copy.
    const auto a = node(callers);
    const auto b = node(callers);
    a->SetDirective(QStringLiteral("Sort"), QStringLiteral("Ascending"));
    EXPECT_EQ(directiveOf(callers, QStringLiteral("Sort")), QStringLiteral("Descending"));
    EXPECT_EQ(a->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Ascending"));
    EXPECT_EQ(b->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Descending"));
}

TEST_F(BaseCalcTest, WritingANodeMadeWithoutTableLeavesTheDefaultsAlone)
{
    const auto n = node();
    const TablePtr defaults = n->mDirectives();
    // The same pointer, so nothing has been copied yet; the copy has to come with the first write.
    EXPECT_EQ(n->Value(QStringLiteral("Directives")).as<TableClass>(), defaults);
    n->SetDirective(QStringLiteral("Sort"), QStringLiteral("a"));
    // SetDirective takes the short form "a" and the node reads back the full word "Ascending".
    EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Ascending"));
    EXPECT_EQ(directiveOf(defaults, QStringLiteral("Sort")), QStringLiteral("Descending"));
    // A node made after the write still starts from "Descending", which shows that the defaults
    // themselves were left untouched.
    EXPECT_EQ(node()->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Descending"));
}

TEST_F(BaseCalcTest, EmptyTablesFallBackToDefaults)
{
    // A table with either dimension at zero can hold no directive, so it counts as no table at all
    // and the default "None" is read.
    for (const TablePtr &table : {TableClass::New(0, 2), TableClass::New(3, 0)}) {
        const auto n = node(table);
        EXPECT_EQ(n->GetDirective(QStringLiteral("SortMulti"), 0), QStringLiteral("None"));
    }
}

TEST_F(BaseCalcTest, DirectiveFields)
{
    const auto n = node(directivesWith(QStringLiteral("a,b")));
    // A value is split at its commas and the index picks a piece: "a,b" gives "a" at 0 and "b" at
    // 1. A table handed to the constructor reads back as it was written, so "a" is not widened to
    // "Ascending" here. An index past the end and a name that is missing both give an empty
    // string, with no failure.
    EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("a"));
    EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 1), QStringLiteral("b"));
    EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 2), QString());
    EXPECT_EQ(n->GetDirective(QStringLiteral("Missing"), 0), QString());
    EXPECT_FALSE(n->DoNotSend());
}

TEST_F(BaseCalcTest, SortRollsByDirectiveAndByOrderText)
{
    const auto n = node();
    const auto list = [] {
        auto l = std::make_shared<VariantListClass>();
        l->AppendArray(QList<Variant>{5.0, 2.0, 9.0});
        return l;
    };
    // Sorting works in place, so each way of sorting gets a fresh 5, 2, 9; otherwise one result
    // would feed the next.
    const auto sorted = [&](const auto &how) {
        auto l = list();
        how(l);
        return items(l);
    };
    // Lower case is accepted for the name of an order, and the overload taking plain text also
    // accepts a single letter such as "d".
    EXPECT_EQ(sorted([&](auto l) { n->SortRolls(l, directivesWith(QStringLiteral("ascending"))); }),
              (QStringList{"2", "5", "9"}));
    EXPECT_EQ(sorted([&](auto l) { n->SortRolls(l, directivesWith(QStringLiteral("None"))); }),
              (QStringList{"5", "2", "9"}));
    EXPECT_EQ(sorted([&](auto l) { n->SortRolls(l, QStringLiteral("d")); }), (QStringList{"9", "5", "2"}));
    EXPECT_EQ(sorted([&](auto l) { n->SortRolls(l, QString()); }), (QStringList{"5", "2", "9"}));
    // Has to stand before the unknown order below, which leaves the list as it was but does send a
    // notice.
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(sorted([&](auto l) { n->SortRolls(l, directivesWith(QStringLiteral("Sideways"))); }),
              (QStringList{"5", "2", "9"}));
    EXPECT_EQ(console.notices(), QStringList{QStringLiteral("Unknown sort order in BaseCalcClass.SortRolls()")});
}

TEST_F(BaseCalcTest, TemplateUnknownEverywhereRecordsItsOwnText)
{
    const auto n = node();
    n->AddTemplate(QStringLiteral("[Damage, Roll]"));
    const auto templates = n->Value(QStringLiteral("Templates")).as<VariantListClass>();
    ASSERT_EQ(templates->Count(), 1);
    // With no template of that name to be found, the text as given becomes the template's content,
    // and the entry still gets an ID.
    EXPECT_EQ(templates->First().as<Dictionary>()->value(QStringLiteral("TemplateStr")).toString(),
              QStringLiteral("[Damage, Roll]"));
    EXPECT_TRUE(templates->First().as<Dictionary>()->hasKey(QStringLiteral("TemplateID")));
}

// --- Markers of a roll text at each level ---------------------------------------------

struct MarkerCase {
    const char *name;
    QString text;
    // Empty at the level of a term, where comments, sounds and directive blocks are all cut out.
    // With ":" only directive blocks are looked at, and comments and sounds stay in the text for
    // the term to find.
    QString markers;
    bool allNames;      // nil list of names
    QString remaining;  // text returned
    // Comments are joined by a blank, so "a" and "b" around a 1 give "a b"; an empty second
    // comment still adds the blank and leaves "a ".
    QString rollTexts;
    QStringList sounds;
};

TEST_F(BaseCalcTest, MarkersCutAtEachLevel)
{
    const QString q = QStringLiteral("\"");
    // Brackets shield what is inside them from this level. An unpaired quote is kept and the
    // search goes on behind it, so the sound after it is still found. An unpaired dollar ends the
    // search: a comment after it stays in the text, while one before it has already been cut.
    const std::vector<MarkerCase> cases = {
        {"term: comment and sound", "2d6 " + q + "to hit" + q + " #sword#", "", true, "2d6  ", "to hit", {"sword"}},
        {"term: two comments", q + "a" + q + "1" + q + "b" + q, "", true, "1", "a b", {}},
        {"term: empty comment after text", q + "a" + q + q + q, "", true, "", "a ", {}},
        {"term: lone quote stays, later markers found", q + "1 #s#", "", true, q + "1 ", "", {"s"}},
        {"expression: comment and sound stay", q + "c" + q + " #s# :Sort=Ascending:2", ":", false,
         q + "c" + q + " #s# :Sort=Ascending:2", "", {}},
        {"comment in brackets not cut", "[1 " + q + "c" + q + "]", "", true, "[1 " + q + "c" + q + "]", "", {}},
        {"term: empty block removed", "1::", "", true, "1", "", {}},
        {"expression: empty block stays", "1::", ":", false, "1::", "", {}},
        {"lone dollar hides a later comment", "1$ " + q + "c" + q, "", true, "1$ " + q + "c" + q, "", {}},
        {"comment before a lone dollar cut", q + "c" + q + "1$", "", true, "1$", "c", {}},
    };
    for (const MarkerCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node();
        const QStringList templateOnly{QStringLiteral("Template")};
        // A null list accepts every directive name. With only Template allowed, the Sort block at
        // the expression level comes back untouched.
        EXPECT_EQ(n->SetNonCalcItems(c.text, c.markers, c.allNames ? nullptr : &templateOnly), c.remaining);
        EXPECT_EQ(n->RollTexts(), c.rollTexts);
        EXPECT_EQ(items(n->Value(QStringLiteral("RollSounds")).as<VariantListClass>()), c.sounds);
    }
}

TEST_F(BaseCalcTest, DirectiveBlocks)
{
    const QStringList templateOnly{QStringLiteral("Template")};
    const auto templateTexts = [](BaseCalcClass &n) {
        QStringList out;
        for (const Variant &v : n.Value(QStringLiteral("Templates")).as<VariantListClass>()->ListData)
            out.append(v.as<Dictionary>()->value(QStringLiteral("TemplateStr")).toString());
        return out;
    };
    {
        SCOPED_TRACE("template with ; at the expression level");
        const auto n = node();
        // A template's value runs to the closing colon, so the semicolon and the words after it
        // belong to the template. Compare the block with Sort and SortMulti below, where the
        // semicolon parts two directives.
        EXPECT_EQ(n->SetNonCalcItems(QStringLiteral("1:Template=[Damage, Roll]; more:"), QStringLiteral(":"), &templateOnly),
                  QStringLiteral("1"));
        EXPECT_EQ(templateTexts(*n), QStringList{QStringLiteral("[Damage, Roll]; more")});
    }
    {
        SCOPED_TRACE("blank before the name is not accepted");
        const auto n = node();
        // The name must follow the colon directly; otherwise the block is not recognised and stays
        // in the text, colons included.
        EXPECT_EQ(n->SetNonCalcItems(QStringLiteral(": Template=x:"), QStringLiteral(":"), &templateOnly),
                  QStringLiteral(": Template=x:"));
        EXPECT_TRUE(templateTexts(*n).isEmpty());
    }
    {
        SCOPED_TRACE("name alone records an empty template");
        const auto n = node();
        n->SetNonCalcItems(QStringLiteral(":Template:"), QStringLiteral(":"), &templateOnly);
        EXPECT_EQ(templateTexts(*n), QStringList{QString()});
    }
    {
        SCOPED_TRACE("two directives in one block");
        const auto n = node();
        n->SetNonCalcItems(QStringLiteral(":Sort=Ascending;SortMulti=d:"), QString(), nullptr);
        EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Ascending"));
        EXPECT_EQ(n->GetDirective(QStringLiteral("SortMulti"), 0), QStringLiteral("Descending"));
    }
    {
        SCOPED_TRACE("blank after = is part of the value");
        const auto n = node();
        n->SetNonCalcItems(QStringLiteral(":Sort= Ascending:"), QString(), nullptr);
        // The blank makes the value differ from "Ascending", so the default "Descending" is still
        // what the node reads.
        EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Descending"));
    }
    {
        SCOPED_TRACE("leading empty pieces of a value dropped");
        const auto n = node();
        n->SetNonCalcItems(QStringLiteral(":Sort=,,a:"), QString(), nullptr);
        // The two empty pieces before "a" are skipped, so "a" becomes the first piece and is
        // widened to "Ascending".
        EXPECT_EQ(n->GetDirective(QStringLiteral("Sort"), 0), QStringLiteral("Ascending"));
    }
    {
        SCOPED_TRACE("DoNotSend marks the roll, writes no row");
        const auto n = node();
        n->SetNonCalcItems(QStringLiteral(":DoNotSend:"), QString(), nullptr);
        // The mark is kept outside the node, in state shared by the whole roll. The node's own
        // DoNotSend() stays false because its table of directives gains no row.
        EXPECT_TRUE(DICE::gDoNotSend().IsUpdating());
        EXPECT_FALSE(n->DoNotSend());
    }
}

TEST_F(BaseCalcTest, NewNodesHoldTheirKeysInOrderAndListsOfTheirOwn)
{
    // What a new node holds is what it writes as XML: every key in its
    // place, and a list no other node (nor other key) shares.
    using V = Variant;
    const QStringList base{"DoUnderline", "Dropped", "RollTexts", "RollSounds", "DiceSet", "Directives", "Templates",
                           "RollScripts"};
    // Runs parallel to the names above, so a key added or moved there needs its type added or
    // moved here; the tests below pair them by index.
    const QList<V::Type> baseTypes{V::TypeBoolean, V::TypeBoolean, V::TypeString, V::TypeObject,
                                   V::TypeString,  V::TypeObject,  V::TypeObject, V::TypeObject};
    const struct {
        const char *name;
        std::function<BaseCalcPtr()> make;
        QStringList ownKeys;
        QList<V::Type> ownTypes;
    } cases[] = {
        {"expression", [] { return std::make_shared<Calculator>(TablePtr(), Variant()); },
         {"SetVariable", "SetVariable_Type", "ShowStyledTexts", "Ops", "PrintOrder", "Vals", "Values", "Result",
          "IsASound"},
         {V::TypeString, V::TypeString, V::TypeObject, V::TypeObject, V::TypeObject, V::TypeObject, V::TypeObject,
          V::TypeInteger, V::TypeBoolean}},
        {"roll", [] { return RollClass::New(TablePtr()); }, {"Calculators", "Result"}, {V::TypeObject, V::TypeNil}},
        {"operator", [] { return std::make_shared<ArithClass>(QStringLiteral("+"), TablePtr(), Variant()); },
         {"Symbol"}, {V::TypeString}},
    };
    // Holds addresses, not contents, since all these lists are empty and would compare as equal.
    QSet<const VariantListClass *> lists;
    QList<BaseCalcPtr> made; // kept, so that no list is freed and its place reused
    for (const auto &c : cases) {
        // Two nodes of each class, so that a list shared by all nodes of one class is caught too.
        // The second one also takes the other route to the lists, through a single key written in
        // lower case.
        for (int copy = 0; copy < 2; ++copy) {
            SCOPED_TRACE(QStringLiteral("%1 #%2").arg(QLatin1String(c.name)).arg(copy).toStdString());
            const BaseCalcPtr n = c.make();
            made.append(n);
            const QStringList keys = base + c.ownKeys;
            const QList<V::Type> types = baseTypes + c.ownTypes;
            // Checked before any list is asked for: a key must have its place from the start, even
            // while its list is still to be made, or the order in the XML would depend on what was
            // read first.
            ASSERT_EQ(n->properties->keys(), keys);
            // The base lists are made when first asked for: as a whole (XML,
            // copies, comparisons) or through one of their keys.
            if (copy == 0)
                n->CompleteProperties();
            else
                EXPECT_TRUE(n->Value(QStringLiteral("templates")).as<VariantListClass>());
            for (int i = 0; i < keys.size(); ++i) {
                // Read by position, so neither a lookup by name nor its making of lists can hide a
                // wrong order or a gap.
                const Variant value = n->properties->valueAt(i);
                EXPECT_EQ(value.type(), types[i]) << keys[i].toStdString();
                // Directives is an object as well but a table, not a list, so it is passed over
                // here; it is shared on purpose and checked below.
                if (const VariantListPtr list = value.as<VariantListClass>()) {
                    EXPECT_TRUE(list->IsEmpty()) << keys[i].toStdString();
                    EXPECT_FALSE(lists.contains(list.get())) << keys[i].toStdString();
                    lists.insert(list.get());
                }
            }
            EXPECT_EQ(n->DiceSet(), EvalServices::CurrentDiceSet());
            EXPECT_EQ(n->Value(QStringLiteral("Directives")).as<TableClass>(), EvalServices::DefaultDirectives());
            EXPECT_FALSE(n->Dropped());
            // A fresh operator already has the code of its symbol, while an expression and a roll
            // have no result yet and read as 0.
            EXPECT_EQ(n->GetValue(), c.name == std::string("operator") ? ArithClass::Add : 0);
        }
    }
    // Two nodes of each class: three base lists each, five more of an
    // expression's own and one of a roll's.
    EXPECT_EQ(lists.size(), 2 * (3 * 3 + 5 + 1));
}

} // namespace
