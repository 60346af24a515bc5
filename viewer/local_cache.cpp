// OpenODFile and the local cache.
#include "viewer/local_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/copy_file.h"
#include "screen/message_box.h"
#include "screen/path_drive.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/container_reader.h"
#include "viewer/disk_location.h"
#include "viewer/name_checks.h"
#include "viewer/search_container.h"
#include "viewer/viewer_state.h"

LocalCacheState local_cache;

void ResetLocalCache() { local_cache = LocalCacheState{}; }

namespace {

constexpr size_t kDocPathChars = sizeof qz_doc.doc_path - 1;
// The longest cache folder: its CACHE.FIL path is one character longer than doc_path holds,
// so the stream is opened from the whole path and doc_path keeps what fits.
constexpr size_t kCacheFolderChars = 55;
constexpr size_t kStreamBufferBytes = 64 * 1024;

// The buffer of the container's stream: one container is open at a time.
char* DocStreamBuffer() {
    static std::vector<char> buffer(kStreamBufferBytes);
    return buffer.data();
}

struct CachePaths {
    std::string folder, fil, dir, dir_incoming, lock;
};

CachePaths PathsIn(const std::string& folder) {
    return {folder, folder + "\\CACHE.FIL", folder + "\\CACHE.DIR", folder + "\\CACHE.DNW",
            folder + "\\CACHE.LCK"};
}

// The lock of the cache folder, held by one program at a time from its look into CACHE.DIR
// until its CACHE.FIL is open: another program's copy is waited for, never read half-made
// nor replaced under it. The lock is a record lock on CACHE.LCK, so it goes with the program
// however that ends. A folder where it cannot be made (a missing one) is used without it;
// the copy then fails with its own message.
class CacheLock {
public:
    explicit CacheLock(const std::string& path) {
        handle_ = dos_open(path.c_str(), dos_o_rdwr | dos_o_creat | dos_o_binary);
        if (handle_ >= 0 && dos_lock(handle_, 0, 1, true) != 0) {
            dos_close(handle_);
            handle_ = -1;
        }
    }
    ~CacheLock() {
        if (handle_ >= 0) dos_close(handle_);
    }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;
    bool held() const { return handle_ >= 0; }

private:
    int handle_ = -1;
};

void CloseMountWindow() {
    if (viewer_doc.mount_window > 0) {
        CloseWindow();
        screen_state.cur_attr = screen_state.normal_attr;
    }
    viewer_doc.mount_window = 0;
}

void Fail() {
    MessageBox(service_state.msg_line1, contact_admin_text, viewer_screen.attr_alert_frame,
               viewer_screen.attr_alert_text);
    SetAbortFlag(1);
    CloseMountWindow();
}

bool StoreDocPath(const std::string& path) {
    if (path.size() > kDocPathChars) {
        SetMsgLine1("%s: Path too long --> Func(OpenODFile)", path.c_str());
        Fail();
        return false;
    }
    std::memcpy(qz_doc.doc_path, path.c_str(), path.size() + 1);
    return true;
}

std::string LineWithoutEnd(FILE* fp) {
    char buf[256];
    if (!std::fgets(buf, sizeof buf, fp)) return "";
    buf[std::strcspn(buf, "\r\n")] = '\0';
    return buf;
}

// True when CACHE.DIR names this source file on this disk.
bool CacheHolds(const CachePaths& c, const std::string& source) {
    FILE* fp = dos_fopen(c.dir.c_str(), "r");
    if (!fp) return false;
    std::string path = LineWithoutEnd(fp);
    std::string label = LineWithoutEnd(fp);
    std::fclose(fp);
    return path == source && SameLabel(label, viewer_doc.doc_volume);
}

// Free bytes of the drive that holds the cache; a path without a drive is on the current one.
// False when the drive is missing or not ready.
bool CacheDriveFree(const std::string& fil, uint64_t& free) {
    const int drive = PathDrive(fil);
    dos_dfree df{};
    if (drive < 0 || dos_getdfree(drive, &df) != 0) return false;
    free = uint64_t(df.avail_clusters) * df.sectors_per_cluster * df.bytes_per_sector;
    return true;
}

// The drive of a cache path as the message names it: the path's own, else the current one.
std::string CacheDriveName(const std::string& fil) {
    const int drive = PathDrive(fil);
    if (drive < 0) return fil.substr(0, 2);  // no letter before the colon: as it is written
    return std::string(1, char('A' + (drive > 0 ? drive - 1 : dos_getdrive()))) + ":";
}

// Writes a file's data through to the disk; false with errno.
bool CommitFile(const std::string& path) {
    int h = dos_open(path.c_str(), dos_o_rdonly | dos_o_binary);
    if (h < 0) return false;
    bool ok = dos_commit(h) == 0;
    int err = errno;
    dos_close(h);
    errno = err;
    return ok;
}

// Copies left by programs that ended during their copy; only the holder of the lock
// removes them, as no other copy can be under way then.
void RemoveLeftCopies(const CachePaths& c) {
    std::vector<std::string> names;
    dos_ffblk f;
    const std::string pattern = c.folder + "\\CACHE???.NEW";
    for (int rc = dos_findfirst(pattern.c_str(), &f, dos_a_normal); rc == 0; rc = dos_findnext(&f))
        names.push_back(f.name);
    for (const std::string& n : names) dos_remove((c.folder + "\\" + n).c_str());
}

// A name of its own for a new copy, created exclusively (CACHE000.NEW, CACHE001.NEW, ...), so
// that no two copies ever write one file. Empty with errno when none can be made.
std::string NewCopyName(const CachePaths& c) {
    for (int n = 0; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "\\CACHE%03d.NEW", n);
        const std::string path = c.folder + name;
        int h = dos_open(path.c_str(), dos_o_wronly | dos_o_creat | dos_o_excl | dos_o_binary);
        if (h >= 0) {
            dos_close(h);
            return path;
        }
        if (errno != EEXIST) return "";
    }
    errno = EEXIST;
    return "";
}

