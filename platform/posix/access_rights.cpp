#include "platform/access_rights.h"

#include <set>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/posix/test_hooks.h"

namespace plat {
namespace {

// Host files carry no Windows rights; the grants are remembered for tests.
std::set<std::string>& Granted() {
    static std::set<std::string> granted;
    return granted;
}

}  // namespace

bool GrantUsersModify(const std::string& path) {
    if (!FileExists(path)) return false;
    Granted().insert(FoldNameCase(path));
    return true;
}

namespace posix {

bool UsersMayModify(const std::string& winPath) { return Granted().count(FoldNameCase(winPath)) != 0; }
void ForgetUsersGrants() { Granted().clear(); }

}  // namespace posix
}  // namespace plat
