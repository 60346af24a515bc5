// A scratch folder per test, holding the drive table and the host directories of its
// drives, so that every DOS test starts from a known, small archive tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

class DosTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh scratch folder for the next case of a table.
    void NextCase() {
        TearDown();
        SetUp();
    }

    // Writes <root>/<rel>, creating the folders above it.
    void Put(const std::string& rel, const std::string& content);
    void MakeDir(const std::string& rel);
    std::string Get(const std::string& rel) const;
    bool HostExists(const std::string& rel) const;
    // Writes the drive table to <root>/qz-drives.conf and reads it; the dos_init result.
    int Init(const std::string& table);

    std::string root;
};
