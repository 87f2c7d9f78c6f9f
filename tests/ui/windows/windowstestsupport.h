#pragma once
// Shared set-up of the window tests: an empty message queue with a silent
// beep, a control that records the undo items applied to it, and a window
// that keeps the answers its prompts send back.
#include "core/prompts.h"
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "support/waitfor.h"
#include "ui/windows/controlref.h"
#include "ui/windows/modifieddotwindowclass.h"
#include "ui/windows/msgconsolew.h"
#include "ui/windows/undoitemclass.h"

#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace WindowsTest {

// A window that asked a prompt, keeping each list of answers it sends.
class PrompterRequester : public ModifiedDotWindowClass
{
public:
    std::vector<VariantListPtr> answers;

protected:
    void DataAvailable(const std::shared_ptr<vl_DataNotifier> &token) override
    {
        answers.push_back(token->myData.as<VariantListClass>());
    }
};

// Starts each test with no queued message, no message console on show and
// no console hook.
class QueueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A console an earlier test left on show keeps itself answerable
        // over the questions to come: its timer, at any turn, puts it over
        // the question in front, and a key half pressed there is lost.
        delete MsgConsoleW::OpenConsole();
        Prompts::ConsoleMessages().clear();
        Prompts::setBeepHook([] {});
    }
    void TearDown() override
    {
        Prompts::setBeepHook({});
        Prompts::ConsoleMessages().clear();
    }
    const QStringList &queue() const { return Prompts::ConsoleMessages(); }
};

// A control holding one text: applying an item sets the text the item
// records and answers an item that restores the text found; with
// answerNil it changes the text but answers nil.
class TextControl : public QWidget, public UndoableControl
{
public:
    explicit TextControl(QString kind = QStringLiteral("SelectAllEditField"), QWidget *parent = nullptr)
        : QWidget(parent), kind(std::move(kind))
    {
    }
    QString UndoControlClass() const override { return kind; }
    UndoItemPtr ApplyUndoItem(const UndoItemPtr &item) override
    {
        const QString before = text;
        text = item->GetData_fromKey(QStringLiteral("Text")).toString();
        applied << text;
        return answerNil ? nullptr : itemFor(before);
    }
    UndoItemPtr itemFor(const QString &t)
    {
        auto data = std::make_shared<Dictionary>();
        data->setValue(QStringLiteral("Text"), Variant(t));
        const QString type = kind == QLatin1String("VL_ListBox") ? QStringLiteral("Listbox Undo") : kind;
        return std::make_shared<UndoItemClass>(ControlRef::variantOf(this), type, data);
    }
    Variant ref() { return ControlRef::variantOf(this); }

    QString kind;
    QString text;
    QStringList applied;
    bool answerNil = false;
};

// The events of a while run, a turn of timer among them however slow the
// machine: what that turn changes (the console's timer keeps it answerable
// over a dialog) has had its chance to show.
inline void RunThroughATurnOf(QTimer *timer)
{
    ASSERT_TRUE(timer && timer->isActive());
    QSignalSpy turns(timer, &QTimer::timeout);
    QTest::qWait(300);
    VL_TRY_VERIFY(!turns.isEmpty());
}

} // namespace WindowsTest
