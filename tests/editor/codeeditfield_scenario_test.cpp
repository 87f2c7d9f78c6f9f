// A user's session on the test host: write a Sub with completion and
// automatic indentation, fold it, move two lines and undo, Replace All and
// undo it, save, and read the text back into a new field.
#include "codeedittestsupport.h"

#include "editor/autocompleteoptions.h"
#include "editor/widgets/clipboardtext.h"
#include "editor/widgets/findwindow.h"
#include "platform/folderitem.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

using namespace CodeEditTest;

namespace {

class ScenarioTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        FindWindow::resetShared();
        configure();
    }
    // The script editor's settings of the field.
    void configure()
    {
        field->setSyntaxDefinition(testDefinition());
        field->setDisplayLineNumbers(true);
        field->setEnableLineFoldings(true);
        field->EnableAutocomplete = true;
        field->AutocompleteOptionsForPrefix = [](const QString &prefix) -> AutocompleteOptionsPtr {
            if (!QStringLiteral("Print").startsWith(prefix, Qt::CaseInsensitive))
                return nullptr;
            auto o = std::make_shared<AutocompleteOptions>();
            o->Options << QStringLiteral("Print");
            o->LongestCommonPrefix = QStringLiteral("Print");
            return o;
        };
        field->ShouldTriggerAutocomplete = [](const QString &key, bool has) { return key == s("\t") && has; };
    }
    // Types a Sub key by key: Return auto-indents, Tab completes "Pri".
    void typeTheSub()
    {
        for (const QChar c : s("Sub Greet()\rPri\t \"hi\"\rEnd Sub\rx = 1")) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(field, Qt::Key_Return);
            else if (c == QLatin1Char('\t'))
                QTest::keyClick(field, Qt::Key_Tab);
            else
                QTest::keyClicks(field, QString(c));
            ticks += 2;
            settle(1);
        }
        settle();
    }
    void TearDown() override
    {
        FindWindow::resetShared();
        FieldTest::TearDown();
    }
};

TEST_F(ScenarioTest, WriteFoldMoveReplaceSaveAndReopen)
{
    field->setText(QString());
    typeTheSub();
    const QString written = s("Sub Greet()\r\tPrint \"hi\"\rEnd Sub\rx = 1");
    ASSERT_EQ(field->Text(), written);

    // Fold the Sub from the gutter's fold column.
    const int h = field->TextHeight();
    field->handleMouseDown(field->GutterWidth() - 3, h / 2, false);
    field->handleMouseUp(field->GutterWidth() - 3, h / 2);
    EXPECT_FALSE(field->lines()->getLine(1)->visible);
    field->UnfoldAllLines();

    // Drag the last two lines to the top, then take it back.
    field->SelectLine(2, false);
    field->changeSelection(field->CharPosAtLineNum(2), field->TextLength() - field->CharPosAtLineNum(2));
    CodeEditField::setDragRunner([&](CodeEditField *source, const QMimeData &data, const QImage &) {
        source->handleDragOver(field->GutterWidth() + 2, h / 2);
        source->handleDrop(ClipboardText::textOf(data));
    });
    int x = 0;
    int y = 0;
    field->XYAtCharPos(field->CharPosAtLineNum(2) + 2, x, y);
    field->handleMouseDown(x, y - 2, false);
    field->handleMouseDrag(x + 20, y - 2);
    EXPECT_TRUE(field->Text().startsWith(s("End Sub\rx = 1")));
    field->Undo();
    EXPECT_EQ(field->Text(), written);

    // Replace All in the find window, one Undo takes it back.
    field->setFocus();
    QApplication::processEvents();
    FindWindow *window = FindWindow::Window();
    window->show();
    window->findBox()->setEditText(s("hi"));
    window->replaceBox()->setEditText(s("hello"));
    window->replaceAllButton()->click();
    EXPECT_EQ(field->Text(), s("Sub Greet()\r\tPrint \"hello\"\rEnd Sub\rx = 1"));
    field->Undo();
    EXPECT_EQ(field->Text(), written);

    // Save, then a new field shows the text unchanged.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Greet.xml"));
    ASSERT_TRUE(field->Save(std::make_shared<FolderItem>(path)));
    EXPECT_FALSE(field->IsDirty());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    TestHost again;
    again.show();
    again.field->setText(QString::fromUtf8(saved.readAll()));
    EXPECT_EQ(again.field->Text(), written);
}

// The host as the script editor's window: the application's menu bar, Find
// opens the find window and Save writes the text to the file chosen.
class MenuHost : public TestHost, public MenuHandler
{
public:
    MenuHost() { static_cast<QGridLayout *>(layout())->setMenuBar(Menu1::instance()->MakeMenuBar(this)); }
    void MenuEnable() override
    {
        for (const char *name : {"FindFind", "FileSave"})
            if (QAction *item = Menu1::instance()->Item(QString::fromLatin1(name)))
                item->setEnabled(true);
    }
    bool MenuAction(const QString &itemName) override
    {
        if (itemName.compare(QLatin1String("FindFind"), Qt::CaseInsensitive) == 0) {
            FindWindow *window = FindWindow::Window();
            window->show();
            window->activateWindow();
            return true;
        }
        if (itemName.compare(QLatin1String("FileSave"), Qt::CaseInsensitive) == 0) {
            saved = field->Save(std::make_shared<FolderItem>(savePath));
            return true;
        }
        return false;
    }
    QString savePath;
    bool saved = false;
};

