// The uninstall program's own texts; the rest come from the log's header.
#pragma once

namespace uninstall::texts {

// Captions of the window's three buttons: Yes starts the removal, No closes without it, OK closes
// after it.
inline constexpr const char* kYes = "Да";
inline constexpr const char* kNo = "Нет";
inline constexpr const char* kOk = "OK";

// Shown alone when the command line names no log; the texts ending in "\r\n" are followed by the
// path or text concerned, and the log refusals end with kNothingRemoved.
inline constexpr const char* kNoLogArgument =
    "Не указан файл журнала удаления.\r\n"
    "Программа удаления запускается с одним параметром: полным путём к файлу журнала "
    "(например, \"C:\\Program Files\\ZOLT\\UNINST\\zolt.log\").";
inline constexpr const char* kBadLogPath = "Неверный путь к файлу журнала удаления:\r\n";
inline constexpr const char* kLogNotFound = "Файл журнала удаления не найден:\r\n";
inline constexpr const char* kLogUnreadable = "Не удалось прочитать файл журнала удаления:\r\n";
inline constexpr const char* kNoHeader =
    "Файл не является журналом удаления: в его первой строке нет четырёх текстов заголовка, "
    "каждый из которых завершается знаком \"|\".\r\n";
// The number of the bad log line goes between kBadLinePrefix and kBadLineSuffix, and the line's
// own text follows.
inline constexpr const char* kBadLinePrefix = "Журнал удаления повреждён: строка ";
inline constexpr const char* kBadLineSuffix = " не является полным путём файла:\r\n";
inline constexpr const char* kAdministratorRightsNeeded = "Для удаления системы нужны права администратора.";
inline constexpr const char* kNothingRemoved = "\r\nНичего не удалено.";

}  // namespace uninstall::texts
