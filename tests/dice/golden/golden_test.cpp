// The golden check of the dice engine: every roll text of the corpus, rolled
// under a fixed seed, must give the value, the display run for run (text,
// font, size, colour, bold, italic, underline), the sounds and strings, the
// messages queued, what went to the network and to scripts, the variables
// written and the XML, byte for byte, that the golden file recorded.
//
// To record the golden file again after a change that is meant to change
// what users see, run this test with VL_WRITE_DICE_GOLDEN=1 in the
// environment; each part then writes its file tests/dice/golden/golden-NN.qz.
#include "goldencorpus.h"

#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "dice/eval/dicemodule.h"
#include "dice/eval/randomizer.h"
#include "dice/eval/rollclass.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/cache_directives.h"
#include "dice/sets/cache_tempvariables.h"
#include "dice/terms/termhooks.h"
#include "model/variantlistclass.h"
#include "platform/dictionary.h"
#include "support/tempdatafolder.h"
#include "tables/tableclass.h"
#include "tables/tablehooks.h"
#include "tables/tablesclasses.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kGoldenDir = QStringLiteral(VL_TESTS_DIR "/dice/golden/");
// The corpus is checked in this many parts, each from a fresh data folder, so
// that the parts run side by side.
constexpr int kShards = 12;
constexpr int kWholeXmlUpTo = 20000;

QString escaped(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\t', QStringLiteral("\\t"));
    text.replace(QChar(0x1E), QStringLiteral("\\x1e"));
    return text;
}

QString listed(const VariantListPtr &list)
{
    if (!list)
        return QStringLiteral("nil");
    QStringList items;
    for (const Variant &item : list->ListData)
        items.append(escaped(item.toString()));
    return items.join(u'\t');
}

