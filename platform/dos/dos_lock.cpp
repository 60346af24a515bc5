// Record locks on DOS handles (INT 21h 5Ch, as SHARE gives them) and committing a file's
// data to the disk (INT 21h 68h). A lock belongs to the open handle: it goes with the
// handle's close, and with the end of the program that holds it, however it ends.
#include "dos/dos_state.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace {

int set_lock(int handle, short type, long offset, long length, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
#ifdef F_OFD_SETLKW
    const int cmd = wait ? F_OFD_SETLKW : F_OFD_SETLK;
#else
    const int cmd = wait ? F_SETLKW : F_SETLK;
#endif
    int r;
    do r = fcntl(handle, cmd, &fl);
    while (r < 0 && errno == EINTR);
    if (r < 0 && (errno == EAGAIN || errno == EACCES)) errno = EACCES;  // DOS: lock violation
    return r < 0 ? -1 : 0;
}

}  // namespace

int dos_lock(int handle, long offset, long length, bool wait) {
    return set_lock(handle, F_WRLCK, offset, length, wait);
}

int dos_unlock(int handle, long offset, long length) {
    return set_lock(handle, F_UNLCK, offset, length, false);
}

int dos_commit(int handle) {
    int r;
    do r = fsync(handle);
    while (r < 0 && errno == EINTR);
    return r < 0 ? -1 : 0;
}
