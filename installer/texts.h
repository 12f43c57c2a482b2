// The installer's user-visible texts, in one place. Sources are UTF-8; the
// build turns these literals into CP1251 bytes.
#pragma once

namespace installer::texts {

// Product profile.
inline constexpr const char* kProductName = "Vireo";
// The product's kind in the nominative and, in the next constant, the genitive case, for sentences
// that need either form.
inline constexpr const char* kProductKind = "система";
inline constexpr const char* kProductKindGenitive = "системы";
inline constexpr const char* kAppTitle = "ZOLT Install";
inline constexpr const char* kWindowCaption = "ZOLT Install - Программа установки";
// A doubled ampersand is how a Windows control that treats & as an accelerator marker shows a
// single one; kDisplayName below, written to the list of installed programs, keeps a single &.
inline constexpr const char* kTitleLine = "Vireo && Korvel Mini";
inline constexpr const char* kSubtitleLine = "Учебная система программирования с мини-версией задачника";
inline constexpr const char* kCreditLine1 = "Система программирования Vireo для начинающих";
inline constexpr const char* kCreditLine2 = "Мини-версия электронного задачника Korvel";
// Texts ending in a blank, or starting with ": " like the status texts below, are concatenated
// straight onto another text and carry their own spacing.
inline constexpr const char* kStatusPrefix = "Установка ";
inline constexpr const char* kDirectoryPrompt = "Система будет установлена в следующем каталоге:";
// Starts with CR LF so that, appended to another message, it stands on a new line.
inline constexpr const char* kFinalNotice = "\r\nСейчас будет запущена программа настройки ZOLT Setup.";
inline constexpr const char* kUninstallTitle = "Удаление Vireo";
inline constexpr const char* kUninstallQuestion = "Удалить систему Vireo и связанные с ней компоненты?";
inline constexpr const char* kUninstallDone = "Система Vireo полностью удалена.";
inline constexpr const char* kUninstallPartial = "Система Vireo удалена, за исключением следующих файлов:";
inline constexpr const char* kShortcutUninstall = "Удаление Vireo";
inline constexpr const char* kShortcutSetup = "Настройка Vireo";
inline constexpr const char* kShortcutReadme = "Информация о Vireo";
inline constexpr const char* kShortcutTaskBook = "PDF-версия задачника Korvel";

// Main window.
inline constexpr const char* kBrowse = "Обзор...";
inline constexpr const char* kDescriptionPrefix = "Описание ";
inline constexpr const char* kLicenseButton = "Лицензионное соглашение";
inline constexpr const char* kInstallButton = "Установка";
inline constexpr const char* kExitButton = "Выход";
// VersionLine puts the archive's dd.mm.yyyy date between this prefix and kVersionSuffix.
inline constexpr const char* kVersionPrefix = "Версия от ";
inline constexpr const char* kVersionSuffix = " (freeware)";
inline constexpr const char* kChooseDirectoryTitle = "Выбор каталога";
inline constexpr const char* kCreateMissingDirectory = "Указанный каталог не существует. Создать его?";
inline constexpr const char* kReadingData = ": чтение данных...";
inline constexpr const char* kCopyingFiles = "Копирование файлов";

// Copying phase and completion.
inline constexpr const char* kCopyingStatus = ": копирование файлов...";
inline constexpr const char* kShortcutsStatus = ": создание ярлыков...";
// The last line of every message that ends the installation.
inline constexpr const char* kCannotContinue = "Продолжение установки невозможно.";
// Each heading ends with CR LF; the names after it are collected as quoted paths, each followed by
// a comma and a blank, as OpenUserFilesToUsers does for the rights list.
inline constexpr const char* kUpdateFailuresHeading = "Не удалось обновить следующие файлы: \r\n";
inline constexpr const char* kCreationFailuresHeading = "Не удалось создать следующие файлы: \r\n";
inline constexpr const char* kShortcutFailuresHeading = "Не удалось создать следующие ярлыки: \r\n";

// Command line and rights.
inline constexpr const char* kBadArgument = "Неизвестный параметр командной строки: ";
// Describes /S, /SILENT, /VERYSILENT and /D=, which has to be last because it takes the rest of
// the line, blanks included.
inline constexpr const char* kCommandLineUsage =
    "Параметры программы установки: /S (или /SILENT, /VERYSILENT) - установка без вопросов; "
    "/D=каталог - каталог установки (последний параметр строки).";
inline constexpr const char* kAdministratorRightsNeeded = "Для установки системы нужны права администратора.";
inline constexpr const char* kRegistrationFailure =
    "Не удалось зарегистрировать систему в списке установленных программ Windows.\r\n";
inline constexpr const char* kRightsFailuresHeading =
    "Не удалось разрешить пользователям изменять следующие файлы: \r\n";

// The entry in the list of installed programs.
inline constexpr const char* kDisplayName = "Vireo & Korvel Mini";
inline constexpr const char* kPublisher = "ZOLT";

// Text viewer and chooser.
inline constexpr const char* kReadmeCaptionSuffix = " [файл readme.txt]";
// Unlike the readme suffix above, which starts with a blank to follow another text, this caption
// stands whole.
inline constexpr const char* kLicenseCaption = "Лицензионное соглашение [файл license.txt]";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "Отмена";

}  // namespace installer::texts
