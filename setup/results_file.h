// "Results.vro": fixed 79-byte records (a length byte and 78 bytes of CP866
// text). The setup program owns the first three: the header with the owner
// name, the program directory, and the check record. Later records belong to
// the task book and survive every rewrite of the header.
#pragma once
#include <string>

namespace setup {

inline constexpr size_t kRecordTextSize = 78;
inline constexpr size_t kRecordSize = kRecordTextSize + 1;
inline constexpr int kDefaultHeaderN = 10;

// Statuses of ReadResultsHeader and UpdateResultsHeader.
enum ResultsStatus : int {
    rsOk = 0,
    rsNoFile = -1,
    rsCannotOpen = -2,
    rsTooShort = -3,
    rsNoDirectory = -10,
};

struct ResultsHeader {
    std::string ownerName;
    int n = kDefaultHeaderN;   // the task book's number; only preserved here
    std::string envCode;       // upper-cased, "" when the header has no tail
};

// The environment code as the window holds it: "ZOLT1" is "ZOLT" and 1.
struct EnvCode {
    std::string prefix;
    int number = 0;
    std::string Text() const { return prefix + std::to_string(number); }
};

// Parses a header record already converted to CP1251.
ResultsHeader ParseHeaderRecord(const std::string& text);
// Splits an environment code into its prefix and trailing number.
EnvCode SplitEnvCode(const std::string& code);

// `dir` "" means the current directory; a trailing backslash is ignored.
int ReadResultsHeader(const std::string& dir, ResultsHeader& header);
// The code held for `dir`'s results file: from its header, or "" and 0.
EnvCode ReadHeldEnvCode(const std::string& dir);
// Rewrites record 1 keeping the owner name and N; returns a status.
int UpdateResultsHeader(const std::string& dir, const std::string& envCode);

// Creates or truncates `dir`'s "Results.vro" (dir with a trailing backslash)
// with the three records. The directory record names `programDir`.
// Throws EInOutError when the file cannot be written.
void WriteNewResultsFile(const std::string& dir, const std::string& ownerName,
                         const std::string& headerTail, const std::string& programDir);

struct CheckRecordFields {
    bool readable = false;     // false: missing, too short, or altered
    std::string ownerName;     // 25 characters, padded with spaces
    std::string reserved;      // 18 characters
};
CheckRecordFields ReadCheckRecord(const std::string& dir);

// The path of the results file in `dir` (with or without a trailing backslash).
std::string ResultsFilePath(const std::string& dir);

}  // namespace setup
