// The folder progress window, the hover tip and the HTML page window.
#include "core/xmlpreferences.h"
#include "ui/controls/hovertimer.h"
#include "ui/windows/floatingtipw.h"
#include "ui/windows/htmlviewerw.h"
#include "ui/windows/progressw.h"
#include "ui/windows/windowstestsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// Opening a file for writing creates no folders, so the parent is made first. A failed ASSERT
// leaves only this helper, not the test that called it.
void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class SmallWindows : public WindowsTest::QueueFixture
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(SmallWindows, ProgressCountsVisibleFilesAtAnyDepth)
{
    // Five files count: a.xml, b.xml, c.txt and the two in Sub. The folder Sub itself does not,
    // nor does .hidden, nor the files in .Invisible, whose own names have no leading dot.
    for (const char *name : {"a.xml", "b.xml", "c.txt", "Sub/d.xml", "Sub/e.xml", ".hidden", ".Invisible/1", ".Invisible/2",
                             ".Invisible/3", ".Invisible/4", ".Invisible/5"})
        touch(path(QString::fromUtf8(name)));
    ProgressW window(std::make_shared<FolderItem>(dir.path()));
    EXPECT_EQ(window.FilesPGB->maximum(), 5);
    EXPECT_EQ(window.FilesRemST->text(), "Files Remaining: 5");
    window.IncFile(1);
    window.IncFile(1);
    EXPECT_EQ(window.FilesRemST->text(), "Files Remaining: 3");
    EXPECT_EQ(window.FilesPGB->value(), 2);
    // A quarter of the way down the screen, in whole pixels: 270 on a screen 1080 high.
    EXPECT_EQ(window.geometry().top(), QGuiApplication::primaryScreen()->geometry().height() / 4);
    EXPECT_EQ(window.windowTitle(), "Progress");
    // Six steps in all against five files: the text counts on to 5 - 6 = -1, while the bar stays
    // at its maximum of 5.
    for (int i = 0; i < 4; ++i)
        window.IncFile(1);
    EXPECT_EQ(window.FilesRemST->text(), "Files Remaining: -1");
    EXPECT_EQ(window.FilesPGB->value(), 5);
}

TEST_F(SmallWindows, EmptyFolderGivesAnIndeterminateBar)
{
    QTemporaryDir empty;
    ProgressW window(std::make_shared<FolderItem>(empty.path()));
    // A QProgressBar whose minimum and maximum are both 0 shows a busy bar instead of a share
    // done.
    EXPECT_EQ(window.FilesPGB->maximum(), 0);
    EXPECT_EQ(window.FilesRemST->text(), "Files Remaining: 0");
}

TEST_F(SmallWindows, TipSitsBesideThePointerAtThePicturesSize)
{
    FloatingTipW tip;
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    tip.setMPicture(picture, QPoint(500, 300));
    tip.show();
    // The tip's corner is 4 pixels right of and below the pointer at (500, 300), so the pointer is
    // not on the tip when it appears.
    EXPECT_EQ(tip.geometry(), QRect(504, 304, 200, 200));
    EXPECT_EQ(tip.mPicture().size(), QSize(200, 200));
    EXPECT_TRUE(tip.grab().toImage().pixelColor(100, 100) == QColor(Qt::yellow));
}

TEST_F(SmallWindows, LeavingTheTipReArmsTheHoverTimer)
{
    FloatingTipW tip;
    HoverTimer timer;
    tip.mHoverTimer = &timer;
    // The enter and leave events are sent by hand, so the test does not depend on the real
    // pointer. sendEvent runs the handlers before it returns, so the results can be checked at
    // once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&tip, &enter);
    EXPECT_TRUE(tip.MouseIsOver);
    EXPECT_FALSE(timer.isActive());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tip, &leave);
    EXPECT_FALSE(tip.MouseIsOver);
    EXPECT_TRUE(timer.isActive());
    // One leave gives one timeout, not a repeating one.
    EXPECT_TRUE(timer.isSingleShot());
}

TEST_F(SmallWindows, HtmlPageTakesTheFileNameAndIsFoundAgain)
{
    touch(path("Rules.html"), "<html><body><h1>Combat</h1></body></html>");
    auto *viewer = new HtmlViewerW;
    viewer->show();
    const auto file = std::make_shared<FolderItem>(path("Rules.html"));
    viewer->LoadPage(file);
    EXPECT_EQ(viewer->Title(), "Rules.html");
    EXPECT_TRUE(viewer->HTMLViewer1->toPlainText().contains("Combat"));
    // A new FolderItem for the same path finds the viewer, so the match is on the file and not on
    // the object passed to LoadPage.
    EXPECT_EQ(HtmlViewerW::ShowingFile(std::make_shared<FolderItem>(path("Rules.html"))), viewer);
    EXPECT_EQ(HtmlViewerW::ShowingFile(std::make_shared<FolderItem>(path("Other.html"))), nullptr);
    viewer->close();
}

TEST_F(SmallWindows, MissingPageIsReportedAndChangesNothing)
{
    HtmlViewerW viewer;
    // The viewer is on the stack, so closing it must not delete it.
    viewer.setAttribute(Qt::WA_DeleteOnClose, false);
    viewer.LoadPage(std::make_shared<FolderItem>(path("gone.html")));
    EXPECT_EQ(viewer.Title(), "Info");
    EXPECT_EQ(viewer.myFile, nullptr);
    ASSERT_EQ(queue().size(), 1);
    EXPECT_TRUE(queue().first().contains("The File does not exist!"));
    // A null file is reported like a missing one: a second message, and the title stays as it was.
    viewer.LoadPage(nullptr);
    EXPECT_EQ(queue().size(), 2);
    EXPECT_EQ(viewer.Title(), "Info");
}

TEST_F(SmallWindows, HtmlPageWindowComesBackWhereItWas)
{
    XMLPreferences::InitPrefFile(QStringLiteral("Vellomar_Vado_Prefs.xml"));
    auto *first = new HtmlViewerW;
    first->show();
    // Set after show(), as a user's move would be, so this is the place that closing has to keep.
    first->setGeometry(QRect(60, 80, 300, 250));
    first->close();
    HtmlViewerW second;
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    second.show();
    EXPECT_EQ(second.geometry(), QRect(60, 80, 300, 250));
    // The page fills the width and leaves 16 of the window's 250 pixels free at the bottom.
    EXPECT_EQ(second.HTMLViewer1->geometry(), QRect(0, 0, 300, 234));
}
