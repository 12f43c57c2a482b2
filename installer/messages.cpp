/*
 * Composes the installer's messages from the profile's product name and genitive kind. Each is a
 * single string with "\r\n" line breaks, ready for a message box.
 */
#include "installer/messages.h"

#include "installer/texts.h"

namespace installer::messages {

namespace {

// The closing sentence shared by the two directory errors, asking for another directory.
std::string ChooseAnother(const InstallProfile& p) {
    return "Выберите другой каталог для установки " + p.ProductKindGenitive + ".";
}

}  // namespace

std::string MissingArchive(const InstallProfile& p, const std::string& archiveName) {
    return "Не найден файл " + archiveName + ".\r\n" + "Выполнить установку " + p.ProductKindGenitive + " " +
           p.ProductName + " невозможно.";
}

std::string PreviousInstallation(const InstallProfile& p) {
    // Points the user to the product's own uninstall command in the Start menu's program group.
    return "Перед установкой данной версии " + p.ProductKindGenitive + " " + p.ProductName +
           " необходимо удалить ранее установленную версию (команда " + "\"Пуск | Программы | " + p.ProductName +
           " | Удаление " + p.ProductName + "\").";
}

std::string EmptyDirectory(const InstallProfile& p) {
    return "Не указан каталог для установки.\r\nВыберите каталог для установки " + p.ProductKindGenitive + ".";
}

std::string CannotCreateDirectory(const InstallProfile& p, const std::string& dir) {
    return "Невозможно создать каталог \"" + dir + "\".\r\n" + ChooseAnother(p);
}

std::string DirectoryNotWritable(const InstallProfile& p, const std::string& dir) {
    return "Каталог \"" + dir + "\" закрыт на запись.\r\n" + ChooseAnother(p);
}

std::string CloseQuestion(const InstallProfile& p) {
    return "Вы хотите выйти из программы,\r\nне выполнив установку " + p.ProductKindGenitive + "?";
}

// Needs no profile, so it can be shown before one is loaded: the offending argument, then the
// usage text on the next line.
std::string BadCommandLine(const std::string& argument) {
    return texts::kBadArgument + argument + "\r\n" + texts::kCommandLineUsage;
}

// A fixed text; no profile is needed.
std::string AdministratorRightsNeeded() { return texts::kAdministratorRightsNeeded; }

}  // namespace installer::messages