// Writes the new entry under the incoming name and commits it; false (and no incoming
// entry) when that fails: the copy is still whole, and the next view copies again.
bool WriteIncomingEntry(const CachePaths& c, const std::string& source) {
    FILE* fp = dos_fopen(c.dir_incoming.c_str(), "w");
    if (!fp) return false;
    bool ok = std::fprintf(fp, "%s\n%s\n", source.c_str(), viewer_doc.doc_volume) > 0;
    if (std::fclose(fp) != 0) ok = false;
    if (!ok || !CommitFile(c.dir_incoming)) {
        dos_remove(c.dir_incoming.c_str());
        return false;
    }
    return true;
}

// Copies the source into the cache; false after a reported failure. The caller holds the
// cache folder's lock when it could be had.
bool CopyIntoCache(const CachePaths& c, const std::string& source, bool locked) {
    dos_ffblk found;
    if (dos_findfirst(source.c_str(), &found, dos_a_normal) != 0) {
        SetMsgLine1("%s: File NOT found --> Func(OpenODFile)", source.c_str());
        Fail();
        return false;
    }
    dos_findclose(&found);
    uint64_t free = 0;
    if (!CacheDriveFree(c.fil, free)) {
        // The failed calls on that drive raised the critical error; the disk search must not
        // take it for one of its own drives.
        service_state.drive_error = 0;
        SetMsgLine1("QZ_CACHE drive %s is missing or not ready --> Func(OpenODFile)",
                    CacheDriveName(c.fil).c_str());
        Fail();
        return false;
    }
    if (uint64_t(found.size) > free) {
        SetMsgLine1("%s: File too large to copy --> Func(OpenODFile)", source.c_str());
        Fail();
        return false;
    }
    if (qz_doc.jflag != 0) ShowMountMessage();
    if (locked) RemoveLeftCopies(c);
    const std::string incoming = NewCopyName(c);
    auto copy = local_cache.copy_file ? local_cache.copy_file : CopyFile;
    int err =
        incoming.empty() ? (errno != 0 ? errno : EIO) : copy(source.c_str(), incoming.c_str());
    bool entry = false;
    if (err == 0) {
        // From here until CACHE.DIR is written again there is no entry: an interruption
        // costs a copy, never a wrong document. The old entry's file waits under the
        // incoming name to be written over with the new entry, so no file is created for
        // it (only the lock holder ever opens either name). The new entry is written and
        // committed while the disk is still writing the copy; it becomes CACHE.DIR only
        // once the copy is CACHE.FIL.
        if (dos_rename(c.dir.c_str(), c.dir_incoming.c_str()) != 0) dos_remove(c.dir.c_str());
        entry = WriteIncomingEntry(c, source);
        // The copy is on the disk before it takes CACHE.FIL's place.
        if (!CommitFile(incoming)) err = errno != 0 ? errno : EIO;
    }
    // The container replaced is released behind the call: the search goes on meanwhile.
    if (err == 0 && dos_replace(incoming.c_str(), c.fil.c_str()) != 0)
        err = errno != 0 ? errno : EIO;
    if (err != 0) {
        if (!incoming.empty()) dos_remove(incoming.c_str());
        if (entry) dos_remove(c.dir_incoming.c_str());
        SetMsgLine1("QZ_CACHE file %s failed during copy (%d) --> %s", c.fil.c_str(), err,
                    "Func(OpenODFile)");
        Fail();
        return false;
    }
    if (entry && dos_rename(c.dir_incoming.c_str(), c.dir.c_str()) != 0)
        dos_remove(c.dir_incoming.c_str());
    return true;
}

}  // namespace

