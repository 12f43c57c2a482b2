// The installer's command line, as administrators know it from other
// installers: /S (also /SILENT, /VERYSILENT) installs without anything to
// click, /D=path names the target directory and takes the rest of the line,
// blanks included. Switches match without regard to case.
#pragma once
#include <string>

namespace installer {

struct InstallerOptions {
    bool silent = false;
    std::string targetDir;    // empty when /D= is not given
    bool relaunched = false;  // this process is the copy started for rights
};

struct ParsedCommandLine {
    InstallerOptions options;
    std::string badArgument;  // the first argument not understood; empty when all were
};

// `tail` is the command line after the program name, as given.
ParsedCommandLine ParseInstallerCommandLine(const std::string& tail);

// Whether `argument` is the marker that opens the copy's command line.
bool IsRelaunchMarker(const std::string& argument);

// The command line of the copy started for administrator rights: the
// marker that keeps it from asking again, then `tail` unchanged (so /D=
// stays last).
std::string RelaunchCommandLine(const std::string& tail);

}  // namespace installer
