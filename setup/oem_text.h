// The results file's text is in code page 866. Only Cyrillic letters are
// converted, so the task book sees every other byte exactly as written.
#pragma once
#include <string>

namespace setup {

std::string AnsiToOem(const std::string& s);   // CP1251 -> CP866
std::string OemToAnsi(const std::string& s);   // CP866 -> CP1251

}  // namespace setup
