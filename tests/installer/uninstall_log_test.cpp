/*
 * Tests the pure uninstall-log helpers: the header line built from a profile, CRLF joining and
 * splitting that drop blank lines, and merging a new list into an existing log.
 */
#include <gtest/gtest.h>

#include "installer/uninstall_log.h"

using namespace installer;
using Lines = std::vector<std::string>;

TEST(UninstallLog, HeaderIsTheFourTextsEachFollowedByTheSeparator) {
    // With no fields given, the profile's default texts fill the header, each followed by a bar.
    const InstallProfile p = MakeInstallProfile({});
    EXPECT_EQ(UninstallHeaderLine(p),
              "Удаление Vireo|Удалить систему Vireo и связанные с ней компоненты?|"
              "Система Vireo полностью удалена.|Система Vireo удалена, за исключением следующих файлов:|");
}

TEST(UninstallLog, FormatIsCrLfWithoutBlankLines) {
    EXPECT_EQ(JoinLogLines({"H|", "C:\\a", "", "C:\\b"}), "H|\r\nC:\\a\r\nC:\\b\r\n");
    EXPECT_EQ(SplitLogLines("H|\r\n\r\nC:\\a\nC:\\b"), (Lines{"H|", "C:\\a", "C:\\b"}));
}

TEST(UninstallLog, MergeKeepsTheOldHeaderAndAddsOnlyNewLinesIgnoringCase) {
    const Lines existing{"old header|", "C:\\Z\\Vireo.exe", "C:\\Z\\Удаление Vireo.lnk"};
    const Lines list{"new header|", "c:\\z\\VIREO.EXE", "C:\\Z\\new.txt", "C:\\Z\\УДАЛЕНИЕ VIREO.LNK",
                     "C:\\Z\\New.TXT", "C:\\Z\\other"};
    // Case is ignored for Cyrillic as well as ASCII, and the new header is dropped. Duplicates
    // within the new list, such as new.txt and New.TXT, are added once in their first spelling.
    EXPECT_EQ(MergeLogLines(existing, list),
              (Lines{"old header|", "C:\\Z\\Vireo.exe", "C:\\Z\\Удаление Vireo.lnk", "C:\\Z\\new.txt",
                     "C:\\Z\\other"}));
    // A second identical installation adds nothing.
    const Lines once = MergeLogLines(existing, list);
    // Merging is idempotent: once a list has been merged, merging it again adds nothing.
    EXPECT_EQ(MergeLogLines(once, list), once);
}