class QTestScenarioTest : public ScenarioTest
{
protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        auto made = std::make_unique<MenuHost>();
        menuHost = made.get();
        host = std::move(made);
        field = host->field;
        host->show();
        configure();
        activate(host.get());
        field->setFocus();
    }
    void TearDown() override
    {
        if (FindWindow *open = FindWindow::CurrentFindWindow())
            delete open;
        ScenarioTest::TearDown();
    }
    void activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // A menu command by its shortcut, as the user presses it in the front window;
    // the items are enabled for that window first, as opening the menu would.
    void command(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        MenuDispatch::Refresh();
        withModifiers(mods, [&] { QTest::keyClick(QApplication::focusWidget(), key, mods); });
        QApplication::processEvents();
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = {})
    {
        ticks += 100;
        withModifiers(mods, [&] { QTest::mouseClick(field, Qt::LeftButton, mods, at); });
    }
    QPoint pointAt(int offset)
    {
        int x = 0;
        int y = 0;
        field->XYAtCharPos(offset, x, y);
        return {x, y - 2};
    }
    MenuHost *menuHost = nullptr;
};

TEST_F(QTestScenarioTest, WriteFoldMoveReplaceSaveAndReopenByKeysMouseAndMenus)
{
    field->setFocus();
    field->setText(QString());
    typeTheSub();
    const QString written = s("Sub Greet()\r\tPrint \"hi\"\rEnd Sub\rx = 1");
    ASSERT_EQ(field->Text(), written);

    // A click on the fold mark in the gutter folds the Sub; a second unfolds it.
    const int h = field->TextHeight();
    click(QPoint(field->GutterWidth() - 3, h / 2));
    EXPECT_FALSE(field->lines()->getLine(1)->visible);
    click(QPoint(field->GutterWidth() - 3, h / 2));
    EXPECT_TRUE(field->lines()->getLine(1)->visible);

    // Select the last two lines (a click, a Shift-click), drag them to the top
    // and drop them there; Cmd+Z takes the move back in one step.
    click(pointAt(field->CharPosAtLineNum(2)));
    click(pointAt(field->TextLength()), Qt::ShiftModifier);
    ASSERT_EQ(field->SelText(), s("End Sub\rx = 1"));
    CodeEditField::setDragRunner([&](CodeEditField *source, const QMimeData &data, const QImage &) {
        const QPointF top(field->GutterWidth() + 2, h / 2);
        // Qt sends moves and the drop to the widget that took the enter.
        QDragEnterEvent enter(top.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(source, &enter);
        QDragMoveEvent move(top.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(source, &move);
        QDropEvent drop(top, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(source, &drop);
    });
    const QPoint grip = pointAt(field->CharPosAtLineNum(2) + 2);
    ticks += 100;
    QTest::mousePress(field, Qt::LeftButton, {}, grip);
    QTest::mouseMove(field, grip + QPoint(20, 0));
    QTest::mouseRelease(field, Qt::LeftButton, {}, grip + QPoint(20, 0));
    EXPECT_TRUE(field->Text().startsWith(s("End Sub\rx = 1"))) << field->Text().toStdString();
    command(Qt::Key_Z);
    EXPECT_EQ(field->Text(), written);

    // Cmd+F opens the find window; Replace All there, Cmd+W closes it, and
    // one Cmd+Z in the editor takes every replacement back.
    command(Qt::Key_F);
    FindWindow *window = FindWindow::CurrentFindWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isVisible());
    activate(window);
    window->findBox()->setFocus();
    window->findBox()->lineEdit()->selectAll();
    QTest::keyClicks(window->findBox(), s("hi"));
    window->replaceBox()->setFocus();
    QTest::keyClicks(window->replaceBox(), s("hello"));
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    EXPECT_EQ(field->Text(), s("Sub Greet()\r\tPrint \"hello\"\rEnd Sub\rx = 1"));
    EXPECT_EQ(window->results()->text(), s("1 Replaced"));
    command(Qt::Key_W);
    EXPECT_FALSE(FindWindow::CurrentFindWindow() && FindWindow::CurrentFindWindow()->isVisible());
    activate(menuHost);
    field->setFocus();
    command(Qt::Key_Z);
    EXPECT_EQ(field->Text(), written);

    // Cmd+S saves under the name Greet; the file read into a new field shows
    // the text unchanged.
    QTemporaryDir dir;
    menuHost->savePath = QDir(dir.path()).filePath(QStringLiteral("Greet.xml"));
    command(Qt::Key_S);
    ASSERT_TRUE(menuHost->saved);
    EXPECT_FALSE(field->IsDirty());
    QFile saved(menuHost->savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    TestHost again;
    again.show();
    again.field->setText(QString::fromUtf8(saved.readAll()));
    EXPECT_EQ(again.field->Text(), written);
}

} // namespace
