#include "setup/results_file.h"

#include <cctype>
#include <optional>
#include <random>
#include <vector>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/system.h"
#include "setup/check_record.h"
#include "setup/environment.h"
#include "setup/failure.h"
#include "setup/oem_text.h"

namespace setup {
namespace {

constexpr size_t kOwnerWidth = 25;
constexpr size_t kReservedWidth = 18;
constexpr size_t kShortPathLimit = 69;   // what a 70-character buffer holds
constexpr char kCheckTag[] = "T3";

std::string PadTo(std::string text, size_t width) {
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

std::string EncodeRecord(const std::string& oemText) {
    const std::string text = PadTo(oemText, kRecordTextSize);
    return static_cast<char>(kRecordTextSize) + text;
}

// The text of a raw record, cut to the record's stated length.
std::string RecordText(const std::string& raw) {
    const size_t length = std::min<size_t>(static_cast<unsigned char>(raw[0]), kRecordTextSize);
    return raw.substr(1, length);
}

std::string DirectoryRecordText(const std::string& programDir) {
    const std::string shortForm = plat::ShortPathName(plat::ExcludeTrailingBackslash(programDir)).value_or("");
    // A short form too long for the task book's buffer is left out rather than cut
    // into a path that names some other directory.
    return shortForm.size() <= kShortPathLimit ? shortForm : std::string();
}

// Drawn straight from the system's random source: a generator seeded with one
// 32-bit value could not give sixteen digits their full range.
std::string RandomDigits(std::random_device& rng, size_t count) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string out;
    for (size_t i = 0; i < count; ++i) out += static_cast<char>('0' + digit(rng));
    return out;
}

std::string PlainCheckRecord(const std::string& ownerName) {
    std::random_device rng;
    const int number = std::uniform_int_distribution<int>(100, 999)(rng);
    return kCheckTag + PadTo(ownerName, kOwnerWidth) + std::to_string(number) + std::string(12, ' ') +
           RandomDigits(rng, 16) + std::string(kReservedWidth, ' ');
}

// The first `count` records of `dir`'s results file, or a negative status.
struct RawRecords {
    int status = rsOk;
    std::vector<std::string> records;
};

RawRecords ReadLeadingRecords(const std::string& dir, size_t count) {
    const std::string base = dir.empty() ? plat::GetCurrentDir() : dir;
    if (!plat::DirectoryExists(plat::ExcludeTrailingBackslash(base)) && !plat::DirectoryExists(base))
        return {rsNoDirectory, {}};
    const std::string path = ResultsFilePath(base);
    if (!plat::FileExists(path)) return {rsNoFile, {}};
    plat::MakeWritable(path);
    plat::FileHandle file = plat::FileHandle::Open(path, plat::FileHandle::Mode::Read);
    if (!file.Valid()) return {rsCannotOpen, {}};
    if (file.Size() / static_cast<int64_t>(kRecordSize) <= 2) return {rsTooShort, {}};
    RawRecords result;
    for (size_t i = 0; i < count; ++i) {
        std::string raw(kRecordSize, '\0');
        if (file.Read(raw.data(), raw.size()) != static_cast<int64_t>(raw.size())) return {rsCannotOpen, {}};
        result.records.push_back(raw);
    }
    return result;
}

}  // namespace

std::string ResultsFilePath(const std::string& dir) {
    return plat::IncludeTrailingBackslash(dir) + kResultsFileName;
}

ResultsHeader ParseHeaderRecord(const std::string& text) {
    ResultsHeader header;
    const std::string trimmed = plat::Trim(text);
    const size_t bar = trimmed.rfind('|');
    if (bar == std::string::npos) {
        header.ownerName = trimmed;
        return header;
    }
    header.ownerName = trimmed.substr(0, bar);
    const std::string tail = trimmed.substr(bar + 1);
    size_t digits = 0;
    while (digits < tail.size() && std::isdigit(static_cast<unsigned char>(tail[digits]))) ++digits;
    // More than two digits is out of range anyway; this also keeps stoi safe.
    const int n = digits > 0 && digits <= 2 ? std::stoi(tail.substr(0, digits)) : 0;
    header.n = n >= 4 && n <= 40 && n % 2 == 0 ? n : kDefaultHeaderN;
    header.envCode = plat::AsciiUpper(tail.substr(digits));
    return header;
}

EnvCode SplitEnvCode(const std::string& code) {
    size_t start = code.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(code[start - 1]))) --start;
    EnvCode result{code.substr(0, start), 1};
    const std::string digits = code.substr(start);
    // Long digit runs would overflow; they are not a positive number we can hold.
    if (!digits.empty() && digits.size() <= 9) {
        const int n = std::stoi(digits);
        if (n > 0) result.number = n;
    }
    return result;
}

int ReadResultsHeader(const std::string& dir, ResultsHeader& header) {
    const RawRecords raw = ReadLeadingRecords(dir, 2);
    if (raw.status != rsOk) return raw.status;
    std::string text = OemToAnsi(RecordText(raw.records[0]));
    header = ParseHeaderRecord(text);
    return rsOk;
}

EnvCode ReadHeldEnvCode(const std::string& dir) {
    ResultsHeader header;
    if (ReadResultsHeader(dir, header) != rsOk) return {};
    return SplitEnvCode(header.envCode);
}

int UpdateResultsHeader(const std::string& dir, const std::string& envCode) {
    ResultsHeader header;
    const int status = ReadResultsHeader(dir, header);
    if (status < 0) return status;
    const std::string text =
        AnsiToOem(header.ownerName + "|" + std::to_string(header.n) + plat::AsciiUpper(envCode));
    const std::string path = ResultsFilePath(dir.empty() ? plat::GetCurrentDir() : dir);
    plat::MakeWritable(path);
    // The whole file is rewritten beside itself: a write cut short must not
    // cost the task book's records after the header.
    std::optional<std::string> bytes = plat::ReadWholeFile(path);
    if (!bytes || bytes->size() < kRecordSize) return rsCannotOpen;
    bytes->replace(0, kRecordSize, EncodeRecord(text));
    if (!plat::WriteFileAtomically(path, *bytes)) return rsCannotOpen;
    return status;
}

void WriteNewResultsFile(const std::string& dir, const std::string& ownerName,
                         const std::string& headerTail, const std::string& programDir) {
    const std::string path = ResultsFilePath(dir);
    plat::MakeWritable(path);
    const std::string bytes = EncodeRecord(AnsiToOem(ownerName) + headerTail) +
                              EncodeRecord(AnsiToOem(DirectoryRecordText(programDir))) +
                              EncodeRecord(EncodeCheckRecord(AnsiToOem(PlainCheckRecord(ownerName))));
    // A file replaced is replaced whole or not at all.
    if (!plat::WriteFileAtomically(path, bytes)) throw EInOutError("Cannot create file \"" + path + "\"");
}

CheckRecordFields ReadCheckRecord(const std::string& dir) {
    const RawRecords raw = ReadLeadingRecords(dir, 3);
    if (raw.status != rsOk) return {};
    const std::string stored = RecordText(raw.records[2]);
    const std::optional<std::string> plain = DecodeCheckRecord(stored);
    if (!plain) return {};
    const std::string text = OemToAnsi(*plain);
    return {true, text.substr(2, kOwnerWidth), text.substr(58, kReservedWidth)};
}

}  // namespace setup
