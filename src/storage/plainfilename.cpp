#include "storage/plainfilename.h"

namespace FileNames_PathsModule {

QString PlainFileName(const QString &name)
{
    qsizetype cut = -1;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        if (c == u'/' || c == u'\\') {
            cut = i;
            break;
        }
    }
    QString plain = name.mid(cut + 1);
    // A NUL would cut the name short inside the C library.
    plain.remove(QChar(0));
    if (plain == QLatin1String(".") || plain == QLatin1String(".."))
        return {};
    return plain;
}

} // namespace FileNames_PathsModule
