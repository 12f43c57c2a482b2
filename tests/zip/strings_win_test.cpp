/*
 * Checks that the module's S_Stream resource under S_StringTable holds exactly the bytes
 * BuildStringTable produces from StreamMessages.
 */
#include <gtest/gtest.h>

#include "platform/system.h"
#include "zip/classlib/string_resource.h"

using namespace zip;

TEST(MessageTableResource, TheModuleCarriesTheBuiltInTableBytes) {
    const auto found = plat::FindModuleResource("S_StringTable", "S_Stream");
    ASSERT_TRUE(found.has_value());
    const std::vector<uint8_t> bytes(found->data, found->data + found->size);
    EXPECT_EQ(bytes, BuildStringTable(StreamMessages()));
}
