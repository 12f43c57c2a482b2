// One archive extracted with every member and folder, told as one line.
#pragma once
#include <cstdint>
#include <string>

#include "tests/common/archive_builder.h"

namespace ziptest {

uint32_t Crc(const std::string& data);
// A stored member with a correct CRC.
test_support::MemberSpec StoredMember(const std::string& name, const std::string& data);

// What happened, as one line: skips with their reasons and CRC failures in
// order, then the count or the exception raised, then the files found below
// the destination with their contents (a long one as its size). The
// password is "password"; nothing may be written beside the destination.
std::string Extract(const test_support::Bytes& archive, const std::string& archiveName = "a.zip");

}  // namespace ziptest
