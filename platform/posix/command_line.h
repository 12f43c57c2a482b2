// The native main hands its arguments over here; CommandLineArgs() returns them.
#pragma once

namespace plat::posix {

// argv[0] is the program; the rest are UTF-8 and become CP1251.
void SetCommandLine(int argc, const char* const* argv);

}  // namespace plat::posix
