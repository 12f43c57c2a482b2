// The platform's side of the write-failure record that files.h offers.
#pragma once
#include <string>

#include "platform/files.h"

namespace plat::detail {

void RecordWriteFailure(WriteFault fault, const std::string& path);

}  // namespace plat::detail
