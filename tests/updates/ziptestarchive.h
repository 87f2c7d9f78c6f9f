#pragma once
// Zip archives made for a test with libzip: entries with their bytes, Unix
// mode (a link when the mode says so) and modification time.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace UpdatesTest {

struct ZipEntry {
    QString name;
    QByteArray bytes;
    quint32 mode = S_IFREG | 0644;
    qint64 mtime = 0; // 0: now
};

inline bool MakeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry &entry : entries) {
        zip_int64_t index;
        if (entry.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(archive, entry.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the bytes when the archive is closed; entries outlives that.
            zip_source_t *source = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
            index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(entry.mode) << 16);
        if (entry.mtime > 0)
            zip_file_set_mtime(archive, zip_uint64_t(index), time_t(entry.mtime), 0);
    }
    return zip_close(archive) == 0;
}

} // namespace UpdatesTest
