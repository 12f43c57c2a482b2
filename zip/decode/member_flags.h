// Bits of a member's general-purpose flag word.
#pragma once
#include <cstdint>

namespace zip {

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagImplode8K = 0x0002;      // 8 KB dictionary
constexpr uint16_t kFlagImplode3Trees = 0x0004;  // literals coded with their own tree
constexpr uint16_t kFlagDataDescriptor = 0x0008; // also picks the password check byte
constexpr uint16_t kFlagStrongEncryption = 0x0040;
constexpr uint16_t kFlagUtf8Name = 0x0800;

}  // namespace zip
