// A temporary host directory seen through its Windows path (drive Z: is the
// host's root), with helpers to lay out and inspect small fixtures.
#pragma once
#include <filesystem>
#include <string>

namespace setup_test {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Windows path of `rel` ("a\\b.txt"); the root itself without a trailing backslash.
    std::string Win(const std::string& rel = "") const;
    std::filesystem::path Host(const std::string& rel = "") const;

    void Write(const std::string& rel, const std::string& bytes) const;   // creates parents
    std::string Read(const std::string& rel) const;                       // "" when missing
    void MakeDir(const std::string& rel) const;
    bool Exists(const std::string& rel) const;

private:
    std::filesystem::path root_;
};

}  // namespace setup_test
