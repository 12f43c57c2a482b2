// UnZip over archives Info-ZIP zip makes here, compared with the files they
// were made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_dir.h"
#include "zip/archive/zip_extractor.h"

using namespace zip;
namespace fs = std::filesystem;

namespace {

// Incompressible bytes that are the same on every run.
std::string NoiseBytes(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 23);
    }
    return s;
}

std::string TextBytes(size_t n) {
    std::string s;
    for (int line = 0; s.size() < n; ++line) s += "line " + std::to_string(line * 7 % 1000) + " of the text\n";
    return s.substr(0, n);
}

// Text and noise by turns: deflate codes the one and stores the other, in a
// member that spans many input chunks.
std::string MixedBytes(int turns) {
    std::string s;
    for (int i = 0; i < turns; ++i) s += TextBytes(40000) + NoiseBytes(40000);
    return s;
}

// The tree every archive is made of (host-relative names).
const std::map<std::string, std::string>& Tree() {
    static const std::map<std::string, std::string> tree = {
        {"a.txt", "hello\n"},
        {"empty", ""},
        {"exact16000.bin", NoiseBytes(16000)},
        {"over16001.bin", NoiseBytes(16001)},
        {"sub/deep/noise.bin", NoiseBytes(200000)},
        {"sub/text.txt", TextBytes(300000)},
        {"sub/mixed.bin", MixedBytes(6)},
    };
    return tree;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class InfoZip : public ::testing::Test {
protected:
    void SetUp() override {
        if (Shell("zip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "Info-ZIP zip is not installed";
        src_ = fs::path(dir_.Host()) / "src";
        for (const auto& [name, data] : Tree()) {
            fs::create_directories((src_ / name).parent_path());
            std::ofstream(src_ / name, std::ios::binary) << data;
        }
    }

    // Runs zip in the source folder; "OUT" in the arguments is the archive.
    std::string Make(const std::string& name, const std::string& command) {
        const std::string archive = (fs::path(dir_.Host()) / name).string();
        std::string line = command;
        line.replace(line.find("OUT"), 3, "'" + archive + "'");
        EXPECT_EQ(Shell("cd '" + src_.string() + "' && " + line), 0) << line;
        return archive;
    }

    std::string Windows(const std::string& host) const { return dir_ / fs::relative(host, dir_.Host()).string(); }

    // Extracts the archive and checks every file of the tree; returns UnZip's count.
    int ExtractAndCompare(const std::string& hostArchive, const std::string& out) {
        TZipExtractor zip;
        zip.SetZipName(Windows(hostArchive));
        zip.SetDestDir(dir_ / out);
        zip.DoAll = true;
        zip.RecreateDirs = true;
        zip.OverwriteMode = Always;
        zip.Password = "secret";
        const int count = zip.UnZip();
        for (const auto& [name, data] : Tree()) {
            std::string winName = name;
            for (char& c : winName)
                if (c == '/') c = '\\';
            EXPECT_EQ(plat::ReadWholeFile(dir_ / (out + '\\' + winName)), data) << name;
        }
        return count;
    }

    test_support::ScratchDir dir_;
    fs::path src_;
};

TEST_F(InfoZip, ExtractsWhatItWasMadeOf) {
    // zip -r stores the two folders as entries too.
    const int members = int(Tree().size()) + 2;
    const struct {
        const char* name;
        const char* command;
    } cases[] = {
        {"stored.zip", "zip -q -0 -r OUT ."},
        {"fast.zip", "zip -q -1 -r OUT ."},
        {"best.zip", "zip -q -9 -r OUT ."},
        {"encrypted.zip", "zip -q -9 -P secret -r OUT ."},
        {"encrypted-stored.zip", "zip -q -0 -P secret -r OUT ."},
        // Written to a pipe, zip puts a data descriptor after each member.
        {"descriptors.zip", "zip -q -r - . | cat > OUT"},
        {"descriptors-encrypted.zip", "zip -q -P secret -r - . | cat > OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractAndCompare(Make(c.name, c.command), std::string("out-") + c.name), members);
    }
}

TEST_F(InfoZip, SplitArchiveRenamedToNumberedSegments) {
    const std::string last = Make("split.zip", "zip -q -0 -s 64k -r OUT .");
    // split.z01 ... split.zNN, then split.zip as the last segment; the
    // engine numbers them split.001 ... split.NNN.
    const fs::path folder = dir_.Host();
    auto infoZipSegment = [&](int n) { return folder / ((n < 10 ? "split.z0" : "split.z") + std::to_string(n)); };
    auto numbered = [&](int n) {
        const std::string digits = std::to_string(n);
        return (folder / ("split." + std::string(3 - digits.size(), '0') + digits)).string();
    };
    int segments = 1;
    while (fs::exists(infoZipSegment(segments))) ++segments;
    ASSERT_GT(segments, 3);
    for (int n = 1; n < segments; ++n) fs::rename(infoZipSegment(n), numbered(n));
    fs::rename(last, numbered(segments));
    EXPECT_EQ(ExtractAndCompare(numbered(segments), "out"), int(Tree().size()) + 2);
}

TEST_F(InfoZip, WrongPasswordRejectsEveryEncryptedMember) {
    TZipExtractor zip;
    zip.SetZipName(Windows(Make("e.zip", "zip -q -P right -r OUT .")));
    zip.SetDestDir(dir_ / "out");
    zip.DoAll = true;
    zip.RecreateDirs = true;
    zip.Password = "wrong";
    int rejected = 0;
    zip.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string&, int) {
        rejected += reason == srPasswordRejected;
    };
    // One chance in 256 per member that a wrong password passes the header
    // check; the CRC then rejects it all the same.
    EXPECT_EQ(zip.UnZip(), 2);  // the folders
    EXPECT_EQ(rejected, int(Tree().size()));
}

}  // namespace
