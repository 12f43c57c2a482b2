// Administrator rights of the running process, and getting them: one
// executable serves a mode that needs rights and one that must not ask.
#pragma once
#include <string>

namespace plat {

// True when the process token holds its full administrator rights (on a
// system with UAC: the user confirmed the prompt).
bool ProcessIsElevated();

struct RelaunchResult {
    enum class Kind {
        Finished,   // the elevated copy ran; `exitCode` is its exit code
        Declined,   // the user refused the prompt
        Failed,     // the system could not start it at all
    } kind;
    int exitCode = 0;
};

// Starts the running executable again with the verb "runas" (the UAC
// prompt), `parameters` as its whole command line after the program name,
// in the current directory, and waits for it to end.
RelaunchResult RelaunchElevated(const std::string& parameters);

// The command line after the program name, exactly as it was given: a
// relaunch passes it on unchanged, and a switch that takes the rest of the
// line (a path with blanks) is read from it.
std::string RawCommandLineTail();

}  // namespace plat
