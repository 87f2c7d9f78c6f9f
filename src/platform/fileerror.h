#pragma once
// The framework's file error codes, which FolderItem::LastErrorCode reports and
// the program turns into messages. System errors are folded onto them.
#include <QFileDevice>

namespace FileError {

enum Code {
    NoError = 0,
    DestDoesNotExist = 100, // "Destination does not exist."
    FileNotFound = 101,     // "File not found."
    AccessDenied = 102,     // "Access denied."
    NotEnoughMemory = 103,  // "Out of memory." (also no room left on the disk)
    FileInUse = 104,        // "File in use." (also: an item of that name is in the way)
    InvalidName = 105,      // "Invalid name."
};

// The code for a failed system call's errno; fallback when errno tells nothing.
int fromErrno(int error, int fallback);

// The code for a Qt file device error, using errno where Qt's kinds are too coarse.
int fromFileDevice(QFileDevice::FileError error, int systemError);

// True when a name can stand for one item inside a folder: not empty, no
// separator, no NUL, not "." or "..".
bool isPlainName(const QString &name);

} // namespace FileError
