#pragma once
// Shared set-up of the table editor's tests: a private data folder, a prompt
// back end answering from a script, pop-up menus answered by item text, the
// reply-token routes and real script objects; editors made here are closed
// after each test.
#include "ui/shell/shelldatafixture.h"

#include "support/steppedclock.h"
#include "support/waitfor.h"

#include "editor/widgets/cellcodefield.h"

#include "model/generalinfoclass.h"
#include "platform/clock.h"
#include "model/xmldocuments.h"
#include "model/xmlmodule.h"
#include "scripting/scriptinghooks.h"
#include "scripting/scriptinginstall.h"
#include "ui/controls/globalgraphics.h"
#include "model/editinghooks.h"
#include "storage/datafolders.h"
#include "storage/filetypes.h"
#include "storage/storagehooks.h"
#include "tables/multitableclass.h"
#include "tables/tableclass.h"
#include "tables/tablesclasses.h"
#include "ui/controls/controlhooks.h"
#include "ui/controls/controlroutes.h"
#include "ui/controls/vl_modellistbox.h"
#include "ui/controls/selectalleditfield.h"
#include "ui/shell/shellhooks.h"
#include "ui/tableeditor/tableeditorinstall.h"
#include "ui/tableeditor/tableeditorw.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace TableEditorTest {

using vl::test::SteppedClock;

class Fixture : public ShellTest::DataFixture
{
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        Tables::RegisterClasses();
        Storage::installHooks();
        Scripting::installHooks();
        // Script cells draw their pictures through the window layer, as the program sets it up.
        ScriptsModule::ShellHooks shell;
        shell.drawEditableObject = [](const QString &label, const QString &title, Color color, int width, int height) {
            return GlobalGraphics::DrawEditableObject(label, title, color, width, height, false);
        };
        ScriptsModule::SetShellHooks(std::move(shell));
        ControlRoutes::Install();
        TableEditorInstall::Install();
        CellCodeField::Install(); // long cells are edited, as in the program
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            QStringList items;
            QAction *answer = nullptr;
            for (QAction *action : menu.actions()) {
                if (action->isSeparator()) {
                    items << QStringLiteral("-");
                    continue;
                }
                items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"))
                             + (action->isChecked() ? QStringLiteral(" (checked)") : QString());
                if (!menuAnswer.isEmpty() && action->text() == menuAnswer)
                    answer = action;
            }
            menus.append(items);
            menuAnswer.clear();
            return answer;
        });
    }
    void TearDown() override
    {
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        ControlHooks::SetMenuPopup({});
        CellTextField::SetMaker({});
        ScriptsModule::SetShellHooks({});
        // What the installation filled goes back to empty for the other tests.
        ShellHooks::Reset();
        FileTypeModule::SetWindowOpener(FileTypeModule::DataWindow::TableEditor, {});
        EditingHooks::SetModalDictionaryEditor({});
        EditingHooks::SetReplyDictionaryEditor({});
        DataFixture::TearDown();
    }

    // A table of the given columns, one kind of value per column:
    // 'i' Integer, 'd' Double, 's' String, 'b' Boolean, 'c' colour; rows counted from 0.
    static TablePtr table(int rows, const QString &kinds)
    {
        auto t = TableClass::New(rows, int(kinds.size()));
        for (int c = 0; c < kinds.size(); ++c) {
            t->SetColumnName(c, QString(QChar(u'A' + c)));
            for (int r = 0; r < rows; ++r) {
                switch (kinds.at(c).unicode()) {
                case 'i': t->thisTable.set(r, c, Variant(qint32(r))); break;
                case 'd': t->thisTable.set(r, c, Variant(r + 0.5)); break;
                case 'b': t->thisTable.set(r, c, Variant(true)); break;
                case 'c': t->thisTable.set(r, c, Variant(Color(r, 0, 0))); break;
                default: t->thisTable.set(r, c, Variant(QStringLiteral("r%1c%2").arg(r).arg(c)));
                }
            }
        }
        return t;
    }

    TableEditorW *editorOn(const TablePtr &t)
    {
        auto *editor = track(new TableEditorW());
        editor->Constructor(t);
        editor->show();
        return editor;
    }
    TableEditorW *editorOnFile(const FolderItemPtr &file, const QString &name = QString())
    {
        auto *editor = track(new TableEditorW());
        if (!editor->Constructor(file, name))
            return nullptr;
        editor->show();
        return editor;
    }
    // An editor on the file name of User_Data's TableData folder, once its
    // table is read (a long one in steps); null if it is not read in time.
    TableEditorW *editorReadFrom(const QString &name)
    {
        TableEditorW *editor = editorOnFile(tableFile(name));
        if (!editor || !QTest::qWaitFor([editor] { return !editor->Busy() && editor->myTable_Editing; },
                                        vl::test::kWaitMs))
            return nullptr;
        return editor;
    }
    TableEditorW *editorOnTables(const MultiTablePtr &tables, const QString &name = QString())
    {
        auto *editor = track(new TableEditorW());
        editor->Constructor(tables, nullptr, QStringLiteral("Untitled"), name, nullptr);
        editor->show();
        return editor;
    }
    // The editor a hook opened and showed, kept to be closed after the test
    // unless told otherwise; nil when there is none.
    TableEditorW *newEditorShown(bool keep = true)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<TableEditorW *>(w); e && e->isVisible() && !windows.contains(e))
                return keep ? track(e) : e;
        return nullptr;
    }
    template<class W>
    W *track(W *window)
    {
        windows.append(window);
        return window;
    }

    // A file in User_Data's TableData folder.
    FolderItemPtr tableFile(const QString &name) const
    {
        return FileNames_PathsModule::TableDataFolder(QStringLiteral("User_Data"))->Child(name);
    }
    FolderItemPtr writeMultiTable(const QString &name, const MultiTablePtr &tables, int cacheType = -1) const
    {
        auto header = std::make_shared<GeneralinfoClass>();
        header->FileType = QStringLiteral("MultiTableFile");
        header->cacheType = cacheType;
        const FolderItemPtr file = tableFile(name);
        QDomDocument doc;
        QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("Root")));
        XMLmodule::ToXML(Variant(header), root, doc, QStringLiteral("Object"), 1, true);
        XMLmodule::ToXML(Variant(tables), root, doc, QStringLiteral("Object"), 1, true);
        XMLmodule::IndentNode(root, 0, true);
        EXPECT_TRUE(XMLmodule::vl_WriteXML(doc, file));
        return file;
    }
    static QString text(const FolderItemPtr &file) { return QString::fromUtf8(readFileAt(file->NativePath())); }

    // The grid's text of a list cell.
    static QString cell(TableEditorW *editor, int row, int column)
    {
        return editor->TableLB->model()->index(row, column).data().toString();
    }
    static QPoint cellCentre(TableEditorW *editor, int row, int column)
    {
        return editor->TableLB->visualRect(editor->TableLB->model()->index(row, column)).center();
    }

    QList<QStringList> menus;
    QString menuAnswer;
    QList<QPointer<QWidget>> windows;
};

} // namespace TableEditorTest
