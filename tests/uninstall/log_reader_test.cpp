/*
 * Tests the reading of uninstall log text. The first line must hold exactly four nonempty texts,
 * each ended by "|". Every later CRLF-separated line must be a full file path. ReadUninstallLog
 * returns either an UninstallLog or a LogRefusal that names the reason and the 1-based line, and
 * one bad line refuses the whole log. The first test builds its text with the installer's own
 * header and joining functions, so the reader and the writer are checked against each other.
 */
#include <gtest/gtest.h>

#include "installer/profile.h"
#include "installer/uninstall_log.h"
#include "uninstall/log_reader.h"

using namespace uninstall;

TEST(UninstallLogReading, ReadsWhatTheInstallerWrites) {
    // An empty input gives the default profile, whose texts the expectations below spell out.
    const installer::InstallProfile profile = installer::MakeInstallProfile({});
    const std::vector<std::string> written = {installer::UninstallHeaderLine(profile), "C:\\Program Files\\ZOLT\\Vireo.exe",
                                              "C:\\Program Files\\ZOLT\\SAMPLES\\Подкаталог\\a.pas",
                                              "C:\\Users\\User\\Desktop\\Vireo.lnk"};
    const LogReading reading = ReadUninstallLog(installer::JoinLogLines(written));
    ASSERT_TRUE(std::holds_alternative<UninstallLog>(reading));
    const UninstallLog& log = std::get<UninstallLog>(reading);
    EXPECT_EQ(log.texts.title, "Удаление Vireo");
    EXPECT_EQ(log.texts.question, "Удалить систему Vireo и связанные с ней компоненты?");
    EXPECT_EQ(log.texts.doneMessage, "Система Vireo полностью удалена.");
    EXPECT_EQ(log.texts.remainingHeading, "Система Vireo удалена, за исключением следующих файлов:");
    // The files are every written line after the header, in order and unchanged, including the
    // non-ASCII directory name.
    EXPECT_EQ(log.files, std::vector<std::string>(written.begin() + 1, written.end()));
}

TEST(UninstallLogReading, ForwardSlashesBecomeBackslashes) {
    // "a|b|c|d|" is the smallest header the reader accepts.
    const LogReading reading = ReadUninstallLog("a|b|c|d|\r\nC:/ZOLT/KV4.pdf\r\n");
    ASSERT_TRUE(std::holds_alternative<UninstallLog>(reading));
    EXPECT_EQ(std::get<UninstallLog>(reading).files, std::vector<std::string>{"C:\\ZOLT\\KV4.pdf"});
}

TEST(UninstallLogReading, RefusesTheWholeLogForABadHeaderOrPath) {
    using R = LogRefusal::Reason;
    const struct {
        const char* log;
        R reason;
        int line;
    } cases[] = {
        {"", R::NoHeader, 1},
        {"\r\n\r\n", R::NoHeader, 1},
        {"C:\\ZOLT\\Vireo.exe\r\n", R::NoHeader, 1},
        {"a|b|c|\r\nC:\\ZOLT\\a\r\n", R::NoHeader, 1},          // three texts
        {"a|b|c|d|e|\r\nC:\\ZOLT\\a\r\n", R::NoHeader, 1},      // five
        {"a|b|c|d\r\nC:\\ZOLT\\a\r\n", R::NoHeader, 1},         // the last separator missing
        {"a||c|d|\r\nC:\\ZOLT\\a\r\n", R::NoHeader, 1},         // an empty text
        {"a|b|c|d|\r\nZOLT\\a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\ZOLT\\a\r\n\\ZOLT\\a.txt\r\n", R::NotAFullFilePath, 3},
        {"a|b|c|d|\r\nC:ZOLT\\a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\n\\\\server\\share\\a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\ZOLT\\..\\Windows\\win.ini\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\ZOLT\\.\\a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:/ZOLT/../a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\ZOLT\\.. \\a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\ZOLT\\...\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\ZOLT\\SAMPLES\\\r\n", R::NotAFullFilePath, 2},   // a directory's form
        {"a|b|c|d|\r\nC:\\ZOLT\\\\a.txt\r\n", R::NotAFullFilePath, 2},
        {"a|b|c|d|\r\nC:\\\r\n", R::NotAFullFilePath, 2},
    };
    // Each case must be refused, for the stated reason and at the stated line; the log text is
    // streamed into any failure message.
    for (const auto& c : cases) {
        const LogReading reading = ReadUninstallLog(c.log);
        ASSERT_TRUE(std::holds_alternative<LogRefusal>(reading)) << c.log;
        EXPECT_EQ(std::get<LogRefusal>(reading).reason, c.reason) << c.log;
        EXPECT_EQ(std::get<LogRefusal>(reading).line, c.line) << c.log;
    }
}

// The cases above refuse segments made only of dots, even with a trailing space. A dot inside a
// name, a name that starts with a dot, and non-ASCII names are still full file paths.
TEST(UninstallLogReading, NamesWithDotsAreFilePaths) {
    for (const char* path : {"C:\\ZOLT\\KV4.pdf", "d:\\a\\.profile", "C:\\a..b\\x", "C:\\Программы\\Vireo\\Vireo.lnk"})
        EXPECT_TRUE(IsFullFilePath(path)) << path;
}
