/*
 * Checks the wording of the installer's completion and write-error messages. The completion report
 * is assembled from a product profile, six failure lists and two facts. The tests fix the order of
 * its sentences, the separators the lists carry, and which closing lines appear in each case.
 */
#include <gtest/gtest.h>

#include "installer/copying_messages.h"

using namespace installer;
using messages::CompletionFacts;
using messages::FailureLists;

namespace {

// GroupSuffix starts with a backslash, which GroupName strips. FinalNotice starts with CRLF, so
// appending it right after a line gives a single line break.
InstallProfile Profile() {
    InstallProfile p;
    p.ProductName = "Vireo";
    p.ProductKind = "система";
    p.ProductKindGenitive = "системы";
    p.GroupSuffix = "\\Vireo";
    p.FinalNotice = "\r\nNOTICE";
    return p;
}

const std::string kGroupSentence =
    "Ярлыки системы Vireo помещены в группу \"Vireo\" раздела \"Программы\" меню \"Пуск\".";
const std::string kTroubleEnd =
    "Из-за указанных проблем система Vireo может работать не вполне корректно.\r\n"
    "Рекомендуется перезагрузить компьютер и повторно выполнить установку системы Vireo.";
// Each failure list enters the message as its heading, CRLF, the items with the last ", " turned
// into a full stop, and CRLF. For example, "\"C:\\a\", \"C:\\b\", " becomes "\"C:\\a\",
// \"C:\\b\".".
const std::string kUpdates = "Не удалось обновить следующие файлы: \r\n\"C:\\a\", \"C:\\b\".\r\n";
const std::string kCreations = "Не удалось создать следующие файлы: \r\n\"C:\\c\".\r\n";
const std::string kShortcuts = "Не удалось создать следующие ярлыки: \r\n\"C:\\d\".\r\n";
const std::string kGroup = "Не удалось создать программную группу \"Vireo\".\r\n";
const std::string kRights = "Не удалось разрешить пользователям изменять следующие файлы: \r\n\"C:\\e\".\r\n";
const std::string kRegistration = "Не удалось зарегистрировать систему в списке установленных программ Windows.\r\n";

}  // namespace

TEST(CompletionReport, EveryVariantOfTheMessage) {
    const FailureLists none;
    // By their use, the six fields are failed updates, failed creations, failed shortcuts, the
    // group failure sentence, failed rights and the registration failure sentence. The last two
    // sentences are whole texts rather than lists.
    const FailureLists files{"\"C:\\a\", \"C:\\b\", ", "\"C:\\c\", ", "", "", "", ""};
    const FailureLists links{"", "", "\"C:\\d\", ", "", "", ""};
    const FailureLists all{"\"C:\\a\", \"C:\\b\", ", "\"C:\\c\", ", "\"C:\\d\", ", kGroup, "", ""};
    const FailureLists system{"", "", "", "", "\"C:\\e\", ", kRegistration};
    const FailureLists lost{"", "", "", kGroup, "", kRegistration};
    struct Case {
        FailureLists failures;
        // The first fact adds the group sentence and the second adds the notice, as the four
        // failure-free cases show. A failed group suppresses the group sentence even when the
        // first fact is true.
        CompletionFacts facts;
        std::string message;
    };
    const std::string ok = "Установка системы Vireo успешно завершена.";
    const std::string partly = "Установка системы Vireo завершена.\r\n";
    // With any failure, the opening line loses "успешно", the notice is never appended, and the
    // fixed trouble ending closes the text.
    const Case cases[] = {
        {none, {true, true}, ok + "\r\n" + kGroupSentence + "\r\nNOTICE"},
        {none, {false, true}, ok + "\r\nNOTICE"},
        {none, {true, false}, ok + "\r\n" + kGroupSentence},
        {none, {false, false}, ok},
        {files, {true, true}, partly + kGroupSentence + "\r\n" + kUpdates + kCreations + kTroubleEnd},
        {links, {false, true}, partly + kShortcuts + kTroubleEnd},
        // A failed group stands for its shortcuts, and nothing is said to be in it.
        {all, {true, true}, partly + kUpdates + kCreations + kGroup + kTroubleEnd},
        // Rights and registration come after the files and shortcuts.
        {system, {true, true}, partly + kGroupSentence + "\r\n" + kRights + kRegistration + kTroubleEnd},
        {lost, {true, false}, partly + kGroup + kRegistration + kTroubleEnd},
    };
    for (const Case& c : cases) EXPECT_EQ(messages::CompletionReport(Profile(), c.failures, c.facts), c.message);
}

TEST(CompletionReport, GroupNameLosesItsLeadingBackslashOnly) {
    InstallProfile p = Profile();
    EXPECT_EQ(messages::GroupName(p), "Vireo");
    p.GroupSuffix = "Tools\\Vireo";
    EXPECT_EQ(messages::GroupName(p), "Tools\\Vireo");
}

TEST(WriteError, NamesTheDriveOrTheFile) {
    const std::string end = ".\r\nПродолжение установки невозможно.";
    using plat::WriteFault;
    // The place is taken from the path: the drive letter, or server and share for a UNC path.
    EXPECT_EQ(messages::WriteError({WriteFault::DiskFull, "D:\\ZOLT\\TEMP\\KV4.pdf"}), "Недостаточно места на диске D:" + end);
    EXPECT_EQ(messages::WriteError({WriteFault::DiskFull, "\\\\server\\share\\ZOLT\\TEMP\\a"}),
              "Недостаточно места на диске \\\\server\\share" + end);
    EXPECT_EQ(messages::WriteError({WriteFault::NoAccess, "C:\\ZOLT\\TEMP\\a"}), "Нет доступа к файлу \"C:\\ZOLT\\TEMP\\a\"" + end);
    EXPECT_EQ(messages::WriteError({WriteFault::Other, "C:\\ZOLT\\TEMP\\a"}), "Ошибка при записи файла \"C:\\ZOLT\\TEMP\\a\"" + end);
}
