// Replays every file of the folders (or files) given through the fuzz
// target, in name order, so that the corpus runs as a test of the normal
// build. A crash or a sanitizer report fails the test; the run says which
// input it was at.
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (!info.isDir()) {
            inputs.append(info.filePath());
            continue;
        }
        const QDir dir(info.filePath());
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            inputs.append(dir.filePath(name));
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs given\n");
        return 1;
    }
    for (const QString &path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(QFileInfo(path).fileName()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs replayed\n", static_cast<long long>(inputs.size()));
    return 0;
}
