/*
 * Maps ZIP method numbers to names and tells why a member cannot be decoded. One fixed table
 * serves both the name lookup and the wording of a refusal. UnsupportedFeature checks in order:
 * AES members first, since their real method lies elsewhere, then encrypted members flagged for
 * strong encryption, then any method CanDecodeMethod rejects.
 */
#include "zip/archive/member_support.h"

#include "zip/decode/decode_context.h"

namespace zip {
namespace {

// WinZip's AES members carry this method; the real one is in an extra field.
constexpr uint16_t kMethodAes = 99;

struct MethodEntry {
    uint16_t number;
    const char* name;
};

// The method numbers of the application note and the writers in use.
constexpr MethodEntry kMethods[] = {
    {0, "stored"},    {1, "shrink"},       {2, "reduce 1"},      {3, "reduce 2"},
    {4, "reduce 3"},  {5, "reduce 4"},     {6, "implode"},       {7, "tokenize"},
    {8, "deflate"},   {9, "Deflate64"},    {10, "PKWARE DCL implode"},
    {12, "bzip2"},    {14, "LZMA"},        {16, "IBM z/OS CMPSC"}, {18, "IBM TERSE"},
    {19, "IBM LZ77"}, {20, "Zstandard (old number)"}, {93, "Zstandard"},
    {94, "MP3"},      {95, "XZ"},          {96, "JPEG"},         {97, "WavPack"},
    {98, "PPMd"},     {kMethodAes, "AES"},
};

// Linear search of the table; a number it lacks, such as 11, gives nullptr.
const char* KnownMethodName(uint16_t method) {
    for (const MethodEntry& m : kMethods)
        if (m.number == method) return m.name;
    return nullptr;
}

}  // namespace

std::string MethodName(uint16_t method) {
    const char* name = KnownMethodName(method);
    // An unlisted number such as 11 comes back as "method 11".
    return name ? name : "method " + std::to_string(method);
}

std::optional<std::string> UnsupportedFeature(const TZipHeaderInfo& member) {
    if (member.CompressionMethod == kMethodAes) return "AES encryption";
    // The strong-encryption flag counts only on a member that is also encrypted.
    if (member.IsEncrypted() && (member.Flags & kFlagStrongEncryption)) return "strong encryption";
    if (CanDecodeMethod(member.CompressionMethod)) return std::nullopt;
    const std::string number = "method " + std::to_string(member.CompressionMethod);
    const char* name = KnownMethodName(member.CompressionMethod);
    // Method 12 gives "method 12 (bzip2)"; an unlisted number such as 200 gives just "method 200".
    return name ? number + " (" + name + ")" : number;
}

}  // namespace zip
