// A user's session on the test host: write a Sub with completion and
// automatic indentation, fold it, move two lines and undo, Replace All and
// undo it, save, and read the text back into a new field.
#include "codeedittestsupport.h"

#include "editor/autocompleteoptions.h"
#include "editor/widgets/findwindow.h"
#include "platform/folderitem.h"

#include <QComboBox>
#include <QDir>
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
    void TearDown() override
    {
        FindWindow::resetShared();
        FieldTest::TearDown();
    }
};

TEST_F(ScenarioTest, WriteFoldMoveReplaceSaveAndReopen)
{
    field->setText(QString());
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
    CodeEditField::setDragRunner([&](CodeEditField *source, const QString &text, const QImage &) {
        source->handleDragOver(field->GutterWidth() + 2, h / 2);
        source->handleDrop(text);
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

} // namespace
