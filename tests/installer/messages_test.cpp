/*
 * These tests pin the exact texts of the installer's messages, built from a profile made from
 * empty directories, and the day.month.year form of a DOS date.
 */
#include <gtest/gtest.h>

#include "installer/messages.h"
#include "installer/version_line.h"

using namespace installer;

TEST(Messages, ExactTexts) {
    const InstallProfile p = MakeInstallProfile({});
    EXPECT_EQ(messages::MissingArchive(p, "setup.dat"),
              "Не найден файл setup.dat.\r\nВыполнить установку системы Vireo невозможно.");
    EXPECT_EQ(messages::PreviousInstallation(p),
              "Перед установкой данной версии системы Vireo необходимо удалить ранее установленную версию "
              "(команда \"Пуск | Программы | Vireo | Удаление Vireo\").");
    EXPECT_EQ(messages::CannotCreateDirectory(p, "Q:\\X"),
              "Невозможно создать каталог \"Q:\\X\".\r\nВыберите другой каталог для установки системы.");
    EXPECT_EQ(messages::DirectoryNotWritable(p, "C:\\RO"),
              "Каталог \"C:\\RO\" закрыт на запись.\r\nВыберите другой каталог для установки системы.");
    EXPECT_EQ(messages::CloseQuestion(p), "Вы хотите выйти из программы,\r\nне выполнив установку системы?");
}

TEST(Messages, VersionDateIsDayMonthFourDigitYear) {
    // 6 December 2026, 13:45:10.
    const uint32_t dos = ((2026u - 1980) << 25) | (12u << 21) | (6u << 16) | (13u << 11) | (45u << 5) | 5u;
    EXPECT_EQ(FormatDosDate(dos), "06.12.2026");
}
