/*
 * Builds the installer's user-facing texts: the prompts for errors during copying and the closing
 * report. The report joins failure lists that callers build up item by item; the shortcut list,
 * for one, ends each item with ", ". CloseFailureList cuts that trailing separator and puts a
 * heading in front. Read and write errors end with the shared cannot-continue text.
 */
#include "installer/copying_messages.h"

#include "installer/texts.h"

namespace installer::messages {

namespace {

std::string Product(const InstallProfile& p) { return p.ProductKindGenitive + " " + p.ProductName; }

// "D:" of a path on a drive; "\\server\share" of a network path.
std::string DriveOf(const std::string& path) {
    // "C:\X" gives "C:". For "\\srv\share\dir" the second backslash after the leading pair ends
    // the share, giving "\\srv\share". A path of neither form is returned whole.
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    if (path.rfind("\\\\", 0) != 0) return path;
    const auto share = path.find('\\', path.find('\\', 2) + 1);
    return path.substr(0, share);
}

std::string GroupSentence(const InstallProfile& p) {
    return "Ярлыки " + Product(p) + " помещены в группу \"" + GroupName(p) + "\" раздела \"Программы\" меню \"Пуск\".";
}

}  // namespace

std::string FileInUse(const InstallProfile& p, const std::string& path) {
    return "Ошибка при обновлении файла \"" + path + "\". Возможно, прежняя версия файла используется " +
           "в одном из работающих приложений. Закройте все приложения, " + "кроме программы установки " +
           p.ProductName + ", и повторите попытку обновления, " +
           "нажав кнопку \"Повтор\".\r\nПри повторном возникновении ошибки нажмите кнопку \"Далее\".";
}

std::string ReadError(const std::string& archiveName) {
    return "Ошибка при чтении данных. Вероятно, испорчен файл " + archiveName + ".\r\n" + texts::kCannotContinue;
}

std::string WriteError(const plat::WriteFailure& failure) {
    switch (failure.fault) {
    case plat::WriteFault::DiskFull:
        return "Недостаточно места на диске " + DriveOf(failure.path) + ".\r\n" + texts::kCannotContinue;
    case plat::WriteFault::NoAccess:
        return "Нет доступа к файлу \"" + failure.path + "\".\r\n" + texts::kCannotContinue;
    case plat::WriteFault::Other: break;
    }
    return "Ошибка при записи файла \"" + failure.path + "\".\r\n" + texts::kCannotContinue;
}

std::string GroupFailure(const std::string& groupName) {
    return "Не удалось создать программную группу \"" + groupName + "\".\r\n";
}

std::string GroupName(const InstallProfile& p) {
    // The suffix is appended to the Programs folder path, so a leading backslash is dropped for
    // display: "\ZOLT" shows as "ZOLT".
    return !p.GroupSuffix.empty() && p.GroupSuffix[0] == '\\' ? p.GroupSuffix.substr(1) : p.GroupSuffix;
}

std::string CloseFailureList(const std::string& list, const std::string& heading) {
    if (list.empty()) return list;
    // Cuts the last two characters, the trailing ", ". A heading with "\"a\", \"b\", " becomes the
    // heading with "\"a\", \"b\".\r\n". An empty list yields nothing, so no heading appears.
    return heading + list.substr(0, list.size() < 2 ? 0 : list.size() - 2) + ".\r\n";
}

std::string CompletionReport(const InstallProfile& p, const FailureLists& raw, const CompletionFacts& facts) {
    // With no failures the report is the success sentence, optionally followed by the group
    // sentence and the final program's notice, which is appended with no separator.
    if (!raw.Any()) {
        std::string m = "Установка " + Product(p) + " успешно завершена.";
        if (facts.groupAnnounced) m += "\r\n" + GroupSentence(p);
        if (facts.finalProgramRuns) m += p.FinalNotice;
        return m;
    }
    const std::string updates = CloseFailureList(raw.updates, texts::kUpdateFailuresHeading);
    const std::string creations = CloseFailureList(raw.creations, texts::kCreationFailuresHeading);
    // The registration text is added as it is, with no heading and no cut.
    const std::string system = CloseFailureList(raw.rights, texts::kRightsFailuresHeading) + raw.registration;
    std::string m = "Установка " + Product(p) + " завершена.\r\n";
    if (!raw.group.empty()) {
        // The shortcuts of a missing group all failed with it; the group says enough.
        m += updates + creations + raw.group + system;
    } else {
        if (facts.groupAnnounced) m += GroupSentence(p) + "\r\n";
        m += updates + creations + CloseFailureList(raw.shortcuts, texts::kShortcutFailuresHeading) + system;
    }
    return m + "Из-за указанных проблем " + p.ProductKind + " " + p.ProductName + " может работать не вполне корректно.\r\n" +
           "Рекомендуется перезагрузить компьютер и повторно выполнить установку " + Product(p) + ".";
}

}  // namespace installer::messages
