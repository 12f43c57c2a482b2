// The scratch folder a fuzz target works in: each input is saved there as an
// archive (or a file of another name), and extraction goes into its "out"
// folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class TScratch {
public:
    TScratch();
    // Saves the input as the archive and returns its Windows path.
    std::string SaveArchive(const uint8_t* data, size_t size);
    // Saves the input under `name` and returns its Windows path.
    std::string Save(const std::string& name, const uint8_t* data, size_t size);
    // Windows path of the scratch folder itself.
    std::string Dir() const;
    // Windows path of the extraction folder.
    std::string OutDir() const;
    // Empties the extraction folder; aborts when anything but the archive
    // and that folder appeared beside them.
    void CleanUpAndCheck();

private:
    std::string host_;
};

}  // namespace fuzz
