// The native build has no module resources: the engine's table is built
// into the program from the same messages the Windows resource holds.
#include "zip/classlib/string_resource.h"

#include "platform/ascii.h"

namespace zip {

std::span<const uint8_t> FindStringTableResource(const std::string& name) {
    static const std::vector<uint8_t> streamTable = BuildStringTable(StreamMessages());
    if (plat::SameTextAscii(name, "S_Stream")) return streamTable;
    return {};
}

}  // namespace zip
