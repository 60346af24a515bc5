// Names from the database (document folders and files, volume labels, overlay files) become
// parts of DOS paths: each must stay one name, so that no stored value can point the viewer
// at another folder or widen a search.
#pragma once

#include <string>

// True for a name that is one path component: not empty, not "." or "..", and without
// "\", "/", ":", "*" or "?".
bool IsSingleName(const std::string& name);

// True for a path of single names after a leading backslash ("\REPORT\JAN92.ODT").
bool IsRootedNamePath(const std::string& path);
