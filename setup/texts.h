// Every text the setup program shows, as the user reads it.
#pragma once

namespace setup::texts {

// kFormCaption spells out kAppTitle, a dash and kPageCaption literally rather than joining them,
// so changing one of these texts means changing the caption by hand.
inline constexpr char kAppTitle[] = "ZOLT Setup";
inline constexpr char kFormCaption[] = "ZOLT Setup - Настройка рабочего каталога";
inline constexpr char kPageCaption[] = "Настройка рабочего каталога";
// The bracketed keys in the button captions are only text; the keys themselves are handled
// elsewhere.
inline constexpr char kAboutButton[] = "Сведения об авторах [F1]";
inline constexpr char kBackButton[] = "< Назад [F3]";
inline constexpr char kNextButton[] = "Далее [F4] >";
inline constexpr char kExit[] = "Выход";
inline constexpr char kDone[] = "Готово";

// Messages use "\r\n" between lines, the line break Windows message boxes expect.
inline constexpr char kNoEnvironmentExe[] =
    "Не найдена программа Vireo.exe.\r\nНеобходимо повторить процедуру установки.";
inline constexpr char kNoMarker[] =
    "Не найдены компоненты, необходимые для правильной работы\r\nсистемы Vireo. Необходимо повторить процедуру установки.";
inline constexpr char kKvIniFailure[] = "Ошибка при втором доступе к файлу kv.ini.";
// These three are read in order with text between them: Head ends in a space, Diagnosis starts a
// new line and opens a quote, and Tail closes that quote before its advice.
inline constexpr char kStartupErrorHead[] = "При загрузке программы ZOLTSetup возникла системная ошибка ";
inline constexpr char kStartupErrorDiagnosis[] = "\r\nс диагностикой \"";
inline constexpr char kStartupErrorTail[] =
    "\".\r\nВозможно, программа запущена с носителя, недоступного для записи (например, с компакт-диска).";

inline constexpr char kWorkDirLabel[] = "Рабочий каталог:";
inline constexpr char kResultsLabel[] = "Файл результатов Results.vro:";
// kDetermine and kChange both carry [F5], and kCreate and kDelete both carry [F6].
inline constexpr char kDetermine[] = "Определить [F5]";
inline constexpr char kChange[] = "Сменить [F5]";
inline constexpr char kCreate[] = "Создать [F6]";
inline constexpr char kDelete[] = "Удалить [F6]";
// Each status text begins with a line break, so it always starts on a new line.
inline constexpr char kStatusNoDir[] =
    "\r\nПеред началом работы с задачником необходимо указать рабочий каталог.";
inline constexpr char kStatusNoResults[] = "\r\nРабочий каталог не содержит файла результатов.";
inline constexpr char kStatusDamaged[] =
    "\r\nФайл результатов испорчен. Необходимо удалить его, после чего создать файл результатов заново.";
inline constexpr char kStatusValid[] =
    "\r\nРабочий каталог определен и содержит все необходимые компоненты.";
// Head and Tail are joined around a directory name, which ends up in quotes.
inline constexpr char kCannotCreateDirHead[] = "Каталог \"";
inline constexpr char kCannotCreateDirTail[] = "\" нельзя создать.";
// The question and the failure text name Results.vro literally, the same name that kResultsLabel
// shows.
inline constexpr char kDeleteQuestion[] = "Удалить файл результатов Results.vro из рабочего каталога?";
inline constexpr char kDeleteFailed[] =
    "Файл результатов Results.vro удалить не удалось.\r\nВозможно, он заблокирован одним из работающих "
    "приложений.\r\nПопытайтесь удалить этот файл самостоятельно.";

inline constexpr char kOwnerDialogCaption[] = "Создание файла результатов";
inline constexpr char kOwnerDialogPrompt[] =
    "Введите свои данные (фамилия, имя), которые будут занесены в файл результатов:";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Отмена";

// F7 is the one shortcut no other caption here uses.
inline constexpr char kSamplesButton[] = "Добавить примеры в подкаталог SAMPLES рабочего каталога [F7]";
inline constexpr char kSamplesOverwriteQuestion[] =
    "Перезаписывать файлы с примерами, которые уже содержатся в рабочем каталоге?";
// Ends with a line break so the file list starts on a line of its own.
inline constexpr char kSamplesListHead[] =
    "Подкаталог SAMPLES рабочего каталога содержит следующие файлы с примерами:\r\n";
inline constexpr char kNoSamples[] = "Данный дистрибутивный набор не содержит примеров программ.";
// Ends with ": " so the number of copied files follows directly.
inline constexpr char kSamplesCopiedCount[] =
    "Примеры успешно добавлены в подкаталог SAMPLES рабочего каталога.\r\nКоличество файлов с примерами: ";

// The only text in English, unlike every other text here.
inline constexpr char kAssociationDescription[] = "Pascal program";

// Texts of the about window; the heading and the team and affiliation lines come in pairs.
inline constexpr char kAboutCaption[] = "Сведения об авторах";
inline constexpr char kAboutHeading[] = "Система Vireo и электронный задачник";
inline constexpr char kAboutEnvironmentTeam[] = "Среда программирования Vireo: группа разработчиков Vireo";
inline constexpr char kAboutEnvironmentAffiliation[] = "Лаборатория учебных программных систем ZOLT";
inline constexpr char kAboutTaskBookTeam[] = "Электронный задачник: группа авторов задачника";
inline constexpr char kAboutTaskBookAffiliation[] = "Кафедра методики преподавания программирования";

}  // namespace setup::texts
