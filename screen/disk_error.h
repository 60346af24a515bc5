// The critical-error handler the viewer installs before it touches a disk: it records the
// error code in drive_error and tells DOS to ignore the error.
#pragma once

#include "dos/dos.h"

int DiskErrorHandler(unsigned device_error, unsigned error_code, void* device_header);
// Installs DiskErrorHandler with the DOS layer.
void InstallDiskErrorHandler();
