#pragma once
// Writing the whole text of an XML file the way every XML writer of the
// program does: a nil file, a folder or a file that cannot be written is
// warned about; creating the file is retried for up to 180 ticks (3 s) before
// a time-out is reported; the text goes through a save file, so a failed
// write leaves the old file whole and is reported, never passed off as saved.
#include <QByteArray>
#include <QString>
#include <memory>

class FolderItem;

namespace XmlFileWriter {

// Ticks (1/60 s) that creating a file may keep failing before it is a time-out.
constexpr qint64 kCreateTimeoutTicks = 180;

// A missing file counts as writeable when its folder exists and takes files.
bool Writeable(const FolderItem &file);

// True when the bytes were written. On a time-out the warning's location is
// timeoutLocation followed by the file's name.
bool Write(const std::shared_ptr<FolderItem> &file, const QByteArray &bytes, const QString &timeoutLocation);
// The same for text, written as UTF-8 without an encoded copy of the whole.
bool WriteText(const std::shared_ptr<FolderItem> &file, const QString &text, const QString &timeoutLocation);

} // namespace XmlFileWriter
