// GoogleTest glue for headless UI tests: a fixture whose tear-down reports
// the script's failures and its unused entries.
//
//   class InstallerWindow : public ui::HeadlessTest {};
//   TEST_F(InstallerWindow, ...) { ui.Answer(ui::mrNo); ... }
#pragma once
#include <gtest/gtest.h>

#include "platform/ui/headless.h"

namespace ui {

class HeadlessTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& f : ui.Failures()) ADD_FAILURE() << f;
        for (const std::string& u : ui.Unused()) ADD_FAILURE() << "Script entry never used: " << u;
    }
    Headless ui;
};

}  // namespace ui