class RollGoldenTest : public ::testing::TestWithParam<int>, protected TempDataFolder
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpDataFolder());
        XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
        Tables::RegisterClasses();
        DICE::Init_Dice();
        // The records hold the ids of template variable sets: every part
        // counts them from 1, whatever ran before it in this process.
        Cache_TempVariables::Restart();
        Cache_Directives::Initialize();
        Cache_DiceSets::Initialize();
        DICE::GetRandomizer().ClearFedDraws();
        installPeers();
        Prompts::ConsoleMessages().clear();
    }
    void TearDown() override
    {
        DiceTerms::SetNetworkHooks({});
        DiceTerms::SetScriptHooks({});
        Tables::SetTableFileLookup({});
        Cache_DiceSets::Forget();
        Cache_Directives::Forget();
        Cache_TempVariables::Clear();
        TearDownDataFolder();
    }

    // A connected game master with two others, a script "Hit" that rolls
    // "2d6+1" and a table "Loot"; what reaches them is recorded.
    struct Script : Object {
    };
    void installPeers()
    {
        DiceTerms::NetworkHooks network;
        network.isGM = [] { return true; };
        network.hasConnection = [] { return true; };
        network.everyoneElse = [] { return QStringList{"Al", "Bo"}; };
        network.hasChatWindow = [] { return true; };
        network.selectedParticipants = [] { return std::optional<QStringList>(QStringList{"Bo"}); };
        network.sendForceRoll = [this](const QString &text, const QStringList &to, bool returnPublic) {
            outside.append(QStringLiteral("sent\t") + escaped(text) + u'\t' + to.join(u',') + u'\t'
                           + (returnPublic ? u'1' : u'0'));
        };
        DiceTerms::SetNetworkHooks(network);

        DiceTerms::ScriptHooks scripts;
        scripts.getScript = [](const QString &name, const QString &) -> ObjectPtr {
            return name.compare(QStringLiteral("Hit"), Qt::CaseInsensitive) == 0 ? std::make_shared<Script>() : nullptr;
        };
        scripts.runScriptForRoll = [this](const ObjectPtr &, const QString &diceSet, const TablePtr &,
                                          const DictionaryPtr &parameters) {
            QString line = QStringLiteral("script\t") + diceSet;
            if (parameters)
                for (int i = 0; i < parameters->count(); ++i) {
                    const auto node = parameters->valueAt(i).as<BaseXMLObj>();
                    line += u'\t' + escaped(parameters->key(i)) + u'='
                            + escaped(node ? node->ToXMLString() : parameters->valueAt(i).toString());
                }
            outside.append(line);
            const RollPtr r = RollClass::New(TablePtr());
            r->Calculate(diceSet, QStringLiteral("2d6+1"), true);
            return r;
        };
        DiceTerms::SetScriptHooks(scripts);

        const TablePtr loot = TableClass::New(1, 2);
        loot->SetColumnName(0, QStringLiteral("Value"));
        loot->SetColumnName(1, QStringLiteral("Other"));
        loot->thisTable.set(0, 0, QStringLiteral("Roll=1d6+6"));
        loot->thisTable.set(0, 1, QStringLiteral("Roll=9"));
        Tables::SetTableFileLookup([loot](const QString &name, GeneralinfoPtr &, const Variant &) {
            return name == QStringLiteral("Loot") ? Variant(loot) : Variant();
        });
    }

    // One roll as the dice roller makes and shows it, then everything seen of
    // it. With bagFirst the roll is written out before anything else is asked
    // of it, so that its nodes work on their property bags from then on.
    QString record(const QString &text, int seed, bool bagFirst = false)
    {
        Prompts::ConsoleMessages().clear();
        outside.clear();
        DICE::GetRandomizer().SetSeed(seed);
        const RollPtr roll = DICE::Roll(text, DICE::RollTargetPtr(), false);
        if (bagFirst) {
            // What writing tells (a roll nested too deeply to write) is told
            // again when the record writes it.
            const QStringList before = Prompts::ConsoleMessages();
            roll->ToXMLString();
            Prompts::ConsoleMessages() = before;
        }
        QStringList lines{QStringLiteral("text\t") + escaped(text)};
        StyledTextPtr shown = StyledText::create();
        roll->Show(shown, true, false);
        lines.append(QStringLiteral("value\t") + QString::number(roll->GetValue(), 'g', 17));
        for (int i = 0; i < shown->StyleRunCount(); ++i) {
            const StyleRunPtr run = shown->StyleRun(i);
            lines.append(QStringLiteral("run\t%1\t%2\t%3\t%4\t%5%6%7")
                             .arg(escaped(run->Text()), run->Font())
                             .arg(run->Size())
                             .arg(run->TextColor().rgb(), 6, 16, QChar(u'0'))
                             .arg(QChar(run->Bold() ? u'B' : u'-'))
                             .arg(QChar(run->Italic() ? u'I' : u'-'))
                             .arg(QChar(run->Underline() ? u'U' : u'-')));
        }
        lines.append(QStringLiteral("marks\t") + (DICE::gDoNotSend().IsUpdating() ? u'S' : u'-')
                     + (DICE::gDidSetVariable().IsUpdating() ? u'V' : u'-'));
        lines.append(QStringLiteral("sounds\t") + listed(roll->RollSounds()));
        lines.append(QStringLiteral("strings\t") + listed(roll->RollStrings()));
        if (DICE::gDidSetVariable().IsUpdating()) {
            const DiceSetPtr set = Cache_DiceSets::DiceSets_CurDiceSet();
            const TablePtr variables = set ? set->Table_Variables() : nullptr;
            if (variables)
                for (int r = 0; r < variables->NumRows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < variables->NumColumns(); ++c)
                        cells.append(escaped(variables->GetCellValue(r, c).toString()));
                    lines.append(QStringLiteral("variable\t") + cells.join(u'\t'));
                }
        }
        lines.append(outside);
        // The XML of a roll runs to hundreds of kilobytes: the file keeps its
        // digest, and the whole text of the small ones to show where they part.
        const QByteArray xml = roll->ToXMLString().toUtf8();
        lines.append(QStringLiteral("xml\t%1\t").arg(xml.size())
                     + QString::fromLatin1(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toHex()));
        if (xml.size() <= kWholeXmlUpTo)
            lines.append(QStringLiteral("xmltext\t") + escaped(QString::fromUtf8(xml)));
        // Oldest first; read last so that messages of every step above count.
        const QStringList &queued = Prompts::ConsoleMessages();
        for (auto it = queued.crbegin(); it != queued.crend(); ++it)
            lines.append(QStringLiteral("message\t") + escaped(*it));
        return lines.join(u'\n');
    }

    QStringList corpus() const
    {
        return DiceGolden::GatheredTexts(kGoldenDir + QStringLiteral("rolltexts.txt"))
               + DiceGolden::GeneratedTexts(10000);
    }

    // Every text of the part rolled again must give its golden record.
    void compareWithGolden(const struct Shard &part);

    QStringList outside;
};

