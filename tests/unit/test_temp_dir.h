// A fresh folder for one test under the test temp dir: TMPDIR when it is set, else /tmp,
// so that a run with TMPDIR pointed elsewhere leaves nothing in /tmp. The caller removes it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

inline std::string MakeTestTempDir(const char* stem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / stem).string() + "XXXXXX";
    if (!mkdtemp(tmpl.data())) return std::string();
    return tmpl;
}
