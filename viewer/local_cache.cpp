// OpenODFile and the local cache.
#include "viewer/local_cache.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "program/qzglobal.h"
#include "screen/copy_file.h"
#include "screen/message_box.h"
#include "screen/path_drive.h"
#include "screen/screen_state.h"
#include "screen/window.h"
#include "sql/sql.h"
#include "viewer/disk_location.h"
#include "viewer/name_checks.h"
#include "viewer/viewer_state.h"

LocalCacheState local_cache;

void ResetLocalCache() { local_cache = LocalCacheState{}; }

namespace {

constexpr size_t kDocPathChars = sizeof qz_doc.doc_path - 1;
constexpr size_t kStreamBufferBytes = 64 * 1024;

struct CachePaths {
    std::string fil, dir, incoming, dir_incoming;
};

CachePaths PathsIn(const std::string& folder) {
    return {folder + "\\CACHE.FIL", folder + "\\CACHE.DIR", folder + "\\CACHE.NEW", folder + "\\CACHE.DNW"};
}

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
uint64_t CacheDriveFree(const std::string& fil) {
    const int drive = PathDrive(fil);
    dos_dfree df{};
    if (drive < 0 || dos_getdfree(drive, &df) != 0) return 0;
    return uint64_t(df.avail_clusters) * df.sectors_per_cluster * df.bytes_per_sector;
}

// Records the new entry. When that fails the copy is still whole; the next view copies again.
void WriteCacheDir(const CachePaths& c, const std::string& source) {
    FILE* fp = dos_fopen(c.dir_incoming.c_str(), "w");
    if (!fp) return;
    bool ok = std::fprintf(fp, "%s\n%s\n", source.c_str(), viewer_doc.doc_volume) > 0;
    if (std::fclose(fp) != 0) ok = false;
    if (!ok || dos_rename(c.dir_incoming.c_str(), c.dir.c_str()) != 0) dos_remove(c.dir_incoming.c_str());
}

// Copies the source into the cache; false after a reported failure.
bool CopyIntoCache(const CachePaths& c, const std::string& source) {
    dos_ffblk found;
    if (dos_findfirst(source.c_str(), &found, dos_a_normal) != 0) {
        SetMsgLine1("%s: File NOT found --> Func(OpenODFile)", source.c_str());
        Fail();
        return false;
    }
    dos_findclose(&found);
    if (uint64_t(found.size) > CacheDriveFree(c.fil)) {
        SetMsgLine1("%s: File too large to copy --> Func(OpenODFile)", source.c_str());
        Fail();
        return false;
    }
    if (qz_doc.jflag != 0) ShowMountMessage();
    auto copy = local_cache.copy_file ? local_cache.copy_file : CopyFile;
    int err = copy(source.c_str(), c.incoming.c_str());
    if (err == 0) {
        // From here until CACHE.DIR is written again there is no entry: an interruption
        // costs a copy, never a wrong document.
        dos_remove(c.dir.c_str());
        if (dos_rename(c.incoming.c_str(), c.fil.c_str()) != 0) err = errno != 0 ? errno : EIO;
    }
    if (err != 0) {
        dos_remove(c.incoming.c_str());
        SetMsgLine1("QZ_CACHE file %s failed during copy (%d) --> %s", c.fil.c_str(), err, "Func(OpenODFile)");
        Fail();
        return false;
    }
    WriteCacheDir(c, source);
    return true;
}

}  // namespace

std::string CacheFolder() {
    const char* v = std::getenv("QZ_CACHE");
    return v && *v ? v : "\\QZ";
}

int16_t IsMultiUser() {
    return sql_select_into(" select * from sys_def where sys_def . multiuser = 1", {}, {}) == SQL_NOTFOUND ? 0 : 1;
}

void OpenODFile() {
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

    if (IsMultiUser() == 0) {
        if (qz_doc.jflag != 0) ShowMountMessage();
    } else {
        CachePaths c = PathsIn(CacheFolder());
        if (c.fil.size() > kDocPathChars) {
            SetMsgLine1("%s: Path too long --> Func(OpenODFile)", c.fil.c_str());
            Fail();
            return;
        }
        bool hit = false;
        if (CacheHolds(c, source)) {
            // A cache entry whose file has gone is copied again.
            FILE* probe = dos_fopen(c.fil.c_str(), "rb");
            if (probe) {
                std::fclose(probe);
                hit = true;
            }
        }
        if (!hit && !CopyIntoCache(c, source)) return;
        std::memcpy(qz_doc.doc_path, c.fil.c_str(), c.fil.size() + 1);
    }

    viewer_doc.doc_fp = dos_fopen(qz_doc.doc_path, "rb");
    if (!viewer_doc.doc_fp) {
        int err = errno;
        SetMsgLine1("File %s could not be opened (%d) --> %s", qz_doc.doc_path, err, "Func(OpenODFile)");
        Fail();
        return;
    }
    std::setvbuf(viewer_doc.doc_fp, nullptr, _IOFBF, kStreamBufferBytes);
    CloseMountWindow();
}
