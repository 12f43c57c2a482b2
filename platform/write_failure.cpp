#include "platform/write_failure.h"

namespace plat {
namespace {

// One user-interface thread: the record is the process's, as a last error
// is the thread's.
std::optional<WriteFailure>& Record() {
    static std::optional<WriteFailure> record;
    return record;
}

}  // namespace

std::optional<WriteFailure> LastWriteFailure() { return Record(); }
void ClearWriteFailure() { Record().reset(); }
void RestoreWriteFailure(const std::optional<WriteFailure>& record) { Record() = record; }

namespace detail {

void RecordWriteFailure(WriteFault fault, const std::string& path) { Record() = WriteFailure{fault, path}; }

}  // namespace detail
}  // namespace plat
