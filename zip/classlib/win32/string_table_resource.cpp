// Tables are real resources of the running module (the build writes them
// from zip/classlib/stream_messages.h).
#include "platform/system.h"
#include "zip/classlib/string_resource.h"

namespace zip {

std::span<const uint8_t> FindStringTableResource(const std::string& name) {
    const auto found = plat::FindModuleResource("S_StringTable", name);
    if (!found) return {};
    return {found->data, found->size};
}

}  // namespace zip
