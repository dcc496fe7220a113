// The title screen's export and import of the save text: shown where the platform hands over
// files (a page), pressed like any button, and absent elsewhere.
#include <gtest/gtest.h>

#include "engine/ui/ui_query.h"
#include "game/services/save_transfer.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

struct CountingTransfer : SaveTransfer {
    int exports = 0, imports = 0;
    void ExportSave() override { ++exports; }
    void ImportSave() override { ++imports; }
};

using MenuTransfer = MenuFixture;

TEST_F(MenuTransfer, ThePagesButtonsCallTheTransferFromTheFadedMenu) {
    CountingTransfer transfer;
    world().SetService<SaveTransfer>(&transfer);
    OpenLoaded();
    for (const char* label : {"Export Save", "Import Save"}) {
        engine::GameObject* button = engine::FindButtonByLabel(world(), label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_TRUE(button->IsChildOf(*menu().uiRoot)) << label;
    }
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Export Save"));
    EXPECT_EQ(transfer.exports, 1);
    EXPECT_EQ(transfer.imports, 0);
    ASSERT_TRUE(driver.ClickButton("Import Save"));
    EXPECT_EQ(transfer.imports, 1);
    world().SetService<SaveTransfer>(nullptr);
}

TEST_F(MenuTransfer, WithoutATransferThereAreNoSuchButtons) {
    OpenLoaded();
    EXPECT_EQ(engine::FindButtonByLabel(world(), "Export Save"), nullptr);
    EXPECT_EQ(engine::FindButtonByLabel(world(), "Import Save"), nullptr);
}

}  // namespace
}  // namespace menutest
