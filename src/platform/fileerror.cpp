/*
 * Sorts errno values and Qt's device errors into a few codes by plain switches; the Qt mapping
 * passes its vaguer kinds to the errno one, with a fallback suited to each.
 */
#include "platform/fileerror.h"

#include <QString>

#include <cerrno>

namespace FileError {

int fromErrno(int error, int fallback)
{
    switch (error) {
    // Reached when a call failed without setting errno: the caller's fallback keeps the failure
    // from reading as NoError.
    case 0:
        return fallback;
    case ENOENT:
        return FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case ENOMEM:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return NotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
        return FileInUse;
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR:
    case EISDIR:
    case EILSEQ:
        return InvalidName;
    default:
        return fallback;
    }
}

int fromFileDevice(QFileDevice::FileError error, int systemError)
{
    switch (error) {
    case QFileDevice::NoError:
        return NoError;
    case QFileDevice::PermissionsError:
        return AccessDenied;
    case QFileDevice::ResourceError:
        // The errno outranks Qt's kind: EACCES gives AccessDenied here, while 0 gives
        // NotEnoughMemory.
        return fromErrno(systemError, NotEnoughMemory);
    case QFileDevice::OpenError:
        return fromErrno(systemError, FileNotFound);
    default:
        return fromErrno(systemError, AccessDenied);
    }
}

bool isPlainName(const QString &name)
{
    // Whole-name tests for the dots let "..." and ".hidden" pass; a backslash passes too.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(u'/') && !name.contains(QChar(0));
}

} // namespace FileError
