#pragma once
// The note file: "Root" holding the header as "GeneralInfo" (file type
// "NoteFile") and the root note as "Object". A file is read whole or not at
// all: a note element of the wrong kind, or a file without a note, fails the
// read with a report naming the file, so that nothing half-read can be saved
// over it.
#include "model/generalinfoclass.h"
#include "notes/noteclass.h"
#include "platform/folderitem.h"

namespace NoteFile {

struct Contents {
    NoteClassPtr root;     // null when the read failed
    GeneralinfoPtr header; // null when the file holds none
};

// Reads the file; a failure is reported (missing, unreadable, broken XML, no
// note, a note element of the wrong kind) and gives no root.
Contents Read(const FolderItemPtr &file);

// Writes the header and the root note to the file through a save file; the
// header gets FileType "NoteFile" and the data set the file lies in. False
// (reported) when nothing was written.
bool Write(const FolderItemPtr &file, const NoteClassPtr &root, const GeneralinfoPtr &header);

// The document text Write puts into a file.
QString DocumentText(const NoteClassPtr &root, const GeneralinfoPtr &header);

} // namespace NoteFile
