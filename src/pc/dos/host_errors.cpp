#include "pc/dos/host_errors.h"

#include <cerrno>

#include "pc/dos/dos.h"

namespace vk::dos {

int DosErrorOf(int hostErrno, int fallback) {
  switch (hostErrno) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ENXIO:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
    case EINVAL:
      return kAccessDenied;
    case EROFS:
      return kWriteProtected;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EEXIST:
      return kFileExists;
    case EXDEV:
      return kNotSameDevice;
    case EBADF:
      return kInvalidHandle;
    case ENOSPC:
    case EDQUOT:
      return kWriteFault;
    default:
      return fallback;
  }
}

}  // namespace vk::dos
