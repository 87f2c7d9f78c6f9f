#pragma once
// Every kind of text field the program shows, its own and the toolkit's
// bare ones, in a program window with the application's menu bar, and the
// user's ways with them: keys through the window system, items chosen from
// the Edit menu.
#include "editor/widgets/codeeditfield.h"
#include "ui/chat/chattextfield.h"
#include "ui/controls/editfieldrelatives.h"
#include "ui/controls/expandingeditfield.h"
#include "ui/controls/piecestextfield.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/menubar.h"
#include "ui/shell/menubardispatch.h"
#include "ui/windows/modifieddotwindowclass.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <gtest/gtest.h>

namespace TextFieldTest {

struct Kind {
    const char *name;
    std::function<QWidget *()> make;
    bool multiLine;
};

inline const std::vector<Kind> &Kinds()
{
    static const std::vector<Kind> kinds = {
        {"QLineEdit", [] { return new QLineEdit; }, false},
        {"editable QComboBox",
         [] {
             auto *combo = new QComboBox;
             combo->setEditable(true);
             return combo;
         },
         false},
        {"QTextEdit", [] { return new QTextEdit; }, true},
        {"QPlainTextEdit", [] { return new QPlainTextEdit; }, true},
        {"SelectAllEditField", [] { return new SelectAllEditField; }, true},
        {"styled SelectAllEditField",
         [] {
             auto *field = new SelectAllEditField;
             field->setStyled(true);
             return field;
         },
         true},
        {"SelectAllEditField_Generic", [] { return new SelectAllEditField_Generic; }, true},
        {"ExpandingEditField", [] { return new ExpandingEditField; }, true},
        {"ChatTextField", [] { return new ChatTextField; }, true},
        {"PiecesTextField", [] { return new PiecesTextField; }, true},
    };
    return kinds;
}

// The toolkit's kinds and the program's own code editor, which is none of
// them and keeps its own Edit commands.
inline std::vector<Kind> KindsWithCodeEditor()
{
    std::vector<Kind> kinds = Kinds();
    kinds.push_back({"CodeEditField", [] { return new CodeEditField; }, true});
    return kinds;
}

inline const Kind &KindNamed(const char *name)
{
    for (const Kind &kind : Kinds())
        if (std::string_view(kind.name) == name)
            return kind;
    throw std::logic_error(name);
}

inline std::vector<Kind> MultiLineKinds()
{
    std::vector<Kind> out;
    for (const Kind &kind : Kinds())
        if (kind.multiLine)
            out.push_back(kind);
    return out;
}

inline QLineEdit *lineOf(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(field);
}

inline QString TextOf(QWidget *field)
{
    if (auto *code = dynamic_cast<CodeEditField *>(field))
        return code->Text();
    if (QLineEdit *line = lineOf(field))
        return line->text();
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return text->toPlainText();
    return static_cast<QPlainTextEdit *>(field)->toPlainText();
}

// Text the program puts in, as it does when it fills a field.
inline void Put(QWidget *field, const QString &value)
{
    if (auto *code = dynamic_cast<CodeEditField *>(field))
        return code->setText(value);
    if (QLineEdit *line = lineOf(field))
        line->setText(value);
    else if (auto *text = qobject_cast<QTextEdit *>(field))
        text->setPlainText(value);
    else
        static_cast<QPlainTextEdit *>(field)->setPlainText(value);
}

inline void SetReadOnly(QWidget *field, bool on)
{
    if (QLineEdit *line = lineOf(field))
        line->setReadOnly(on);
    else if (auto *text = qobject_cast<QTextEdit *>(field))
        text->setReadOnly(on);
    else
        static_cast<QPlainTextEdit *>(field)->setReadOnly(on);
}

inline bool Enabled(QAction *item) { return item && item->isEnabled(); }

inline QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

// The clipboard as it reads when nothing owns it: data of no format at all.
inline void EmptyClipboard() { QGuiApplication::clipboard()->setMimeData(new QMimeData); }

class ProgramWindow : public ModifiedDotWindowClass
{
public:
    ProgramWindow()
    {
        new QVBoxLayout(this);
        InstallMenuBar();
        resize(400, 300);
    }
    using ModifiedDotWindowClass::WindowMenuBar;
};

// A program window in front holding one field of a kind with the focus.
class FieldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        window = std::make_unique<ProgramWindow>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        QGuiApplication::clipboard()->clear();
    }

    // A new field of the kind, alone in the window, with the focus.
    QWidget *open(const Kind &kind)
    {
        delete field;
        field = kind.make();
        window->layout()->addWidget(field);
        field->show();
        field->setFocus();
        QApplication::processEvents();
        return field;
    }

    // A key as the user presses it, through the window system, so that the
    // menu bar's shortcuts see it first.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window->windowHandle(), k, modifiers);
        QApplication::processEvents();
    }
    void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void selectAll() { key(Qt::Key_A, Qt::ControlModifier); }

    // An item chosen from its menu: only an enabled item can be.
    static void choose(QAction *item)
    {
        ASSERT_TRUE(Enabled(item)) << item->objectName().toStdString();
        item->trigger();
        QApplication::processEvents();
    }

    std::unique_ptr<ProgramWindow> window;
    QWidget *field = nullptr;
};

} // namespace TextFieldTest
