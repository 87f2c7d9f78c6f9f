#pragma once
// A file or folder by path, with the operations of the framework's FolderItem.
// Every operation sets LastErrorCode: 0 when it worked, else one of the codes
// in FileError. Nothing throws. Items sit in Variants, so they are shared
// through FolderItemPtr; an item that follows its file (rename, move) changes
// for every holder, as the framework's did.
#include "platform/date.h"
#include "platform/fileerror.h"
#include "platform/object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

class FolderItem : public Object
{
public:
    // The item at a path; a relative path is taken from the current folder.
    explicit FolderItem(const QString &path);
    static FolderItemPtr fromPath(const QString &path);
    // The path with every link resolved; empty when nothing is there.
    static QString CanonicalPath(const QString &path);

    QString className() const override { return QStringLiteral("FolderItem"); }

    // --- What the item is ----------------------------------------------------
    QString Name() const;
    QString AbsolutePath() const { return mPath; }
    QString NativePath() const;
    bool Exists() const;
    bool Directory() const;  // an existing folder
    bool Visible() const;    // not a dot name, not marked hidden
    bool IsReadable() const;
    bool IsWriteable() const;
    qint64 Length() const;   // bytes of a file; 0 for a folder or a missing item
    Date ModificationDate() const;

    // The containing folder; nil at the top of the file system.
    FolderItemPtr Parent() const;
    // The item of that name inside this folder (it need not exist). A name
    // that is not a plain name (separator, "..", empty) gives nil and code 105.
    FolderItemPtr Child(const QString &name) const;

    // Items of the folder sorted by name (letter case ignored), hidden ones
    // included. Count() reads the folder afresh; Item(i), 1-based, uses the
    // listing of the last Count() and gives nil outside 1..Count().
    int Count() const;
    FolderItemPtr Item(int index) const;

    // --- Operations ----------------------------------------------------------
    // Copies or moves into the destination when it is an existing folder,
    // otherwise to the destination path. An existing item at the target is
    // never replaced (code 104). A moved item follows its file.
    bool CopyFileTo(const FolderItem &destination);
    bool MoveFileTo(const FolderItem &destination);
    // Renames in place; the item follows its file.
    bool SetName(const QString &newName);
    // Deletes a file or an empty folder.
    bool Delete();
    // Creates the folder; its parent must exist. An existing folder is fine.
    bool CreateAsFolder();
    // Moves the item to the desktop trash.
    bool MoveToTrash();

    // --- Contents ------------------------------------------------------------
    // The whole file, or nothing with the error code set.
    std::optional<QByteArray> ReadAllBytes() const;
    std::optional<QString> ReadAllText() const; // UTF-8
    // Replaces the whole file through a save file: when the write fails the old
    // file stays whole and the call returns false.
    bool WriteAllBytes(const QByteArray &data);
    bool WriteAllText(const QString &text); // UTF-8

    // The Mac file type and creator: none on this platform.
    QString MacType() const { return QString(); }
    QString MacCreator() const { return QString(); }

    int LastErrorCode() const { return mLastError; }

private:
    bool fail(int code) const;
    bool succeed() const;
    bool failFromErrno(int fallback) const;
    // The path a copy or move into destination lands on, or empty with the code set.
    QString targetPathFor(const FolderItem &destination) const;
    QStringList listing() const;
    // The path of the named item inside this folder.
    QString childPath(const QString &name) const;

    QString mPath;
    mutable int mLastError = 0;
    mutable std::optional<QStringList> mListing;
};

namespace MacFileTypes {

// The framework stamped files with a Mac type and creator; this platform has
// none, so nothing is done.
void SetTypeAndCreator(const FolderItem &file, const QString &macType, const QString &macCreator);

} // namespace MacFileTypes
