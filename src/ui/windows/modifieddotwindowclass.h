#pragma once
// The base of nearly every window: on top of undo it gives the window its
// Window-menu entry (following the title, ticked while the window is in
// front), File > Close and Window > Minimize, the modified mark, the rule that
// keeps it on a screen, the flag that a file it edits was rewritten, and the
// hooks through which other parts of the program reach it without knowing
// its class (editing data, OK/Cancel, toolbar height, replies).
#include "platform/folderitem.h"
#include "ui/windows/undowindowclass.h"

#include <QPointer>

class QMenuBar;
class WindowMenuItemClass;
class vl_DataNotifier;

class ModifiedDotWindowClass : public UndoWindowClass
{
    Q_OBJECT
public:
    explicit ModifiedDotWindowClass(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~ModifiedDotWindowClass() override;

    // The window's Window-menu entry; null before the window first opens.
    QPointer<WindowMenuItemClass> myWindowMenuItem;

    // The modified mark: the window's own modified state.
    virtual void setModified(bool modified);
    virtual bool Modified() const;
    // Sets the entry's text (when there is one), then the window's title.
    virtual void SetTitle(const QString &title);
    // The title as the user reads it.
    QString Title() const;
    // The proxy icon of the title: nothing on this platform.
    virtual void SetProxyIcon(const QString &creator, const QString &fileType);
    // Moves the window back onto its screen.
    virtual void StayOnScreen();
    void placementStayOnScreen() override { StayOnScreen(); }
    // Notes that a file this window edits was rewritten (nothing is reloaded).
    virtual void CacheChanged(const FolderItemPtr &file);
    bool CacheHasChanged() const { return mCacheHasChanged; }
    bool isModifiedDotWindow() const override { return true; }
    void cacheChanged(const FolderItemPtr &file) override { CacheChanged(file); }

    virtual void Call_OK_Cancel_Pressed(const QString &button);
    virtual bool Call_IsEditingData(const Variant &data);
    virtual int Call_GetToolbarHeight();
    virtual void Call_DataAvailable(const std::shared_ptr<vl_DataNotifier> &notifier);

    // The bar of the application's menus at the top of this window; null for
    // windows without one (dialogs, floating windows, prompts).
    QMenuBar *WindowMenuBar() const;
    // Where the window's content begins, below its menu bar; 0 without one.
    int ContentTop() const;

    bool MenuAction(const QString &itemName) override;
    // Closes the window; the command counts as not handled.
    virtual bool _FileClose_Action();

    // Puts the window's save question ahead of its closing (a quit asks every
    // window before it closes any): True when it may close, and the close
    // that follows takes that answer without asking again.
    bool AgreeToClose();
    // Forgets that answer, once another window kept the program open.
    void ForgetAgreedClose() { mCloseAgreed = false; }
    // Asked before a quit asks anything: True when the window has work the
    // quit must wait for (a save in progress). The quit then asks nothing
    // and closes nothing, and the window asks for it again
    // (QuitWindows::QuitAgain) once that work has ended.
    virtual bool HoldQuit() { return false; }
    virtual bool _WindowMinimize_Action();

protected:
    // Events for subclasses, raised after the class's own work.
    virtual void Open() {}
    virtual void Close() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    // True keeps the window open (a save question answered Cancel).
    virtual bool CancelClose() { return false; }
    virtual bool IsEditingCacheFile(const FolderItemPtr &file) { Q_UNUSED(file); return false; }
    virtual void OK_Cancel_Pressed(const QString &button) { Q_UNUSED(button); }
    virtual bool IsEditingData(const Variant &data) { Q_UNUSED(data); return false; }
    virtual int GetToolbarHeight() { return 0; }
    virtual void DataAvailable(const std::shared_ptr<vl_DataNotifier> &notifier) { Q_UNUSED(notifier); }

    void EnableClassItems() override;

    // Puts the application's menus in a bar across the top of this document
    // window. A window with a layout has the layout place the bar; otherwise
    // the bar follows the window's width and the content is placed from
    // ContentTop(), which this returns.
    int InstallMenuBar();

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

    bool mCacheHasChanged = false;

private:
    void removeWindowMenuItem();
    bool mOpened = false;
    bool mCloseAgreed = false;
    QPointer<QMenuBar> mMenuBar;
};
