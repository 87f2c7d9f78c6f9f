/*
 * Registers itself with the window registry when built, logs cache changes and calls to the front,
 * and reports its activation back.
 */
#pragma once
// A window stand-in for the registry: it records what it is told.
#include "storage/openwindows.h"

#include <QList>

class TestWindow : public OpenWindow
{
public:
    TestWindow(QString className, FolderItemPtr file = nullptr, bool modifiedDot = true)
        : mClassName(std::move(className)), mFile(std::move(file)), mModifiedDot(modifiedDot)
    {
        // The members are already set here, so the registry may query the window during this call.
        OpenWindows::instance().registerWindow(*this);
    }

    QString windowClassName() const override { return mClassName; }
    FolderItemPtr shownFile() const override { return mFile; }
    bool isModifiedDotWindow() const override { return mModifiedDot; }
    void cacheChanged(const FolderItemPtr &file) override
    {
        // Logged before the callback runs, so the callback already finds the file in told.
        told.append(file);
        if (onCacheChanged)
            onCacheChanged();
    }
    void showInFront() override
    {
        ++shownInFront;
        OpenWindows::instance().activated(*this);
    }

    QList<FolderItemPtr> told;
    int shownInFront = 0;
    std::function<void()> onCacheChanged;

private:
    QString mClassName;
    FolderItemPtr mFile;
    bool mModifiedDot;
};