std::string CacheFolder() {
    const char* v = std::getenv("QZ_CACHE");
    return v && *v ? v : "\\QZ";
}

int16_t IsMultiUser() {
    return sql_select_into(" select * from sys_def where sys_def . multiuser = 1", {}, {}) ==
                   SQL_NOTFOUND
               ? 0
               : 1;
}

void OpenODFile() {
    // One container is open at a time (its stream has the one buffer).
    CloseKeptContainer();
    CloseDocFile();
    viewer_doc.mount_window = 0;
    // Folder and file come from the document table and the label from the catalogue: each
    // must stay one name on the disk.
    const bool names_ok = IsRootedNamePath(qz_doc.doc_path) &&
                          (!IsJukeboxDisk() || IsSingleName(JukeboxFolder(viewer_doc.doc_volume)));
    if (!StoreDocPath(PathOnDisk(qz_doc.doc_path))) return;
    const std::string source = qz_doc.doc_path;
    if (!names_ok) {
        SetMsgLine1("%s: File NOT found --> Func(OpenODFile)", source.c_str());
        Fail();
        return;
    }

    std::string open_path = qz_doc.doc_path;
    local_cache.opened_multi_user = IsMultiUser();
    if (local_cache.opened_multi_user == 0) {
        if (qz_doc.jflag != 0) ShowMountMessage();
        viewer_doc.doc_fp = dos_fopen(open_path.c_str(), "rb");
    } else {
        const std::string folder = CacheFolder();
        CachePaths c = PathsIn(folder);
        if (folder.size() > kCacheFolderChars) {
            SetMsgLine1("%s: Path too long --> Func(OpenODFile)", c.fil.c_str());
            Fail();
            return;
        }
        CacheLock lock(c.lock);
        // Opened while the lock is held: no other program's copy can take its place first.
        // A cache entry whose file has gone is copied again.
        if (CacheHolds(c, source)) viewer_doc.doc_fp = dos_fopen(c.fil.c_str(), "rb");
        if (!viewer_doc.doc_fp) {
            if (!CopyIntoCache(c, source, lock.held())) return;
            viewer_doc.doc_fp = dos_fopen(c.fil.c_str(), "rb");
        }
        open_path = c.fil;
        c.fil.copy(qz_doc.doc_path, kDocPathChars);
        qz_doc.doc_path[std::min(c.fil.size(), kDocPathChars)] = '\0';
    }

    if (!viewer_doc.doc_fp) {
        int err = errno;
        SetMsgLine1("File %s could not be opened (%d) --> %s", open_path.c_str(), err,
                    "Func(OpenODFile)");
        Fail();
        return;
    }
    std::setvbuf(viewer_doc.doc_fp, DocStreamBuffer(), _IOFBF, kStreamBufferBytes);
    CloseMountWindow();
}
