// Finding the optical disk of the current document, the local cache of multi-user
// installations and the opening of the document's container.
//
// A disk sits in a single drive, where DOS sees its volume label, or in a jukebox, which
// shows every disk it holds as a folder named after the label on one drive letter. On a
// multi-user installation the container is copied into the cache folder (QZ_CACHE, else
// \QZ) as CACHE.FIL, and CACHE.DIR records which document and disk it holds.
#pragma once

#include <cstdint>
#include <string>

// Finds the disk of doc_label and sets doc_drive and doc_volume; asks for the disk while it
// is absent (Enter searches again, Esc gives up and sets the abort flag).
void CheckOpticalDisk();

// Completes doc_path with the drive (and jukebox folder), goes through the cache on a
// multi-user installation, and opens doc_fp. On failure: message, abort flag, no stream.
void OpenODFile();

// Opens the jukebox mount message window; OpenODFile closes it.
void ShowMountMessage();

// 1 when the installation is multi-user (a failing query counts as multi-user).
int16_t IsMultiUser();

// The short open sequence of the image view and the text search in one hit document:
// abort flag cleared, colours, critical-error handler, screen set-up, disk check.
void PrepareDiskAccess();

// Labels are equal when they differ only in trailing blanks: DOS reports a short label
// without the blanks that pad it in the document table.
bool SameLabel(const std::string& a, const std::string& b);

// 1 when the current document's disk is in a jukebox (jukebox_drive a letter, either case).
bool IsJukeboxDisk();

// The folder of a label on a jukebox drive: the first 8 characters, "." and characters 9 to
// 11, without their trailing blanks (and without "." when the last three are blank).
std::string JukeboxFolder(const char* label);

// The full DOS path of path (which starts with a backslash) on the disk found: doc_drive,
// for a jukebox disk the label folder of doc_volume, then path.
std::string PathOnDisk(const char* path);
