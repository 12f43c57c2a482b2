/*
 * Reads, writes and deletes registry values under three fixed roots. Key and value names arrive as
 * CP1251 text and are converted to UTF-16 for the W APIs. Key paths are written from the root and
 * trimmed of their outer backslashes before use, and any key handle a function opens is closed
 * before it returns. Reads give nullopt for a missing key, a missing value or a wrong type. Writes
 * give false on failure. Deletes count an already missing key or value as success.
 */
#include "platform/registry.h"

#include "platform/ascii.h"
#include "platform/win32/win.h"
#include "platform/win32/wide.h"

namespace plat {
namespace {

using win32::Narrow;
using win32::Wide;

// Any value other than the two named roots, ClassesRoot included, yields HKEY_CLASSES_ROOT.
HKEY HandleOf(RegRoot root) {
    switch (root) {
        case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegRoot::ClassesRoot: break;
    }
    return HKEY_CLASSES_ROOT;
}

// Key paths are written from the root ("\SOFTWARE\..."); the API wants them
// without the outer backslashes.
std::wstring KeyPath(const std::string& key) { return Wide(Trim(key, "\\")); }

// Creates missing keys.
bool SetValue(RegRoot root, const std::string& key, const std::string& name, DWORD type, const void* data,
              size_t bytes) {
    HKEY hk;
    if (RegCreateKeyExW(HandleOf(root), KeyPath(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hk, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExW(hk, Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                                   static_cast<DWORD>(bytes)) == ERROR_SUCCESS;
    RegCloseKey(hk);
    return ok;
}

}  // namespace

std::optional<std::string> RegReadString(RegRoot root, const std::string& key, const std::string& name) {
    HKEY hk;
    if (RegOpenKeyExW(HandleOf(root), KeyPath(key).c_str(), 0, KEY_QUERY_VALUE, &hk) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring valueName = Wide(name);
    std::optional<std::string> result;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and the byte size; values that are
    // not strings end here as nullopt.
    if (RegQueryValueExW(hk, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The size is in bytes, and one extra wide character leaves room for a terminator the
        // stored data may lack. For example, "abc" stored with its null is 8 bytes: the buffer
        // holds 5 characters, the second query reports 8 bytes, the resize keeps 4 characters and
        // the loop strips the null.
        std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        // If the value grew between the two queries, this call fails and the result stays nullopt.
        if (RegQueryValueExW(hk, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &bytes) ==
            ERROR_SUCCESS) {
            buf.resize(bytes / sizeof(wchar_t));
            // The stored terminator, if any, is no part of the text.
            while (!buf.empty() && buf.back() == L'\0') buf.pop_back();
            result = Narrow(buf);
        }
    }
    RegCloseKey(hk);
    return result;
}

bool RegWriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& value) {
    const std::wstring data = Wide(value);
    // The byte count includes the terminating null, so "abc" is written as 8 bytes.
    return SetValue(root, key, name, REG_SZ, data.c_str(), (data.size() + 1) * sizeof(wchar_t));
}

bool RegWriteDword(RegRoot root, const std::string& key, const std::string& name, uint32_t value) {
    const DWORD data = value;
    return SetValue(root, key, name, REG_DWORD, &data, sizeof data);
}

std::optional<uint32_t> RegReadDword(RegRoot root, const std::string& key, const std::string& name) {
    DWORD data = 0, type = 0, size = sizeof data;
    // RRF_RT_REG_DWORD makes a value of any other type fail, so it also reads as nullopt.
    if (RegGetValueW(HandleOf(root), KeyPath(key).c_str(), Wide(name).c_str(), RRF_RT_REG_DWORD, &type, &data,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return data;
}

bool RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    HKEY hk;
    const LONG opened = RegOpenKeyExW(HandleOf(root), KeyPath(key).c_str(), 0, KEY_SET_VALUE, &hk);
    // A missing key means the value is already gone, which is the wanted outcome.
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) return false;
    const LONG deleted = RegDeleteValueW(hk, Wide(name).c_str());
    RegCloseKey(hk);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

bool RegDeleteTree(RegRoot root, const std::string& key) {
    const std::wstring path = KeyPath(key);
    // An empty path would empty the whole root.
    if (path.empty()) return false;
    const LONG deleted = RegDeleteTreeW(HandleOf(root), path.c_str());
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace plat
