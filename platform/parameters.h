// Splitting a command line into parameters the way the class library's
// parameter function does, which is not the C runtime's way: blanks (any
// character up to the space) separate parameters, double quotes group text
// with blanks and are dropped, and a backslash is an ordinary character. So
// `"C:\Shared settings\" -FAST` is the two parameters C:\Shared settings\ and
// -FAST, where the C runtime would read \" as an escaped quote.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Every parameter, the program's own name first. An empty pair of quotes
// standing alone is no parameter.
std::vector<std::string> SplitParameters(const std::string& commandLine);

}  // namespace plat
