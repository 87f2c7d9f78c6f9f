// A dice set changed here whose file another copy of the program wrote since
// this one read it: a write of the user's own action asks once, naming the
// file, over the window the action came from, after the action and never
// under another question; any other write asks nothing and tells the
// console; a program ending without the quit's questions leaves the other's
// file and says so in the error log.
#include "dicesetsfixture.h"

#include "core/scriptedpromptbackend.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetcache_p.h"
#include "dice/sets/dicesetclass.h"
#include "dice/sets/dicesetvariableaccess.h"
#include "dice/sets/dicesetwriteover.h"
#include "platform/apppaths.h"
#include "support/waitfor.h"
#include "tables/tableclass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

using Button = PromptBackend::Button;

const QString kQuestion =
    QStringLiteral("The file for this dice set has changed since it was read.  Write this dice set over it?");

class DiceSetWriteOverTest : public DiceSetsTest
{
protected:
    void SetUp() override
    {
        DiceSetsTest::SetUp();
        prompts = ScriptedPromptBackend::install();
        DiceSetPtr castle = DiceSetClass::New();
        castle->SetDiceSetName(QStringLiteral("Castle"), true);
        castle->location = FolderItem::fromPath(diceSetsPath(QStringLiteral("Castle.xml")));
        Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle);
        Cache_DiceSets::Initialize(); // this copy reads the set at start
        path = diceSetsPath(QStringLiteral("Castle.xml"));
        clearConsole();
    }
    void TearDown() override
    {
        settle();
        prompts.reset();
        DiceSetsTest::TearDown();
    }

    static DiceSetPtr castle() { return Cache_DiceSets::DiceSets_GetDiceSet(QStringLiteral("Castle")); }
    static QString variable(const QByteArray &file, const QString &name)
    {
        const int at = file.indexOf(name.toUtf8());
        return at < 0 ? QString() : QString::fromUtf8(file.mid(at, 60));
    }

    // Another copy of the program, sharing the folder, wrote the set's file
    // with a variable of its own since this copy read it: its bytes.
    QByteArray writeAsAnotherCopy(const QString &value = QStringLiteral("the other copy"))
    {
        const DiceSetPtr other = castle()->Duplicate();
        other->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("fromOther"), value);
        const QByteArray text = Cache_DiceSets::DiceSetFileText(other).toUtf8();
        writeFile(path, text);
        return text;
    }
    // A variable changed here and the set written, as the user's own action
    // over the window, or as a write no user made.
    void changeHere(const QString &value, bool byUser = true)
    {
        castle()->Table_Value_Update(QStringLiteral("Variables"), QStringLiteral("hp"), value);
        if (byUser) {
            const Cache_DiceSets::UserWrites user(&window);
            Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
        } else {
            Cache_DiceSets::DiceSets_WriteSingleDiceSet(castle());
        }
    }
    // Lets every question due be asked.
    static void settle()
    {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    }
    QByteArray file() const { return readFile(path); }
    QString nativePath() const { return QDir::toNativeSeparators(path); }

    std::shared_ptr<ScriptedPromptBackend> prompts;
    QObject window;
    QString path;
};

