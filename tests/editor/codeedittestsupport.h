#pragma once
// The code editor control under test: a host laid out like the script
// editor (the control with its two scroll bars), fake ticks, a beep counter,
// a keyboard whose modifiers the test sets, and a record of the events.
#include "editor/gapbuffer.h"
#include "editor/highlightdefinition.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "editor/textline.h"
#include "editor/widgets/codeeditfield.h"
#include "editor/widgets/findwindow.h"
#include "core/prompts.h"
#include "platform/clock.h"
#include "ui/shell/modifierkeys.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace CodeEditTest {

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The script editor's arrangement: the field, a vertical bar at its right
// and a horizontal bar below it; the bars drive the field's scroll position.
class TestHost : public QWidget
{
public:
    explicit TestHost(int width = 500, int height = 300)
    {
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        field = new CodeEditField(this);
        vertical = new QScrollBar(Qt::Vertical, this);
        horizontal = new QScrollBar(Qt::Horizontal, this);
        grid->addWidget(field, 0, 0);
        grid->addWidget(vertical, 0, 1);
        grid->addWidget(horizontal, 1, 0);
        field->Open = [this] {
            field->SetScrollbars(horizontal, vertical);
            field->setTextFont(QStringLiteral("DejaVu Sans Mono"));
            field->setTextSize(10);
            field->setBackColor(Color::fromRgb(0xFFFFFF));
        };
        QObject::connect(vertical, &QScrollBar::valueChanged, [this](int v) { field->setScrollPosition(v); });
        QObject::connect(horizontal, &QScrollBar::valueChanged, [this](int v) { field->setScrollPositionX(v); });
        resize(width, height);
    }
    CodeEditField *field;
    QScrollBar *vertical;
    QScrollBar *horizontal;
};

class FieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageCenter::resetForTests();
        Clock::setTicksSource([this] { return ticks; });
        Prompts::setBeepHook([this] { ++beeps; });
        ModifierKeys::SetSource([this] { return modifiers; });
        host = std::make_unique<TestHost>();
        field = host->field;
        host->show();
        field->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        host.reset();
        ModifierKeys::SetSource({});
        Prompts::setBeepHook({});
        Clock::setTicksSource({});
        CodeEditField::setDragRunner({});
        MessageCenter::resetForTests();
    }

    // Types each character as its own key, the clock moving one tick a key.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            field->HandleKeyDown(QString(c));
            ++ticks;
        }
    }
    void key(int code) { field->HandleKeyDown(QString(QChar(code))); }
    // The middle of the row at a character's left edge.
    QPoint pointOf(int offset)
    {
        int x = 0;
        int y = 0;
        field->XYAtCharPos(offset, x, y);
        return {x, y - field->TextHeight() / 2};
    }
    void withModifiers(Qt::KeyboardModifiers mods, const std::function<void()> &run)
    {
        const Qt::KeyboardModifiers before = modifiers;
        modifiers = mods;
        run();
        modifiers = before;
    }
    // Lets the idle highlighter finish and the queued messages arrive.
    void settle(int rounds = 20)
    {
        for (int i = 0; i < rounds; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }
    std::vector<QString> events;
    void recordEvents()
    {
        field->TextChanged = [this] { events.push_back(QStringLiteral("TextChanged")); };
        field->TextInserted = [this](int o, const QString &t) {
            events.push_back(QStringLiteral("TextInserted(%1,%2)").arg(o).arg(t));
        };
        field->TextRemoved = [this](int o, const QString &t) {
            events.push_back(QStringLiteral("TextRemoved(%1,%2)").arg(o).arg(t));
        };
        field->SelChanged = [this](int l, int c, int n) {
            events.push_back(QStringLiteral("SelChanged(%1,%2,%3)").arg(l).arg(c).arg(n));
        };
    }

    qint64 ticks = 1000;
    int beeps = 0;
    Qt::KeyboardModifiers modifiers;
    std::unique_ptr<TestHost> host;
    CodeEditField *field = nullptr;
};

// The field focused, with the find window's shared state fresh.
class FindFieldTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        FindWindow::resetShared();
        field->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(CodeEditField::CurrentFocusedField(), field);
    }
    void TearDown() override
    {
        FindWindow::resetShared();
        FieldTest::TearDown();
    }
};

// A small definition: keywords, block markers for Sub/End Sub and If/End If,
// and Sub names as symbols.
inline HighlightDefinitionPtr testDefinition()
{
    auto def = std::make_shared<HighlightDefinition>();
    const bool ok = def->loadFromFile(QStringLiteral(VL_SHIPPED_DATA_DIR
                                                     "/Main_Data/MiscellaneousData/ScriptSyntax.xml"));
    EXPECT_TRUE(ok);
    return def;
}

} // namespace CodeEditTest
