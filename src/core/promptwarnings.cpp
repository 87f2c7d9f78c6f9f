// The fixed wordings of file problems and time-outs. Each opens with a
// one-line heading and two line ends, which the console sets in bold.
#include "core/prompts.h"
#include "platform/folderitem.h"
#include "platform/text.h"

namespace Prompts {

namespace {

QString twoLineEnds()
{
    return Text::EndOfLine() + Text::EndOfLine();
}

// A null file gives an empty path, so a warning about a missing FolderItem still appears, just
// without a path line.
QString pathOf(const std::shared_ptr<FolderItem> &file)
{
    return file ? file->NativePath() : QString();
}

// The part brings its own separator. An empty caller therefore adds nothing at all, neither a
// blank line nor a bare label.
QString callerPart(const QString &caller)
{
    return caller.isEmpty() ? QString() : twoLineEnds() + QStringLiteral("Caller: ") + caller;
}

// Joins heading, body and path with a blank line between them; the caller part follows directly
// because it starts with its own blank line. The heading must come first and stay on one line, or
// the console's bold setting no longer matches it.
void fileWarning(const QString &heading, const QString &body, const std::shared_ptr<FolderItem> &file,
                 const QString &caller)
{
    MsgBox_vl(heading + twoLineEnds() + body + twoLineEnds() + pathOf(file) + callerPart(caller));
}

} // namespace

void FileDoesNotExistWarning(const std::shared_ptr<FolderItem> &file, const QString &caller)
{
    fileWarning(QStringLiteral("Error! The File does not exist!"),
                QStringLiteral("When attempting to access the file below, the file could not be accessed!"), file, caller);
}

void FileNotReadableWarning(const std::shared_ptr<FolderItem> &file, const QString &caller)
{
    fileWarning(QStringLiteral("Error! The File could not be read!"),
                QStringLiteral("When attempting to access the file below, it could not be read!"), file, caller);
}

void FileNotWriteableWarning(const std::shared_ptr<FolderItem> &file, const QString &caller)
{
    fileWarning(QStringLiteral("Error! The File could not be written!"),
                QStringLiteral("When attempting to access the file below, it could not be written!"), file, caller);
}

void InvalidFileWarning(const std::shared_ptr<FolderItem> &file)
{
    // The empty caller makes the message end with the path.
    fileWarning(QStringLiteral("Error! File could not be opened!"),
                QStringLiteral("VL does not know what type of file this is:"), file, QString());
}

// Builds its message without fileWarning, since there is no path to show and an empty one would
// leave a gap before the caller.
void NilFileWarning(const QString &caller)
{
    MsgBox_vl(QStringLiteral("Error! The File was NIL!") + twoLineEnds()
              + QStringLiteral("When attempting to access a file it was returned as NIL!") + callerPart(caller));
}

void TimeoutError(const QString &location)
{
    // The location is added unconditionally, so an empty one still shows its label.
    MsgBox_vl(QStringLiteral("Timeout Error!") + twoLineEnds()
              + QStringLiteral("The application timed out while attempting to perform a task!") + Text::EndOfLine()
              + QStringLiteral("Error Location: ") + location);
}

} // namespace Prompts