// The user's own write: nothing is written and nothing asked while the
// action runs; then one question, naming the file, over the window. Yes
// writes this copy's set over the file; No leaves the other's file, and
// the next changes are held back unasked, the first of them telling the
// console once, naming the file; Escape decides nothing, and each next
// change asks again. The quit asks again after No and Escape.
TEST_F(DiceSetWriteOverTest, AUserWriteOverAFileAnotherCopyWroteAsksOnceAndKeepsTheAnswer)
{
    struct Case {
        const char *name;
        Button answer;
        bool writtenOver;      // after the first question
        size_t laterQuestions; // each next change asks again
        qsizetype heldLines;   // console lines of the next changes held back
    };
    const Case cases[] = {{"Yes", Button::Action, true, 0, 0},
                          {"No", Button::Cancel, false, 0, 1},
                          {"Escape", Button::Dismissed, false, 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cache_DiceSets::UpdateSingleCache(); // read afresh
        clearConsole();
        prompts->alerts.clear();
        const QByteArray other = writeAsAnotherCopy();

        prompts->alertAnswers = {c.answer};
        const QString first = QStringLiteral("first change ") + QLatin1String(c.name);
        const QString second = QStringLiteral("second change ") + QLatin1String(c.name);
        changeHere(first);
        EXPECT_EQ(prompts->alerts.size(), 0u) << "not inside the action";
        EXPECT_EQ(file(), other);
        VL_TRY_COMPARE(prompts->alerts.size(), size_t(1));
        settle();
        ASSERT_EQ(prompts->alerts.size(), 1u);
        EXPECT_EQ(prompts->alerts[0].message, kQuestion);
        EXPECT_TRUE(prompts->alerts[0].explanation.contains(nativePath()));
        EXPECT_EQ(prompts->alerts[0].parent, &window);
        EXPECT_EQ(file().contains(first.toUtf8()), c.writtenOver);
        EXPECT_EQ(file() == other, !c.writtenOver);
        EXPECT_TRUE(castle()->Table_Variables()->ValueForKey(QStringLiteral("hp"), QString()).toString()
                    == first)
            << "the change stays here";

        // The next changes of the user's.
        EXPECT_TRUE(console().isEmpty()) << console().join(u'\n').toStdString();
        prompts->alertAnswers = {Button::Dismissed};
        changeHere(second);
        settle();
        EXPECT_EQ(prompts->alerts.size(), 1u + c.laterQuestions);
        EXPECT_EQ(file().contains(second.toUtf8()), c.writtenOver);
        EXPECT_EQ(file() == other, !c.writtenOver);
        ASSERT_EQ(console().size(), c.heldLines) << console().join(u'\n').toStdString();
        if (c.heldLines > 0) {
            EXPECT_TRUE(console()[0].contains(QStringLiteral("\"Castle\" was not written")));
            EXPECT_TRUE(console()[0].contains(nativePath()));
        }
        const QString third = QStringLiteral("third change ") + QLatin1String(c.name);
        prompts->alertAnswers = {Button::Dismissed};
        changeHere(third);
        settle();
        EXPECT_EQ(prompts->alerts.size(), 1u + 2 * c.laterQuestions);
        EXPECT_EQ(file().contains(third.toUtf8()), c.writtenOver);
        EXPECT_EQ(file() == other, !c.writtenOver);
        EXPECT_EQ(console().size(), c.heldLines) << "told once for the file as it stands";

        // The quit asks about what is still held back.
        prompts->alertAnswers = {Button::Dismissed};
        const size_t before = prompts->alerts.size();
        EXPECT_EQ(Cache_DiceSets::AgreeToQuit(), c.writtenOver);
        EXPECT_EQ(prompts->alerts.size(), before + (c.writtenOver ? 0 : 1));
        Cache_DiceSets::ForgetQuitAnswers();
        prompts->alertAnswers.clear();
        EXPECT_EQ(console().size(), c.heldLines) << console().join(u'\n').toStdString();
    }
}

// One attempt asks once: a script that writes a hundred variables, each
// written at once, is asked about once, after it ran; Yes writes them all.
TEST_F(DiceSetWriteOverTest, AScriptWritingManyVariablesIsAskedAboutOnce)
{
    const QByteArray other = writeAsAnotherCopy();
    prompts->alertAnswers = {Button::Action};
    {
        const Cache_DiceSets::UserWrites user;
        for (int i = 0; i < 100; ++i)
            Cache_DiceSets::DiceSets_SetVariableString(QStringLiteral("Castle"), QStringLiteral("v%1").arg(i),
                                                       QString::number(i), true);
        settle();
        EXPECT_EQ(prompts->alerts.size(), 0u) << "not while the script runs";
    }
    EXPECT_EQ(file(), other);
    VL_TRY_COMPARE(prompts->alerts.size(), size_t(1));
    settle();
    EXPECT_EQ(prompts->alerts.size(), 1u);
    for (int i = 0; i < 100; i += 33)
        EXPECT_TRUE(file().contains(QStringLiteral("v%1").arg(i).toUtf8())) << i;
    EXPECT_FALSE(file().contains("the other copy"));
}

// A write no user made (a timer, a peer's message) asks nothing and leaves
// the other's file: the console names the file once, however often the set
// is written, and the quit asks.
TEST_F(DiceSetWriteOverTest, AWriteNoUserMadeAsksNothingAndTellsTheConsoleOnce)
{
    const QByteArray other = writeAsAnotherCopy();
    for (int i = 0; i < 3; ++i)
        changeHere(QStringLiteral("rolled %1").arg(i), false);
    settle();
    EXPECT_EQ(prompts->alerts.size(), 0u);
    EXPECT_EQ(file(), other);
    ASSERT_EQ(console().size(), 1);
    EXPECT_TRUE(console()[0].contains(nativePath()));
    EXPECT_TRUE(console()[0].contains(QStringLiteral("\"Castle\" was not written")));
    prompts->alertAnswers = {Button::Action};
    EXPECT_TRUE(Cache_DiceSets::AgreeToQuit());
    EXPECT_EQ(prompts->alerts.size(), 1u);
    Cache_DiceSets::Close();
    EXPECT_TRUE(file().contains("rolled 2"));
}

// The cache reads the files again (a set's file saved in the table editor)
// while a set's changes are held back: they give way to the file, and the
// console says so, naming it.
TEST_F(DiceSetWriteOverTest, AReloadOverHeldBackChangesSaysTheyWentNamingTheFile)
{
    const QByteArray other = writeAsAnotherCopy();
    changeHere(QStringLiteral("held back"), false);
    clearConsole();
    Cache_DiceSets::UpdateSingleCache();
    EXPECT_EQ(file(), other);
    ASSERT_EQ(console().size(), 1);
    EXPECT_TRUE(console()[0].contains(QStringLiteral("\"Castle\" were not written")));
    EXPECT_TRUE(console()[0].contains(nativePath()));
    EXPECT_EQ(castle()->Table_Variables()->ValueForKey(QStringLiteral("fromOther"), QString()).toString(),
              QStringLiteral("the other copy"));
    EXPECT_TRUE(Cache_DiceSets::AgreeToQuit()) << "nothing left to ask";
    EXPECT_EQ(prompts->alerts.size(), 0u);
}

// A question already open: a write made while it waits is no action of the
// user's (the user is answering): nothing is asked then or after it.
TEST_F(DiceSetWriteOverTest, AWriteWhileAQuestionWaitsAsksNothingInsideIt)
{
    class WritingPrompts : public ScriptedPromptBackend
    {
    public:
        Button showAlert(const Alert &alert) override
        {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            if (during) {
                const auto run = std::exchange(during, {});
                run();
                for (int turn = 0; turn < 5; ++turn)
                    QCoreApplication::processEvents();
            }
            const Button answer = ScriptedPromptBackend::showAlert(alert);
            --depth;
            return answer;
        }
        std::function<void()> during;
        int depth = 0;
        int maxDepth = 0;
    };
    auto backend = std::make_shared<WritingPrompts>();
    Prompts::setBackend(backend);
    const QByteArray other = writeAsAnotherCopy();
    backend->alertAnswers = {Button::Action};
    backend->during = [this] { changeHere(QStringLiteral("while asked")); };
    Prompts::OKtoProceed(QStringLiteral("Another question"), QString());
    settle();
    EXPECT_EQ(backend->alerts.size(), 1u);
    EXPECT_EQ(backend->maxDepth, 1);
    EXPECT_EQ(file(), other);
    EXPECT_EQ(console().size(), 1);
    prompts->alertAnswers.clear();
    Prompts::setBackend(prompts);
}

// The program ends without the quit's questions (the session ends): the
// other's file stays, and the error log names the set and its file.
TEST_F(DiceSetWriteOverTest, AnEndWithoutTheQuitsQuestionsLeavesTheFileAndLogsIt)
{
    const QString log = QDir(AppPaths::applicationFolder()).filePath(QStringLiteral("vl_ErrorLog.txt"));
    QFile::remove(log);
    const QByteArray other = writeAsAnotherCopy();
    changeHere(QStringLiteral("never asked"), false);
    Cache_DiceSets::Close();
    EXPECT_EQ(prompts->alerts.size(), 0u);
    EXPECT_EQ(file(), other);
    const QString logged = QString::fromUtf8(readFile(log));
    EXPECT_EQ(logged.count(QStringLiteral("\"Castle\" was not written as the program ended")), 1) << logged.toStdString();
    EXPECT_TRUE(logged.contains(nativePath()));
    QFile::remove(log);
}

} // namespace
