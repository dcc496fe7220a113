// The "Menu" scene: the title screen. The tower stands at the origin on the ground with the
// camera circling it; the game's name and the touch hint sit over it, always shown; the menu's
// buttons and its two panels sit in one faded group that a touch brings in. Every value comes
// from menu_values.h.
#include <array>
#include <iterator>
#include <string>

#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/progress/the_tower.h"
#include "game/scenes/game_looks.h"
#include "game/scenes/menu_values.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/scenes.h"
#include "game/scenes/sound_rows.h"
#include "game/scenes/widgets.h"
#include "game/services/save_transfer.h"
#include "game/ui/graphics_option.h"
#include "game/ui/menu_manager.h"
#include "game/ui/row_looks.h"

namespace scenes {

namespace {

namespace v = menu_values;
using engine::GameObject;
using engine::Vec2;
using engine::World;

// A full-screen backdrop that takes every press, with a dialog box in the middle.
GameObject& BuildModal(World& world, GameObject& parent, std::string name, Vec2 size) {
    // The backdrop is the panel's root object and the dialog its child, so a caller hides or shows
    // the whole panel through the one object returned here.
    GameObject& modal =
        MakeImage(world, parent, std::move(name), Fill(), v::kModalBackdrop).gameObject();
    // An open dialog neither fades with the idle menu nor stops taking input.
    modal.AddComponent<engine::CanvasGroup>().ignoreParentGroups = true;
    // The panel builders fetch this child by its name and use the result directly, so a new name
    // here has to be changed there too.
    MakeImage(world, modal, "Dialog", At({0.5f, 0.5f}, size), v::kDialog);
    return modal;
}

// Below the advert banner's strip.
void BuildTitle(World& world, GameObject& uiRoot) {
    // Offsets run down from the top edge. The title is 140 tall around -134, so it covers 64 to
    // 204 units below the edge; the tagline, 50 tall around -229, starts exactly at 204. Moving or
    // resizing one means moving the other.
    MakeLabel(world, uiRoot, "Title", At({0.5f, 1}, {1400, 140}, {0, -134}), std::string(v::kTitle),
              v::kTitleFont, v::kTitleColour);
    MakeLabel(world, uiRoot, "Tagline", At({0.5f, 1}, {1200, 50}, {0, -229}),
              std::string(v::kTagline), v::kTaglineFont, v::kCaption);
}

// Returns the text so that BuildMenu can hand it to the MenuManager as its touch hint.
engine::Text& BuildHint(World& world, GameObject& uiRoot) {
    return MakeLabel(world, uiRoot, "TouchHint", At({0.5f, 0}, {800, 70}, {0, 120}),
                     std::string(v::kHint), v::kHintFont, {1, 1, 1, 1});
}

// The main column; returns its buttons, top to bottom.
std::array<engine::Button*, v::kMenuButtons.size()> BuildColumn(World& world, GameObject& menu) {
    std::array<engine::Button*, v::kMenuButtons.size()> out{};
    // Centre-to-centre distance of neighbouring buttons: 88 + 22 = 110.
    const float pitch = v::kMenuButtonSize.y + v::kMenuButtonGap;
    // Height of the top button's centre above the panel's middle, which centres the stack: 110 * 5
    // / 2 = 275, so the six buttons sit at 275, 165, 55, -55, -165 and -275.
    const float first = pitch * float(v::kMenuButtons.size() - 1) / 2;
    const float pad = v::kMenuButtonGap * 1.5f;
    // Six pitches hold one gap too many, hence the subtraction; the padding of 33 then goes on
    // both sides. With the present values that gives 506 by 704. BuildTransferRow works out the
    // same height on its own, so a change to the padding must be made there as well.
    const Vec2 size{v::kMenuButtonSize.x + 2 * pad,
                    pitch * float(v::kMenuButtons.size()) - v::kMenuButtonGap + 2 * pad};
    GameObject& column = MakeImage(world, menu, "MenuPanel",
                                   At({v::kMenuColumnX, 0.5f}, size, {0, -60}), v::kPanelBackground)
                             .gameObject();
    for (size_t i = 0; i < v::kMenuButtons.size(); ++i) {
        const v::MenuButton& b = v::kMenuButtons[i];
        // Play is picked out by its position and the reset button by its object name, so
        // reordering the table moves the play colour to whichever entry comes first, while
        // renaming "ResetSaveButton" loses the danger colour.
        const engine::Color colour =
            i == 0 ? v::kPlayButton : (b.name == "ResetSaveButton" ? v::kDangerButton : v::kButton);
        out[i] = &MakeButton(world, column, std::string(b.name),
                             At({0.5f, 0.5f}, v::kMenuButtonSize, {0, first - pitch * float(i)}),
                             std::string(b.label), colour, v::kMenuFont);
    }
    return out;
}

// Confirm and Cancel both go straight to the manager; the panel keeps no state of its own. Cancel
// runs the same ResetSaveButton handler as the column's "Reset Save" button, so a change to that
// handler affects both presses.
GameObject& BuildResetPanel(World& world, GameObject& menu, MenuManager& manager) {
    GameObject& modal = BuildModal(world, menu, "ResetSaveMenu", {940, 420});
    GameObject& dialog = *modal.FindChild("Dialog");
    MakeLabel(world, dialog, "Question", At({0.5f, 1}, {880, 200}, {0, -130}),
              std::string(v::kResetQuestion), 40);
    // The listeners copy this raw pointer, so the manager must live as long as the buttons do.
    MenuManager* m = &manager;
    MakeButton(world, dialog, "ConfirmResetButton", At({0.5f, 0}, {360, 100}, {-200, 90}), "Reset",
               v::kDangerButton)
        .AddListener([m] { m->ResetSave(); });
    MakeButton(world, dialog, "CancelResetButton", At({0.5f, 0}, {360, 100}, {200, 90}), "Cancel",
               v::kButton)
        .AddListener([m] { m->ResetSaveButton(); });
    return modal;
}

// The six quality buttons call the GraphicsOption on the modal, while QualityMarks beside it gets
// their images and underlines to show the current level. The close button goes to the MenuManager
// instead, and the sound rows fill the lower part of the same dialog.
GameObject& BuildGraphicsPanel(World& world, GameObject& menu, MenuManager& manager) {
    GameObject& modal = BuildModal(world, menu, "GraphicsMenu", v::kGraphicsDialogSize);
    GameObject& dialog = *modal.FindChild("Dialog");
    MakeLabel(world, dialog, "Title", At({0.5f, 1}, {900, 80}, {0, -60}),
              std::string(v::kGraphicsTitle), 52, v::kTitleColour);
    GraphicsOption& option = modal.AddComponent<GraphicsOption>();
    QualityMarks& marks = modal.AddComponent<QualityMarks>();
    GraphicsOption* g = &option;
    // Matched to kQualityLabels by index: the loop below takes one handler for each label, so a
    // level added or moved there needs the same change here.
    void (GraphicsOption::*handlers[])() = {&GraphicsOption::Fastest,   &GraphicsOption::Fast,
                                            &GraphicsOption::Simple,    &GraphicsOption::Good,
                                            &GraphicsOption::Beautiful, &GraphicsOption::Fantastic};
    for (size_t i = 0; i < v::kQualityLabels.size(); ++i) {
        // Three columns 300 apart and two lines. Index 4, "Beautiful", gets x = (4 % 3 - 1) * 300
        // = 0 and, not being below 3, y = 100.
        const float x = (float(i % 3) - 1) * 300;
        const float y = i < 3 ? 220 : 100;
        const std::string label(v::kQualityLabels[i]);
        // The listener captures its own copy of the member pointer, since the handlers array is
        // gone once this function returns.
        auto handler = handlers[i];
        engine::Button& b = MakeButton(world, dialog, label + "Button",
                                       At({0.5f, 0.5f}, {280, 96}, {x, y}), label, v::kButton);
        b.AddListener([g, handler] { (g->*handler)(); });
        // Images and marks are pushed once per pass, which keeps both lists in step and makes
        // their index the quality level.
        marks.buttons.push_back(b.GetComponent<engine::Image>());
        engine::Image& mark =
            MakeImage(world, b.gameObject(), "CurrentMark",
                      {{0, 0}, {1, 0}, {0.5f, 0}, {0, -8}, {0, 6}}, v::kTitleColour);
        // The mark is only an indicator and must not take presses meant for buttons.
        mark.raycastTarget = false;
        marks.marks.push_back(&mark.gameObject());
    }
    marks.on = v::kButton;
    marks.off = v::kButtonIdle;
    MenuManager* m = &manager;
    MakeButton(world, dialog, "CloseGraphicsButton", At({0.5f, 0}, {300, 90}, {0, 70}), "Close",
               v::kDangerButton)
        .AddListener([m] { m->CloseGraphicsMenu(); });
    // The lower line of buttons is centred at 100 and 96 tall, so it ends at 52, and its marks
    // reach 8 further down to 44. The 56-tall sound header around -10 starts at 18, clear of both.
    BuildSoundRows(world, dialog, -10);  // below the quality buttons
    modal.SetActive(false);
    return modal;
}

// Export and import of the save text, where the platform can hand over files: a row of two
// under the column.
void BuildTransferRow(World& world, GameObject& menu, SaveTransfer& transfer) {
    // Two of these and the gap between them make up one column button's width: 209 + 22 + 209 =
    // 440.
    const Vec2 size{v::kMenuButtonSize.x / 2 - v::kMenuButtonGap / 2, v::kMenuButtonSize.y};
    // Repeats the column's pitch to find the panel's lower edge: half of 704 below -60 is -412.
    // One gap and half a button further down puts the row's centre at y = -478.
    const float pitch = v::kMenuButtonSize.y + v::kMenuButtonGap;
    // Below the column's panel, which is centred 60 below the middle.
    const float y = -60 - (pitch * float(v::kMenuButtons.size()) + v::kMenuButtonGap * 2) / 2 -
                    v::kMenuButtonGap - size.y / 2;
    // Half a button plus half the gap, 115.5, to either side of the column's axis.
    const float dx = size.x / 2 + v::kMenuButtonGap / 2;
    SaveTransfer* t = &transfer;
    // The font is scaled down to 32 because these buttons have less than half the column's width.
    MakeButton(world, menu, "ExportSaveButton", At({v::kMenuColumnX, 0.5f}, size, {-dx, y}),
               std::string(v::kExportSave), v::kButton, v::kMenuFont * 0.8f)
        .AddListener([t] { t->ExportSave(); });
    MakeButton(world, menu, "ImportSaveButton", At({v::kMenuColumnX, 0.5f}, size, {dx, y}),
               std::string(v::kImportSave), v::kButton, v::kMenuFont * 0.8f)
        .AddListener([t] { t->ImportSave(); });
}

void BindColumn(const std::array<engine::Button*, v::kMenuButtons.size()>& buttons,
                MenuManager& manager) {
    MenuManager* m = &manager;
    // In the order of kMenuButtons, because BuildColumn returns the buttons in that order and they
    // are joined by index: entry 4, "Reset Save", gets ResetSaveButton.
    void (MenuManager::*handlers[])() = {&MenuManager::ToGame,
                                         &MenuManager::Graphics,
                                         &MenuManager::AchievementButton,
                                         &MenuManager::LeaderBoardButton,
                                         &MenuManager::ResetSaveButton,
                                         &MenuManager::Quit};
    // Catches a differing count at compile time, but not a differing order.
    static_assert(std::size(handlers) == v::kMenuButtons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto handler = handlers[i];
        buttons[i]->AddListener([m, handler] { (m->*handler)(); });
    }
}

}  // namespace

void BuildMenu(engine::Engine& engine) {
    World& world = engine.world();
    SceneFrame frame = BuildSceneFrame(world, v::kCameraStart, {0, 1, 0});
    if (auto* camera = frame.camera->GetComponent<engine::Camera>())
        camera->clearColor = {v::kSky.r, v::kSky.g, v::kSky.b, 1};
    looks::Ground(world.CreateObject("Ground"));
    // The tower outlives scene changes, so its position is set again on each build of the menu.
    // Without a tower the rest of the scene is still built.
    if (TheTower* tower = TheTower::Instance) {
        tower->transform().SetPosition({0, 0, 0});
        tower->RescaleTower(false);
    }

    BuildTitle(world, *frame.uiRoot);
    // Only what hangs under this object belongs to the fading group. The title and the hint are
    // children of the interface root instead, which keeps them out of the fade.
    GameObject& menu = MakeRect(world, *frame.uiRoot, "Menu", Fill());
    menu.AddComponent<engine::CanvasGroup>();
    engine::Text& hint = BuildHint(world, *frame.uiRoot);

    // Created before the column is bound and the panels are built, because their listeners capture
    // its address.
    MenuManager& manager = world.CreateObject("MenuManager").AddComponent<MenuManager>();
    // The manager's uiRoot is the faded menu group, not the scene's interface root of the same
    // name.
    manager.uiRoot = &menu;
    manager.idleTimeToFade = v::kIdleTimeToFade;
    manager.cameraSpeed = v::kCameraSpeed;
    manager.touchHint = &hint;
    BindColumn(BuildColumn(world, menu), manager);
    manager.resetSaveMenu = &BuildResetPanel(world, menu, manager);
    manager.graphicsMenu = &BuildGraphicsPanel(world, menu, manager);
    // Where the world holds no SaveTransfer the lookup gives null and the export and import
    // buttons are left out.
    if (SaveTransfer* transfer = world.Get<SaveTransfer>())
        BuildTransferRow(world, menu, *transfer);
    // Outside the faded menu: the panel is a dialog of its own and never fades.
    BuildAccountPanel(world, *frame.uiRoot);
}

}  // namespace scenes
