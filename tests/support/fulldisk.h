#pragma once
// A small file system of its own (tmpfs) for tests of saves that run out of
// room: a test puts its files in Path() while there is room, then Fill() takes
// every byte left. Mounting needs the superuser; without it Mounted() is false
// and the test skips itself.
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
    explicit FullDisk(int kilobytes = 256)
    {
        if (!mDir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        mMounted = ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        if (mMounted)
            QDir(mDir.path()).mkdir(QStringLiteral("files"));
    }
    ~FullDisk()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool Mounted() const { return mMounted; }
    // The folder for the test's own files; the filler lies beside it.
    QString Path() const { return mDir.path() + QStringLiteral("/files"); }
    QString FilePath(const QString &name) const { return Path() + u'/' + name; }
    QStringList Names() const { return QDir(Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    // Writes a file while there is room.
    bool Put(const QString &name, const QByteArray &contents) const
    {
        QFile file(FilePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush();
    }

    // Takes every byte left, a page at a time.
    void Fill() const
    {
        QFile filler(mDir.path() + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
    }

private:
    QTemporaryDir mDir;
    bool mMounted = false;
};
