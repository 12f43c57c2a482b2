// The results file's third record: 76 plain characters stored as 78, with two
// check characters, so that the task book can tell whether the student edited
// the file. The layout is written down in docs/results-file.md.
#pragma once
#include <optional>
#include <string>

namespace setup {

inline constexpr size_t kCheckPlainSize = 76;
inline constexpr size_t kCheckStoredSize = 78;

// `plain` must hold exactly 76 bytes.
std::string EncodeCheckRecord(const std::string& plain);
// The 76 plain bytes, or nullopt when the stored text was altered.
std::optional<std::string> DecodeCheckRecord(const std::string& stored);

}  // namespace setup
