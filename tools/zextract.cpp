// Command-line front end of the extraction engine.
//   zextract list ARCHIVE      one line per member, tab-separated; a member
//                              the engine cannot decode says why at its end
//   zextract test ARCHIVE [-P PASSWORD]
//   zextract extract ARCHIVE [-d DIR] [-P PASSWORD] [-o | -n] [PATTERN...]
// test and extract print one line per member and a summary, and end with 0
// when every selected member came out with a good CRC, 1 otherwise.
// Failures print the exception's class and message on standard error and
// end with exit code 2.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/posix/drive_map.h"
#include "platform/exceptions.h"
#include "zip/archive/helpers.h"
#include "zip/archive/member_support.h"
#include "zip/archive/zip_extractor.h"

namespace {

constexpr int kUsageError = -1;  // not an exit code: usage is printed
constexpr int kSomeFailed = 1;
constexpr int kFailure = 2;

// A path named on the command line, as a Windows path.
std::string WindowsPath(const std::string& hostPath) {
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
    zip.SetZipName(WindowsPath(args[0]));
    zip.OpenArchive();
    for (int i = 0; i < zip.Count(); ++i) {
        const zip::TZipHeaderInfo& m = zip.Member(i);
        const std::optional<std::string> unsupported = zip::UnsupportedFeature(m);
        std::printf("%d\t%u\t%llu\t%llu\t%08x\t%04x\t%s\t%s%s\n", i, m.CompressionMethod,
                    static_cast<unsigned long long>(m.CompressedSize),
                    static_cast<unsigned long long>(m.UncompressedSize), m.Crc32,
                    m.Flags, DosDateTimeText(m.DateTime).c_str(), Printable(plat::Cp1251ToUtf8(m.FullName())).c_str(),
                    unsupported ? ("\tunsupported: " + *unsupported).c_str() : "");
    }
    zip.CloseArchive();
    if (zip.UnreadEntries() == 0) return 0;
    std::fprintf(stderr, "%llu entries of the central directory could not be read\n",
                 static_cast<unsigned long long>(zip.UnreadEntries()));
    return kSomeFailed;
}

struct ExtractOptions {
    std::string archive;
    std::optional<std::string> destDir;
    std::string password;
    zip::TUZOverwriteMode overwrite = zip::Prompt;
    std::vector<std::string> patterns;
};

// Options may come in any order; everything else is the archive, then
// patterns.
std::optional<ExtractOptions> ParseExtractOptions(const std::vector<std::string>& args, bool allowSelection) {
    ExtractOptions o;
    std::vector<std::string> operands;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "-P" && hasValue) {
            o.password = args[++i];
        } else if (allowSelection && a == "-d" && hasValue) {
            o.destDir = args[++i];
        } else if (allowSelection && (a == "-o" || a == "-n")) {
            o.overwrite = a == "-o" ? zip::Always : zip::Never;
        } else if (a.size() > 1 && a[0] == '-') {
            return std::nullopt;
        } else {
            operands.push_back(a);
        }
    }
    if (operands.empty() || (!allowSelection && operands.size() != 1)) return std::nullopt;
    o.archive = operands[0];
    // Member names use backslashes and the engine's code page.
    for (auto it = operands.begin() + 1; it != operands.end(); ++it) {
        std::string pattern = plat::Utf8ToCp1251(*it);
        zip::SlashesToBackslashes(pattern);
        o.patterns.push_back(pattern);
    }
    return o;
}

// The member line of a member passed over.
std::string SkipText(zip::TSkipReason reason, const zip::TZipHeaderInfo& member) {
    switch (reason) {
        case zip::srPasswordRejected: return "password rejected";
        case zip::srFileExists: return "skipped: file exists";
        case zip::srInvalidName: return "skipped: name Windows cannot create";
        case zip::srUnknownSize: return "skipped: sizes unknown";
        case zip::srUnsupported: return "unsupported: " + zip::UnsupportedFeature(member).value_or("?");
    }
    return "skipped";
}

