/*
 * Ties a window's showing, activation and closing to its menu entry and to the hooks subclasses
 * override. The first show makes the entry and then calls Open; an accepted close removes the
 * entry and then calls Close. A close first goes through AgreeToClose, whose yes is kept until
 * that close uses it up or ForgetAgreedClose drops it. The Call_ methods are public ways in to
 * protected hooks.
 */
#include "ui/windows/modifieddotwindowclass.h"

#include "core/globalhelpers.h"
#include "model/vl_datanotifier.h"
#include "ui/shell/menubar.h"
#include "ui/shell/windowmenuitemclass.h"
#include "ui/windows/windowgeometry.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace {
// Qt shows the modified mark where the title holds this placeholder.
const QString kMark = QStringLiteral("[*]");
} // namespace

ModifiedDotWindowClass::ModifiedDotWindowClass(QWidget *parent, Qt::WindowFlags flags)
    : UndoWindowClass(parent, flags)
{
}

ModifiedDotWindowClass::~ModifiedDotWindowClass()
{
    // Covers a window destroyed without having been closed.
    removeWindowMenuItem();
}

void ModifiedDotWindowClass::setModified(bool modified)
{
    // A title set past SetTitle may lack the placeholder, and Qt then has nowhere to show the
    // mark.
    if (!windowTitle().contains(kMark))
        setWindowTitle(windowTitle() + kMark);
    setWindowModified(modified);
}

bool ModifiedDotWindowClass::Modified() const
{
    return isWindowModified();
}

void ModifiedDotWindowClass::SetTitle(const QString &title)
{
    if (myWindowMenuItem)
        myWindowMenuItem->setText(title);
    // "Notes" is stored as "Notes[*]"; Title() strips the placeholder again, and the menu entry
    // gets the plain text.
    setWindowTitle(title + kMark);
}

QString ModifiedDotWindowClass::Title() const
{
    QString title = windowTitle();
    return title.replace(kMark, QString());
}

void ModifiedDotWindowClass::SetProxyIcon(const QString &creator, const QString &fileType)
{
    Q_UNUSED(creator);
    Q_UNUSED(fileType);
}

void ModifiedDotWindowClass::StayOnScreen()
{
    // geometry() leaves out the window frame, so the title bar's height is passed separately.
    const QRect placed = WindowGeometry::StayOnScreen(geometry(), WindowGeometry::ScreenBounds(),
                                                      GlobalModule::TitleBarHeight(), Call_GetToolbarHeight());
    if (placed != geometry())
        setGeometry(placed);
}

void ModifiedDotWindowClass::CacheChanged(const FolderItemPtr &file)
{
    if (!file || !file->Exists() || file->Directory())
        return;
    // Once set, the flag stays set: nothing in this class clears it.
    if (IsEditingCacheFile(file))
        mCacheHasChanged = true;
}

void ModifiedDotWindowClass::Call_OK_Cancel_Pressed(const QString &button)
{
    OK_Cancel_Pressed(button);
}

bool ModifiedDotWindowClass::Call_IsEditingData(const Variant &data)
{
    return IsEditingData(data);
}

int ModifiedDotWindowClass::Call_GetToolbarHeight()
{
    return GetToolbarHeight();
}

void ModifiedDotWindowClass::Call_DataAvailable(const std::shared_ptr<vl_DataNotifier> &notifier)
{
    DataAvailable(notifier);
}

bool ModifiedDotWindowClass::MenuAction(const QString &itemName)
{
    // Case is ignored, so "fileclose" closes the window too.
    if (itemName.compare(QLatin1String("FileClose"), Qt::CaseInsensitive) == 0)
        return _FileClose_Action();
    if (itemName.compare(QLatin1String("WindowMinimize"), Qt::CaseInsensitive) == 0)
        return _WindowMinimize_Action();
    return UndoWindowClass::MenuAction(itemName);
}

bool ModifiedDotWindowClass::_FileClose_Action()
{
    // closeEvent may still refuse; the result is false either way.
    close();
    return false;
}

bool ModifiedDotWindowClass::_WindowMinimize_Action()
{
    showMinimized();
    return true;
}

void ModifiedDotWindowClass::EnableClassItems()
{
    Menu1::instance()->Item(QStringLiteral("FileClose"))->setEnabled(true);
}

int ModifiedDotWindowClass::InstallMenuBar()
{
    // The bar is made once; later calls just return its height. A layout must be set before the
    // first call, since one added afterwards is not handed the bar.
    if (!mMenuBar) {
        mMenuBar = Menu1::instance()->MakeMenuBar(this);
        if (layout())
            layout()->setMenuBar(mMenuBar);
        else
            mMenuBar->setGeometry(0, 0, width(), ContentTop());
    }
    return ContentTop();
}

QMenuBar *ModifiedDotWindowClass::WindowMenuBar() const
{
    return mMenuBar;
}

int ModifiedDotWindowClass::ContentTop() const
{
    // A bar the desktop shows outside the window takes no room in it.
    if (!mMenuBar || mMenuBar->isNativeMenuBar())
        return 0;
    const int forWidth = mMenuBar->heightForWidth(width());
    // A width-based height of 0 or -1 gives no usable answer, so the size hint stands in.
    return forWidth > 0 ? forWidth : mMenuBar->sizeHint().height();
}

void ModifiedDotWindowClass::resizeEvent(QResizeEvent *event)
{
    UndoWindowClass::resizeEvent(event);
    if (mMenuBar && !layout())
        mMenuBar->setGeometry(0, 0, width(), ContentTop());
}

void ModifiedDotWindowClass::showEvent(QShowEvent *event)
{
    UndoWindowClass::showEvent(event);
    // Qt sends a show event again after a hide, but the entry and Open belong to the first one.
    if (mOpened)
        return;
    mOpened = true;
    // Made before Open runs, so a SetTitle call in Open also renames the entry.
    auto *entry = new WindowMenuItemClass;
    entry->setText(Title());
    entry->myWindow = this;
    myWindowMenuItem = entry;
    if (QMenu *menu = Menu1::instance()->Menu(QStringLiteral("WindowMenu"))) {
        entry->setParent(menu);
        menu->addAction(entry);
    }
    Open();
}

bool ModifiedDotWindowClass::AgreeToClose()
{
    // Only a yes is remembered; after a Cancel the next attempt asks again.
    if (!mCloseAgreed)
        mCloseAgreed = !CancelClose();
    return mCloseAgreed;
}

void ModifiedDotWindowClass::closeEvent(QCloseEvent *event)
{
    if (!AgreeToClose()) {
        event->ignore();
        return;
    }
    // The yes serves one close: a window shown again is asked afresh.
    mCloseAgreed = false;
    event->accept();
    removeWindowMenuItem();
    Close();
}

void ModifiedDotWindowClass::changeEvent(QEvent *event)
{
    UndoWindowClass::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        if (myWindowMenuItem)
            myWindowMenuItem->setChecked(active);
        if (active)
            Activate();
        else
            Deactivate();
    } else if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        if (myWindowMenuItem)
            myWindowMenuItem->setChecked(false);
    }
}

void ModifiedDotWindowClass::removeWindowMenuItem()
{
    if (myWindowMenuItem) {
        // Deleting an action also takes it out of its menu. If the menu was destroyed first and
        // took the entry with it, the QPointer is already null and nothing is deleted twice.
        delete myWindowMenuItem.data();
        myWindowMenuItem = nullptr;
    }
}
