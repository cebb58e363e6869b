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

int DirErrorOf(int treeError) {
  switch (treeError) {
    case 0:
      return kOk;
    case EACCES:
    case EPERM:
    case ESTALE:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENODEV:
      return kNotReady;
    default:
      return kPathNotFound;
  }
}

int RemovalErrorOf(int removalError) {
  switch (removalError) {
    case ESTALE:
      return kAccessDenied;
    case EIO:
      return kWriteFault;
    default:
      return DosErrorOf(removalError, kAccessDenied);
  }
}

}  // namespace vk::dos
