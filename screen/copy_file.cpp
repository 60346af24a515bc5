/*
 * Copies a file block by block through the DOS layer: CopyFile reads a block, WriteAll pushes all
 * of it out, and a read of 0 bytes ends the loop.
 */
#include "screen/copy_file.h"

#include <cerrno>
#include <new>
#include <vector>

#include "dos/dos.h"

namespace {

// Writes all n bytes; a short write that makes no progress is a failure (a full disk).
bool WriteAll(int handle, const uint8_t* data, long n) {
    while (n > 0) {
        long w = dos_write(handle, data, (unsigned long)n);
        if (w <= 0) {
            // A write of 0 bytes is given its own code here; otherwise CopyFile would report
            // whatever errno still held.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        data += w;
        n -= w;
    }
    return true;
}

}  // namespace

int16_t CopyFile(const char* source, const char* destination) {
    int in = dos_open(source, dos_o_rdonly | dos_o_binary);
    if (in < 0) return int16_t(errno);
    int out = dos_open(destination, dos_o_wronly | dos_o_creat | dos_o_trunc | dos_o_binary);
    if (out < 0) {
        int err = errno;
        dos_close(in);
        return int16_t(err);
    }
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(kCopyBufferBytes);
    } catch (const std::bad_alloc&) {
        try {
            // When memory is short, 512 bytes a round make the same copy in more rounds.
            buffer.resize(512);
        } catch (const std::bad_alloc&) {
            dos_close(in);
            dos_close(out);
            return 12;
        }
    }
    int err = 0;
    for (;;) {
        // If no read falls short, 130000 bytes arrive as 60000, 60000 and 10000, then 0.
        long got = dos_read(in, buffer.data(), buffer.size());
        if (got < 0) { err = errno != 0 ? errno : EIO; break; }
        if (got == 0) break;
        if (!WriteAll(out, buffer.data(), got)) { err = errno != 0 ? errno : EIO; break; }
    }
    dos_close(in);
    // A failed close of the destination also fails the copy, but an earlier read or write error is
    // the one reported.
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
