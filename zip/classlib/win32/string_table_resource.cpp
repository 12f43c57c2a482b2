// Tables are real resources of the running module (see zip/strings.rc).
#include "platform/system.h"
#include "zip/classlib/string_resource.h"

namespace zip {

std::span<const uint8_t> FindStringTableResource(const std::string& name) {
    const auto found = plat::FindModuleResource("S_StringTable", name);
    if (!found) return {};
    return {found->data, found->size};
}

}  // namespace zip
