/*
 * Keeps the latest critical error in service_state, cut to 16 bits; each overwrites the last.
 */
#include "screen/disk_error.h"

#include "screen/service_state.h"

int DiskErrorHandler(unsigned /*device_error*/, unsigned error_code, void* /*device_header*/) {
    service_state.drive_error = uint16_t(error_code);
    return dos_hard_ignore;
}

void InstallDiskErrorHandler() { dos_harderr(DiskErrorHandler); }
