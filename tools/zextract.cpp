// Command-line front end of the extraction engine.
//   zextract list ARCHIVE   one line per member, tab-separated
// Failures print the exception's class and message on standard error and
// end with exit code 2.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/posix/drive_map.h"
#include "zip/exceptions.h"
#include "zip/zip_extractor.h"

namespace {

constexpr int kUsageError = 1;
constexpr int kFailure = 2;

// The archive named on the command line, as a Windows path.
std::string ArchivePath(const std::string& hostPath) {
    const std::string absolute = std::filesystem::absolute(hostPath).lexically_normal().string();
    return plat::posix::WindowsPathOf(absolute).value_or(plat::Utf8ToCp1251(absolute));
}

std::string DosDateTimeText(uint32_t dosDateTime) {
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t date = dosDateTime >> 16;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", (date >> 9) + 1980, (date >> 5) & 0x0F,
                  date & 0x1F, time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2);
    return text;
}

// Control characters would break the one-line-per-member format.
std::string Printable(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

int List(const std::vector<std::string>& args) {
    if (args.size() != 1) return kUsageError;
    zip::TZipExtractor zip;
    zip.SetZipName(ArchivePath(args[0]));
    zip.OpenArchive();
    for (int i = 0; i < zip.Count(); ++i) {
        const zip::TZipHeaderInfo& m = zip.Member(i);
        std::printf("%d\t%u\t%u\t%u\t%08x\t%04x\t%s\t%s\n", i, m.CompressionMethod,
                    static_cast<uint32_t>(m.CompressedSize), static_cast<uint32_t>(m.UncompressedSize), m.Crc32,
                    m.Flags, DosDateTimeText(m.DateTime).c_str(), Printable(plat::Cp1251ToUtf8(m.FullName())).c_str());
    }
    zip.CloseArchive();
    return 0;
}

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>& args);
};

constexpr Command kCommands[] = {
    {"list", List},
};

int Usage() {
    std::fputs("usage: zextract list ARCHIVE\n", stderr);
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (command.name != argv[1]) continue;
        try {
            const int result = command.run(args);
            return result == kUsageError ? Usage() : result;
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s: %s\n", e.ClassName(), plat::Cp1251ToUtf8(e.Message()).c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        return kFailure;
    }
    return Usage();
}
