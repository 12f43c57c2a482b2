#include "platform/system.h"

#include <unistd.h>

#include <climits>

namespace plat {

std::string ModuleFileName() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // Z: is the host's root, as under Wine.
    std::string path = "Z:" + std::string(buf, static_cast<size_t>(n));
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace plat
