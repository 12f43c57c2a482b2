#include "platform/elevation.h"

#include <vector>

#include "platform/files.h"
#include "platform/posix/test_hooks.h"
#include "platform/system.h"

namespace plat {
namespace {

// A native run has no administrator rights until a test gives them.
struct ElevationState {
    bool elevated = false;
    RelaunchResult outcome{RelaunchResult::Kind::Finished, 0};
    std::vector<posix::Relaunch> relaunches;
};

ElevationState& State() {
    static ElevationState state;
    return state;
}

}  // namespace

bool ProcessIsElevated() { return State().elevated; }

RelaunchResult RelaunchElevated(const std::string& parameters) {
    State().relaunches.push_back({parameters, GetCurrentDir()});
    return State().outcome;
}

// Arguments with blanks are quoted again, as a shell would have passed them.
std::string RawCommandLineTail() {
    std::string tail;
    for (const std::string& arg : CommandLineArgs()) {
        if (!tail.empty()) tail += ' ';
        tail += arg.find_first_of(" \t") == std::string::npos ? arg : "\"" + arg + "\"";
    }
    return tail;
}

namespace posix {

void SetProcessElevated(bool elevated) { State().elevated = elevated; }
void SetRelaunchResult(RelaunchResult result) { State().outcome = result; }
std::vector<Relaunch> Relaunches() { return State().relaunches; }
void ResetElevation() { State() = ElevationState{}; }

}  // namespace posix
}  // namespace plat
