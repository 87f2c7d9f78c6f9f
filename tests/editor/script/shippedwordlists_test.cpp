// The shipped completion words: the file loads, every name a script can
// call is offered, and every offered word is a keyword, a type, a built-in,
// a host method or a class of the master library.
#include "scripteditortestsupport.h"

#include "scripting/engine/builtins.h"
#include "scripting/engine/token.h"
#include "scripting/scriptcontext.h"
#include "storage/tablefiles.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "model/variantlistclass.h"

#include <QRegularExpression>
#include <QSet>

namespace {

using namespace ScriptEditorTest;

class ShippedWordLists : public Fixture
{
protected:
    // Table name -> its words, read as the pane reads them.
    std::map<QString, QStringList> tables()
    {
        MultiTablePtr mt;
        GeneralinfoPtr header;
        EXPECT_TRUE(FileNames_PathsModule::ReadMultiTable(
            dataItem(QStringLiteral("Main_Data/TableData/ScriptsAutoCompleteList.xml")), mt, header, Variant()));
        std::map<QString, QStringList> out;
        if (!mt)
            return out;
        const VariantListPtr all = mt->Tables();
        for (const Variant &item : all->ListData) {
            const auto table = item.as<TableClass>();
            EXPECT_TRUE(table);
            QStringList words;
            for (const Variant &value : table->ValuesForColumn(0))
                words.append(value.toString());
            out[table->Name] = words;
        }
        return out;
    }
};

TEST_F(ShippedWordLists, HoldTheFourListsAndLoadWithoutAReport)
{
    const auto lists = tables();
    EXPECT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists.at(QStringLiteral("From_Inside_Roll_Script_List")), QStringList({"ReturnValue"}));
    // One blank cell: a table needs a row to have a column, and a blank word is no word.
    EXPECT_EQ(lists.at(QStringLiteral("General_Script_List")), QStringList({""}));
    EXPECT_TRUE(lists.at(QStringLiteral("RB_Master_List")).contains(QStringLiteral("ElseIf")));
    EXPECT_TRUE(TestConsole::Errors().isEmpty()) << TestConsole::Errors().join('|').toStdString();
}

TEST_F(ShippedWordLists, EveryHostMethodIsOfferedAndEveryWordIsKnown)
{
    const auto lists = tables();
    QSet<QString> offered;
    for (const auto &[name, words] : lists)
        for (const QString &word : words)
            if (!word.trimmed().isEmpty())
                offered.insert(word.toLower());
    QSet<QString> hostNames;
    for (const auto kind : {ScriptContext_Master::Kind::Menu, ScriptContext_Master::Kind::DiceRoll})
        for (const QString &name : ScriptContext_Master::Shared(kind)->methodNames()) {
            hostNames.insert(name.toLower());
            EXPECT_TRUE(offered.contains(name.toLower())) << name.toStdString() << " is not offered";
        }
    QSet<QString> classes;
    const QRegularExpression classLine(QStringLiteral("^Class\\s+(\\w+)"), QRegularExpression::MultilineOption);
    for (auto it = classLine.globalMatch(ScriptsModule::getMasterScriptLibrary()); it.hasNext();)
        classes.insert(it.next().captured(1).toLower());
    const QSet<QString> types = {"integer", "int64", "single", "double", "boolean", "string", "color",
                                 "variant", "date", "runtimeexception"};
    // Array words the parser knows by themselves.
    const QSet<QString> arrayWords = {"append", "insert", "remove", "indexof", "pop",
                                      "sort",   "shuffle", "array", "ubound"};
    for (const QString &word : offered) {
        const rbs::Tok kind = rbs::keywordKind(word);
        const bool known = (kind != rbs::Tok::Identifier && kind != rbs::Tok::Forbidden) || types.contains(word) || arrayWords.contains(word)
                           || !rbs::findBuiltins(word).empty() || hostNames.contains(word) || classes.contains(word);
        EXPECT_TRUE(known) << word.toStdString() << " is no word of the language";
    }
}

} // namespace
