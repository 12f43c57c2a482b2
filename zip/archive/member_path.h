// The checks and clean-up a member's path goes through before anything is
// created for it below the destination.
#pragma once
#include <string>
#include <string_view>

namespace zip {

// Windows drops trailing dots and spaces from a name it creates; doing it
// beforehand keeps the paths the engine uses equal to what gets created.
std::string_view TrimTrailingDotsAndSpaces(std::string_view s);

// The relative directory (empty, or ending in a backslash) a member's
// directory part stands for below the destination: a leading drive and
// leading backslashes go, and so do empty, "." and ".." components and any
// made only of dots and spaces; the others lose trailing dots and spaces.
std::string RelativeDirectory(const std::string& directory);

// False for a name Windows would not create as a plain file or folder: a
// device (CON, NUL, AUX, PRN, CONIN$, CONOUT$, COM1-9, LPT1-9, with any
// extension, trailing dots or spaces), a
// name holding a character Windows reserves (control characters and
// <>:"|?*; a colon would name an alternate data stream), and a name made
// only of dots and spaces.
bool IsPlainWindowsName(std::string_view name);

// IsPlainWindowsName for every component of a relative directory.
bool IsPlainWindowsDirectory(const std::string& relativeDir);

}  // namespace zip
