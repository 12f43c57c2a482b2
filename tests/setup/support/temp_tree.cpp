/*
 * Creates a uniquely named folder under the system temp directory and deletes the whole tree on
 * destruction. It converts relative paths between a Windows form (backslashes, plus a Z: prefix
 * off Windows) and the host form, and offers small file helpers.
 */
#include "temp_tree.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace setup_test {

namespace fs = std::filesystem;

TempTree::TempTree() {
    std::random_device random;
    // Up to 100 random names are tried; create_directory returns false for an existing name, so a
    // collision just draws again, and after 100 misses the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("setup-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempTree::~TempTree() {
    std::error_code ec;
    // Owner permissions are added first so read-only fixtures cannot block remove_all; errors go
    // into ec so the destructor never throws.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
}

std::string TempTree::Win(const std::string& rel) const {
#ifdef _WIN32
    std::string path = root_.string();
#else
    std::string path = "Z:" + root_.string();  // Z: is the host's root, as under Wine
#endif
    for (char& c : path)
        if (c == '/') c = '\\';
    // Example: root /tmp/setup-test-7 with rel a\b.txt gives Z:\tmp\setup-test-7\a\b.txt.
    return rel.empty() ? path : path + "\\" + rel;
}

fs::path TempTree::Host(const std::string& rel) const {
    std::string r = rel;
    for (char& c : r)
        if (c == '\\') c = '/';
    return r.empty() ? root_ : root_ / r;
}

void TempTree::Write(const std::string& rel, const std::string& bytes) const {
    const fs::path p = Host(rel);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempTree::Read(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TempTree::MakeDir(const std::string& rel) const { fs::create_directories(Host(rel)); }

bool TempTree::Exists(const std::string& rel) const { return fs::exists(Host(rel)); }

}  // namespace setup_test