// The first line where two records part, with both versions of it.
std::string firstDifference(const QString &expected, const QString &actual)
{
    const QStringList want = expected.split(u'\n');
    const QStringList got = actual.split(u'\n');
    QString shown;
    int lines = 0;
    for (qsizetype i = 0; i < std::max(want.size(), got.size()) && lines < 3; ++i) {
        const QString a = i < want.size() ? want.at(i) : QStringLiteral("<none>");
        const QString b = i < got.size() ? got.at(i) : QStringLiteral("<none>");
        if (a == b)
            continue;
        // A long line (the XML) is shown from a little before where the two part.
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 200);
        shown += QStringLiteral("line %1 (from character %2)\n  golden: %3\n  now:    %4\n")
                     .arg(i + 1)
                     .arg(from)
                     .arg(a.mid(from, 600), b.mid(from, 600));
        ++lines;
    }
    return shown.toStdString();
}

// This part of the corpus: its texts and where they start in the whole.
struct Shard {
    qsizetype first;
    QStringList texts;
    QString goldenPath;
    int seedOf(qsizetype i) const { return int(first + i + 1); }
};

Shard shardOf(const QStringList &all, int shard)
{
    const qsizetype first = all.size() * shard / kShards;
    return {first, all.mid(first, all.size() * (shard + 1) / kShards - first),
            kGoldenDir + QStringLiteral("golden-%1.qz").arg(shard, 2, 10, QChar(u'0'))};
}

void RollGoldenTest::compareWithGolden(const Shard &part)
{
    QFile in(part.goldenPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << part.goldenPath.toStdString();
    const QStringList golden = DiceGolden::Unpack(in.readAll());
    ASSERT_EQ(golden.size(), part.texts.size()) << "the corpus changed: record the golden files again";
    int differing = 0;
    for (qsizetype i = 0; i < part.texts.size(); ++i) {
        // The nodes of a roll keep their values aside until their bags are
        // asked for. Every seventh roll is written out first, so that it
        // works on its bags from then on: both ways must give the record.
        const QString now = record(part.texts.at(i), part.seedOf(i), i % 7 == 3);
        if (now == golden.at(i))
            continue;
        if (differing++ == 0)
            ADD_FAILURE() << "first differing roll text (#" << part.first + i + 1 << "): «"
                          << part.texts.at(i).left(300).toStdString() << "»\n"
                          << firstDifference(golden.at(i), now);
    }
    EXPECT_EQ(differing, 0) << "roll texts whose results differ from the golden records";
}

TEST_P(RollGoldenTest, EveryRollOfTheCorpusMatchesItsGoldenRecord)
{
    const QStringList all = corpus();
    ASSERT_GT(all.size(), 10000);
    const Shard part = shardOf(all, GetParam());
    if (qEnvironmentVariableIsSet("VL_WRITE_DICE_GOLDEN")) {
        QStringList records;
        const bool trace = qEnvironmentVariableIsSet("VL_TRACE_DICE_GOLDEN");
        for (qsizetype i = 0; i < part.texts.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            records.append(record(part.texts.at(i), part.seedOf(i)));
            if (trace)
                fprintf(stderr, "%lld ms %lld %s\n", clock.elapsed(), part.first + i + 1,
                        part.texts.at(i).left(200).toUtf8().constData());
        }
        QFile out(part.goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(DiceGolden::Pack(records));
        GTEST_SKIP() << "golden file written: " << records.size() << " records";
    }
    compareWithGolden(part);
}

INSTANTIATE_TEST_SUITE_P(Parts, RollGoldenTest, ::testing::Range(0, kShards));

} // namespace
