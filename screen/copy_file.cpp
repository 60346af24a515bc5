#include "screen/copy_file.h"

#include <cerrno>

#include "dos/dos.h"

int16_t CopyFile(const char* source, const char* destination) {
    int in = dos_open(source, dos_o_rdonly | dos_o_binary);
    if (in < 0) return int16_t(errno);
    int out = dos_open(destination, dos_o_wronly | dos_o_creat | dos_o_trunc | dos_o_binary);
    if (out < 0) {
        int err = errno;
        dos_close(in);
        return int16_t(err);
    }
    // The DOS layer copies inside the host, with the disk writing the copy meanwhile: the
    // files are whole containers of many megabytes.
    int err = 0;
    if (dos_copy_data(in, out) < 0) err = errno != 0 ? errno : EIO;
    dos_close(in);
    if (dos_close(out) != 0 && err == 0) err = errno;
    if (err != 0) {
        // A partial copy must never be taken for the file.
        dos_remove(destination);
        return int16_t(err);
    }
    return 0;
}

int16_t CopyFileByShell(const char* source, const char* destination) {
    return CopyFile(source, destination);
}