// Asks on the terminal; without one nothing is overwritten.
bool AskOverwrite(const std::string& fileName) {
    if (!isatty(STDIN_FILENO)) return false;
    std::fprintf(stderr, "replace %s? [y/N] ", plat::Cp1251ToUtf8(fileName).c_str());
    // C stdio rather than iostreams, whose start-up alone makes a few
    // hundred kilobytes resident.
    char answer[16];
    if (!std::fgets(answer, sizeof answer, stdin)) return false;
    if (!std::strchr(answer, '\n'))
        for (int c = 0; c != '\n' && c != EOF;) c = std::getchar();  // the rest of a long answer
    return answer[0] == 'y' || answer[0] == 'Y';
}

void ShowProgress(int percent) {
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(), std::string(kWidth - filled, ' ').c_str(),
                 percent);
    std::fflush(stderr);
}

// Extracts into destDir (a Windows path) and reports member by member.
int ExtractInto(const ExtractOptions& o, const std::string& destDir) {
    zip::TZipExtractor zip;
    zip.SetZipName(WindowsPath(o.archive));
    zip.SetDestDir(destDir);
    zip.RecreateDirs = true;
    zip.DoAll = o.patterns.empty();
    zip.FilesList = o.patterns;
    zip.OverwriteMode = o.overwrite;
    zip.Password = o.password;
    const auto memberName = [&zip](int index) { return Printable(plat::Cp1251ToUtf8(zip.EntryFullName(index))); };
    const auto report = [&](int index, const char* outcome) {
        std::printf("%s\t%s\n", memberName(index).c_str(), outcome);
    };
    const bool progress = isatty(STDERR_FILENO);
    bool progressShown = false;
    int selected = 0;
    zip.OnStartUnZipInfo = [&](zip::TZipExtractor&, int count, int64_t, bool&) { selected = count; };
    zip.OnStartUnZip = [&](zip::TZipExtractor& z, int index, const std::string&, bool&) {
        if (z.EntryName(index).empty()) report(index, "OK");  // a directory: nothing more follows
    };
    zip.OnEndUnZip = [&](zip::TZipExtractor&, int index, const std::string&) { report(index, "OK"); };
    zip.OnBadCRC = [&](zip::TZipExtractor&, uint32_t, uint32_t, int index) { report(index, "bad CRC"); };
    zip.OnSkippingFile = [&](zip::TZipExtractor& z, zip::TSkipReason reason, const std::string&, int index) {
        report(index, SkipText(reason, z.Member(index)).c_str());
    };
    zip.OnPromptForOverwrite = [](zip::TZipExtractor&, bool& overwrite, int, std::string& fileName) {
        overwrite = AskOverwrite(fileName);
    };
    zip.MessageDialog = [](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    };
    if (progress) {
        zip.OnTotalPercentDone = [&](zip::TZipExtractor&, int percent) {
            ShowProgress(percent);
            progressShown = true;
        };
    }
    const int extracted = zip.UnZip();
    if (progressShown) std::fputs("\n", stderr);
    std::printf("%d of %d members extracted\n", extracted, selected);
    return extracted == selected ? 0 : kSomeFailed;
}

int Extract(const std::vector<std::string>& args) {
    const std::optional<ExtractOptions> o = ParseExtractOptions(args, true);
    if (!o) return kUsageError;
    return ExtractInto(*o, WindowsPath(o->destDir.value_or(".")));
}

// Extracts everything into a private folder that is removed afterwards.
int Test(const std::vector<std::string>& args) {
    std::optional<ExtractOptions> o = ParseExtractOptions(args, false);
    if (!o) return kUsageError;
    o->overwrite = zip::Always;
    std::string folder = (std::filesystem::temp_directory_path() / "zextract-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create a temporary folder");
    struct Remover {
        std::string path;
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } remover{folder};
    return ExtractInto(*o, WindowsPath(folder));
}

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>& args);
};

constexpr Command kCommands[] = {
    {"list", List},
    {"test", Test},
    {"extract", Extract},
};

int Usage() {
    std::fputs(
        "usage: zextract list ARCHIVE\n"
        "       zextract test ARCHIVE [-P PASSWORD]\n"
        "       zextract extract ARCHIVE [-d DIR] [-P PASSWORD] [-o | -n] [PATTERN...]\n",
        stderr);
    return kFailure;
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
            std::fprintf(stderr, "std::exception: %s\n", e.what());
        }
        return kFailure;
    }
    return Usage();
}
