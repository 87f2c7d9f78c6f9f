#pragma once
// A small file system of its own (tmpfs) for tests of saves that run out of
// room: a test puts its files in Path() while there is room, then Fill() takes
// every byte left. It is mounted over a temporary folder, or over the folder
// given, whose contents it hides until it is unmounted. Mounting needs the
// superuser; without it Mounted() is false and the test skips itself.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/mount.h>

class FullDisk
{
public:
    explicit FullDisk(int kilobytes = 256, const QString &mountPoint = QString())
        : mPath(mountPoint.isEmpty() ? mDir.path() : mountPoint)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        mMounted = ::mount("tmpfs", QFile::encodeName(mPath).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~FullDisk()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mPath).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool Mounted() const { return mMounted; }
    QString Path() const { return mPath; }
    QString FilePath(const QString &name) const { return mPath + u'/' + name; }
    // The names in Path(), the filler left out.
    QStringList Names() const
    {
        QStringList names = QDir(mPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(kFiller);
        return names;
    }

    // Writes a file while there is room.
    bool Put(const QString &name, const QByteArray &contents) const
    {
        QFile file(FilePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush();
    }

    // Takes every byte left, a page at a time.
    void Fill() const
    {
        QFile filler(FilePath(kFiller));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
    }

private:
    inline static const QString kFiller = QStringLiteral(".filler");
    QTemporaryDir mDir;
    QString mPath;
    bool mMounted = false;
};
