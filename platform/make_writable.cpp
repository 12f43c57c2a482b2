/*
 * Clears only the read-only bit and keeps every other attribute; if the attributes cannot be read,
 * nothing is done.
 */
#include "platform/files.h"

namespace plat {

void MakeWritable(const std::string& path) {
    if (const auto attrs = GetAttributes(path); attrs && (*attrs & faReadOnly))
        SetAttributes(path, *attrs & ~uint32_t{faReadOnly});
}

}  // namespace plat
