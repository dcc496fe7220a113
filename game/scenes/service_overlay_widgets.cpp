// The widgets of the achievement and leaderboard screens: a backdrop that takes every press,
// a dialog with a title, one page of rows, page buttons and "Close".
#include "game/scenes/service_overlay_widgets.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/scenes/service_overlay_values.h"
#include "game/scenes/widgets.h"
#include "game/ui/service_overlay.h"

namespace scenes {

namespace {

namespace v = service_overlay_values;
using engine::GameObject;
using engine::TextAlign;
using engine::Vec2;
using engine::World;

// The centre of row `i` of a list whose first row's top is at kListTop below the dialog's top.
Vec2 RowCentre(int i, float rowHeight, float firstTop) {
    // Offsets run downwards as negative y from the dialog's top edge, and one step is the row
    // height plus kRowGap. For achievement rows (118 high, firstTop -150), row 0 is centred at
    // -150 - 59 = -209, row 1 at -339 and row 4 at -729, whose lower edge is -788. The leaderboard
    // passes a lower firstTop, because its header fills the first slot.
    return {0, firstTop - rowHeight / 2 - float(i) * (rowHeight + v::kRowGap)};
}

// A label whose left edge is `left` units from the parent's left edge.
Place LeftAt(float left, Vec2 size, float y) {
    // Half the width is added because the position names the label's centre. The 84-wide badge
    // placed at 20 gets x = 62 and covers 20 to 104, which leaves 26 units before the name at 130.
    return At({0, 0.5f}, size, {left + size.x / 2, y});
}
// A label whose right edge is `right` units from the parent's right edge.
Place RightAt(float right, Vec2 size, float y) {
    // The mirror of LeftAt: x is negative, counted inwards from the right edge. The status label
    // (30, 320 wide) gets x = -190 and covers -350 to -30.
    return At({1, 0.5f}, size, {-right - size.x / 2, y});
}

// Makes one page of rows with empty texts and stores their pointers in the overlay from top to
// bottom, so a row's index in achievementRows is its place on the page. Within a row the name (50
// high, centred at 24) covers -1 to 49 and the description (40 high, at -26) covers -46 to -6, so
// the two lines stay 5 units apart inside the row's 118.
void BuildAchievementRows(World& world, GameObject& dialog, ServiceOverlay& overlay) {
    GameObject& list = MakeRect(world, dialog, "AchievementList", Fill());
    overlay.achievementList = &list;
    const Vec2 size = v::kAchievementRowSize;
    for (int i = 0; i < v::kAchievementRowsPerPage; ++i) {
        ServiceOverlay::AchievementRow row;
        row.background =
            &MakeImage(world, list, "AchievementRow" + std::to_string(i),
                       At({0.5f, 1}, size, RowCentre(i, size.y, v::kListTop)), v::kRow);
        GameObject& o = row.background->gameObject();
        row.root = &o;
        row.badge = &MakeImage(world, o, "Badge", LeftAt(20, {84, 84}, 0), v::kLockedBadge, "star");
        row.name = &MakeLabel(world, o, "Name", LeftAt(130, {880, 50}, 24), "", v::kNameFont,
                              v::kText, TextAlign::Left);
        row.description = &MakeLabel(world, o, "Description", LeftAt(130, {880, 40}, -26), "",
                                     v::kDescriptionFont, v::kCaption, TextAlign::Left);
        row.status = &MakeLabel(world, o, "Status", RightAt(30, {320, 60}, 0), "", v::kStatusFont,
                                v::kLocked, TextAlign::Right);
        // Copies the row into the overlay, so it has to come after the last pointer has been
        // filled in.
        overlay.achievementRows.push_back(row);
    }
}

// Lays out a header and one page of rows on the same three columns. The header's captions are
// fixed here; the rows' labels start empty and are reached through leaderboardRows, again ordered
// from top to bottom.
void BuildLeaderboardRows(World& world, GameObject& dialog, ServiceOverlay& overlay) {
    GameObject& list = MakeRect(world, dialog, "LeaderboardList", Fill());
    overlay.leaderboardList = &list;
    const Vec2 size = v::kLeaderboardRowSize;
    // Rank, player and wave columns, shared by the header and the rows.
    const Place rank = LeftAt(30, {140, size.y}, 0);
    // Starts 30 units after the rank column, which ends at 30 + 140 = 170.
    const Place player = LeftAt(200, {860, size.y}, 0);
    const Place wave = RightAt(40, {320, size.y}, 0);
    // The header has a row's exact size and takes slot 0, so the shared column places line up in
    // both.
    GameObject& header =
        MakeRect(world, list, "Header", At({0.5f, 1}, size, RowCentre(0, size.y, v::kListTop)));
    MakeLabel(world, header, "Rank", rank, std::string(v::kLeaderboardHeader[0]), v::kRowFont,
              v::kCaption, TextAlign::Left);
    MakeLabel(world, header, "Player", player, std::string(v::kLeaderboardHeader[1]), v::kRowFont,
              v::kCaption, TextAlign::Left);
    MakeLabel(world, header, "Wave", wave, std::string(v::kLeaderboardHeader[2]), v::kRowFont,
              v::kCaption, TextAlign::Right);
    // One slot lower than the header: -150 - 62 - 12 = -224. Row 0 is then centred at -255 and row
    // 7 at -773, with its lower edge at -804. The Close button's top is at -960 + 75 + 45 = -840,
    // so more or taller rows soon run into the buttons.
    const float firstTop = v::kListTop - size.y - v::kRowGap;
    for (int i = 0; i < v::kLeaderboardRowsPerPage; ++i) {
        ServiceOverlay::LeaderboardRow row;
        row.background = &MakeImage(world, list, "LeaderboardRow" + std::to_string(i),
                                    At({0.5f, 1}, size, RowCentre(i, size.y, firstTop)), v::kRow);
        GameObject& o = row.background->gameObject();
        row.root = &o;
        row.rank = &MakeLabel(world, o, "Rank", rank, "", v::kRowFont, v::kText, TextAlign::Left);
        row.player =
            &MakeLabel(world, o, "Player", player, "", v::kRowFont, v::kText, TextAlign::Left);
        row.score =
            &MakeLabel(world, o, "Wave", wave, "", v::kRowFont, v::kTitle, TextAlign::Right);
        overlay.leaderboardRows.push_back(row);
    }
    // A child of the list and not of a row, so it can show while the rows are hidden, and it
    // disappears together with the list.
    overlay.emptyText = &MakeLabel(world, list, "Empty", At({0.5f, 0.5f}, {1300, 200}, {0, 20}), "",
                                   v::kNameFont, v::kCaption);
}

// Copies the tunable texts and colours into the component, turning each string_view into a string
// that the overlay owns. A new text or colour that the overlay needs from the values header has to
// be assigned here as well.
void Configure(ServiceOverlay& overlay) {
    overlay.achievementsTitle = std::string(v::kAchievementsTitle);
    overlay.leaderboardTitle = std::string(v::kLeaderboardTitle);
    overlay.emptyLeaderboard = std::string(v::kEmptyLeaderboard);
    overlay.unlockedText = std::string(v::kUnlockedText);
    overlay.unlockedToast = std::string(v::kUnlockedToast);
    overlay.localPlayerSuffix = std::string(v::kLocalPlayerSuffix);
    overlay.rowColour = v::kRow;
    overlay.localRowColour = v::kLocalRow;
    overlay.unlockedColour = v::kUnlocked;
    overlay.lockedColour = v::kLocked;
    overlay.unlockedBadge = v::kUnlockedBadge;
    overlay.lockedBadge = v::kLockedBadge;
    overlay.textColour = v::kText;
}

}  // namespace

// Builds the whole tree at the top level, closes it, then hangs it under `persistentParent` before
// EndBuild. Pointers to the widgets go into the component as they are made, so anything added here
// must also be stored before EndBuild.
ServiceOverlay& BuildServiceOverlay(World& world, GameObject& persistentParent) {
    // Awake waits for the whole build, so the component starts with its widgets set.
    world.BeginBuild();
    GameObject& o = world.CreateObject("ServiceOverlay");
    o.AddComponent<engine::RectTransform>().Stretch();
    ServiceOverlay& overlay = o.AddComponent<ServiceOverlay>();
    overlay.persistentParent = &persistentParent;
    Configure(overlay);

    // The backdrop takes every press, so nothing beneath reacts while a screen is open.
    GameObject& screen = MakeImage(world, o, "Screen", Fill(), v::kBackdrop).gameObject();
    overlay.screen = &screen;
    GameObject& dialog =
        MakeImage(world, screen, "Dialog", At({0.5f, 0.5f}, v::kDialogSize), v::kDialog)
            .gameObject();
    overlay.titleText = &MakeLabel(world, dialog, "Title", At({0.5f, 1}, {1000, 90}, {0, -70}), "",
                                   v::kTitleFont, v::kTitle);
    overlay.pageText = &MakeLabel(world, dialog, "Page", RightAt(60, {260, 60}, 0), "",
                                  v::kDescriptionFont, v::kCaption, TextAlign::Right);
    // The page label sits level with the title, at the dialog's right.
    if (auto* rt = overlay.pageText->GetComponent<engine::RectTransform>()) {
        // RightAt anchors to the middle of the right edge, so the anchors are moved to the top
        // right corner. The x of -190 is the one RightAt gave (60 of margin plus half of 260); y
        // is now counted from the top, like the title's -70.
        rt->SetAnchors({1, 1}, {1, 1});
        rt->anchoredPosition = {-190, -70};
    }
    BuildAchievementRows(world, dialog, overlay);
    BuildLeaderboardRows(world, dialog, overlay);

    // The listeners copy this pointer and run long after this function has returned. The buttons
    // sit beneath the overlay's own object, so they belong to the same tree as the component they
    // call.
    ServiceOverlay* self = &overlay;
    // The three buttons share one line, 75 units above the dialog's bottom edge. Close covers -150
    // to 150 and the page buttons start 410 units either side of the centre. The page buttons are
    // kept in the overlay, while Close needs no more than its listener.
    overlay.previousButton =
        &MakeButton(world, dialog, "PreviousButton", At({0.5f, 0}, v::kPageButtonSize, {-520, 75}),
                    "Previous", v::kButton, 32);
    overlay.previousButton->AddListener([self] { self->PreviousPage(); });
    overlay.nextButton =
        &MakeButton(world, dialog, "NextButton", At({0.5f, 0}, v::kPageButtonSize, {520, 75}),
                    "Next", v::kButton, 32);
    overlay.nextButton->AddListener([self] { self->NextPage(); });
    MakeButton(world, dialog, "CloseButton", At({0.5f, 0}, v::kCloseButtonSize, {0, 75}), "Close",
               v::kButton)
        .AddListener([self] { self->Close(); });

    // Switches off the screen child and leaves the overlay's object active, so the component is
    // not disabled along with its widgets.
    screen.SetActive(false);
    o.SetParent(&persistentParent, false);
    world.EndBuild();
    return overlay;
}

}  // namespace scenes
