// The achievement and leaderboard screens: read on open and on a service's change, paged.
#include "game/ui/service_overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/binding_list.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"
#include "game/services/settings.h"
#include "game/ui/toaster.h"

// Shows the achievement and leaderboard screens of the active games service, one page of row slots
// at a time. Awake registers the overlay as the service's listener, and from then on requests,
// data changes and page buttons change screen_ and page_ and end in Draw. Achievements are rebuilt
// whole from the catalog, the progress record and the service's states, while leaderboard rows
// arrive through a callback that redraws once accepted. Opening moves the object under the scene's
// interface root; closing moves it back under its persistent parent.
ServiceOverlay* ServiceOverlay::Instance = nullptr;

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void Activate(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void ButtonSound() {
    if (TheTower::Instance) TheTower::Instance->ButtonSelectAudio();
}

}  // namespace

void ServiceOverlay::Awake() {
    Instance = this;
    // Registered at once, so a request that comes before the first step still opens.
    GamesService::SetScreenListener(this);
    // Held as a Ref because PlaceUnderParent tests it on each use, long after the scene set the
    // raw pointer.
    parent_ = persistentParent;
}

void ServiceOverlay::Start() {
    world().DontDestroyOnLoad(gameObject());
    // A request may have opened the screen between Awake and Start; moving it then would pull the
    // open screen out of the interface.
    if (!open_) PlaceUnderParent();
}

void ServiceOverlay::OnDestroy() {
    // Both are cleared only while they still point here, so destroying an old overlay does not
    // unregister one that has since taken its place.
    if (Instance == this) Instance = nullptr;
    if (GamesService::ScreenListener() == this) GamesService::SetScreenListener(nullptr);
}

void ServiceOverlay::Update() {
    // While closed, Escape is left untouched for whatever else reads it.
    if (!open_) return;
    engine::Engine* engine = engine::Engine::Of(world());
    if (!engine || !engine->input().KeyPressed(engine::Key::Escape)) return;
    Close();
    // Created in the start-up scene, the overlay updates before every scene's manager: taking
    // the key here keeps the option menu beneath from opening with the same press.
    engine->input().keysPressed[int(engine::Key::Escape)] = false;
}

bool ServiceOverlay::PlaceUnderUiRoot() {
    // The root is searched for by tag once and then reused until OnSceneLoaded drops it.
    if (!uiRoot_) uiRoot_ = world().FindWithTag("UIRoot");
    if (!uiRoot_) return false;
    engine::GameObject& self = gameObject();
    self.SetParent(uiRoot_.get(), false);  // last child: drawn over the scene's interface
    // A shown pop-up is the modal answer to something; it stays on top.
    if (const PopUpManager* popUp = PopUpManager::Instance;
        popUp && popUp->shown() && popUp->gameObject().parent() == uiRoot_.get())
        self.SetSiblingIndex(popUp->gameObject().GetSiblingIndex());
    return true;
}

void ServiceOverlay::PlaceUnderParent() {
    if (parent_) gameObject().SetParent(parent_.get(), false);
}

void ServiceOverlay::Open(ServiceScreen which) {
    // Placement comes first, so a scene without a root leaves open_, screen_ and page_ as they
    // were.
    if (!PlaceUnderUiRoot()) {
        engine::Log::Warning("Service screen not shown: no interface root in this scene");
        return;
    }
    // Asking again for the screen already open keeps the page the player is on; a fresh opening or
    // a change of screen starts at page 0.
    const bool switched = !open_ || screen_ != which;
    open_ = true;
    screen_ = which;
    Activate(screen, true);
    if (switched) page_ = 0;
    Read();
    // The leaderboard opens where the player stands.
    if (which == ServiceScreen::Leaderboard) RequestBoardPage(switched);
    // Draws at once with the rows already held; the leaderboard draws again when its answer is
    // accepted.
    Draw();
}

void ServiceOverlay::Close() {
    if (!open_) return;
    ButtonSound();
    // With open_ false, a leaderboard answer still on its way is dropped when it arrives.
    open_ = false;
    Activate(screen, false);
    PlaceUnderParent();
    // screen_ keeps its value after closing, so the service is told which screen was closed.
    if (GamesService* service = GamesService::Instance()) service->ScreenClosed(screen_);
}

void ServiceOverlay::ScreenDataChanged() {
    if (!open_) return;
    Read();
    // Passing false refreshes the page in view rather than jumping back to the player's own.
    if (screen_ == ServiceScreen::Leaderboard) RequestBoardPage(false);
    Draw();
}

void ServiceOverlay::AchievementUnlocked(const std::string& id) {
    const Settings& settings = Settings::Of(world());
    // Works whether or not the screen is open, since it searches the catalog and not the
    // achievements_ built by Read.
    for (const Achievement& a : catalog)
        if (IdOf(settings, a) == id) {
            Toaster::Notify(unlockedToast + std::string(a.name));
            return;
        }
}

void ServiceOverlay::NextPage() {
    // page_ counts from 0: with 3 pages, page 2 is the last and the press does nothing, not even
    // the sound.
    if (!open_ || page_ + 1 >= pageCount()) return;
    ButtonSound();
    ++page_;
    if (screen_ == ServiceScreen::Leaderboard) RequestBoardPage(false);
    Draw();
}

void ServiceOverlay::PreviousPage() {
    if (!open_ || page_ == 0) return;
    ButtonSound();
    --page_;
    if (screen_ == ServiceScreen::Leaderboard) RequestBoardPage(false);
    Draw();
}

void ServiceOverlay::RequestBoardPage(bool aroundPlayer) {
    GamesService* service = GamesService::Instance();
    if (!service) return;
    // At least 1, because the answer divides the player's rank by it.
    const int rows = std::max(1, RowsPerPage());
    // Each request takes a new number, and the callback accepts only the latest. After two quick
    // page turns, the first page's late answer cannot overwrite the second's.
    const uint64_t request = ++boardRequest_;
    // The callback may outlive the overlay, so it holds a Ref and tests it before touching any
    // member.
    const engine::Ref<ServiceOverlay> ref(this);
    auto answer = [ref, request, rows, aroundPlayer](bool ok, LeaderboardPage got) {
        if (!ref || request != ref->boardRequest_ || !ref->open_ ||
            ref->screen_ != ServiceScreen::Leaderboard)
            return;
        if (!ok) return;  // the page shown stays; the service has logged why
        ref->boardTotal_ = got.total;
        if (aroundPlayer) {
            // The player's page, on the screen's own page boundaries.
            ref->page_ = got.playerRank > 0 ? (got.playerRank - 1) / rows : 0;
            // An answer centred on the player may start between page boundaries, say at offset 18
            // instead of 20. Its rows are then discarded and page 2 is asked for by offset; that
            // request passes false, so it cannot loop back here.
            if (got.offset != ref->page_ * rows) {
                ref->RequestBoardPage(false);
                return;
            }
        }
        ref->leaderboard_ = std::move(got.entries);
        ref->Draw();
    };
    service->ReadLeaderboardPage(
        Settings::Of(world()).leaderboardHighestWave,
        aroundPlayer ? LeaderboardPageKind::AroundPlayer : LeaderboardPageKind::Top, page_ * rows,
        rows, std::move(answer));
}

int ServiceOverlay::RowsPerPage() const {
    return int(screen_ == ServiceScreen::Achievements ? achievementRows.size()
                                                      : leaderboardRows.size());
}

int ServiceOverlay::pageCount() const {
    // The leaderboard's count comes from the total in the last accepted answer, since leaderboard_
    // holds a single page.
    const size_t items = screen_ == ServiceScreen::Achievements ? achievements_.size()
                                                                : size_t(std::max(0, boardTotal_));
    const size_t rows = size_t(std::max(1, RowsPerPage()));
    // Rounds up: 21 items at 10 rows give (21 + 9) / 10 = 3 pages. No items still make one page,
    // which keeps the clamp in Read valid.
    return std::max(1, int((items + rows - 1) / rows));
}

void ServiceOverlay::Read() {
    const GamesService* service = GamesService::Instance();
    ReadAchievements(service);
    // The leaderboard comes a page at a time (RequestBoardPage).
    if (screen_ == ServiceScreen::Achievements)
        page_ = std::clamp(page_, 0, pageCount() - 1);  // a list that shrank keeps a real page
}

void ServiceOverlay::ReadAchievements(const GamesService* service) {
    const Settings& settings = Settings::Of(world());
    // Without a service the list is still complete: every entry shows as locked, with progress
    // from the local record.
    const std::vector<AchievementState> states =
        service ? service->Achievements() : std::vector<AchievementState>{};
    achievements_.clear();
    achievements_.reserve(catalog.size());
    for (const Achievement& a : catalog) {
        AchievementView view;
        view.id = IdOf(settings, a);
        view.name = a.name;
        view.description = a.description;
        view.target = a.target;
        view.progress = ProgressToward(a, RecordMeasure(a.goal));
        for (const AchievementState& s : states) {
            if (s.id != view.id) continue;
            view.unlocked = s.unlocked;
            // The finite test must come first, as clamping would let a NaN through.
            view.percent = std::isfinite(s.percent) ? std::clamp(s.percent, 0.0, 100.0) : 0;
        }
        // The service's word outranks the local record: an unlocked entry counts as complete even
        // if the record has, say, 40 of 100.
        if (view.unlocked) view.progress = view.target;
        achievements_.push_back(std::move(view));
    }
}

void ServiceOverlay::Draw() {
    const bool achievements = screen_ == ServiceScreen::Achievements;
    SetText(titleText, achievements ? achievementsTitle : leaderboardTitle);
    Activate(achievementList, achievements);
    Activate(leaderboardList, !achievements);
    if (achievements)
        DrawAchievements();
    else
        DrawLeaderboard();
    // pageCount depends on screen_, so the same paging controls serve both lists. They are hidden
    // for a single page; otherwise the button at either end stays visible but cannot be pressed.
    const int pages = pageCount();
    SetText(pageText,
            pages > 1 ? "Page " + std::to_string(page_ + 1) + " / " + std::to_string(pages) : "");
    if (previousButton) {
        Activate(&previousButton->gameObject(), pages > 1);
        previousButton->interactable = page_ > 0;
    }
    if (nextButton) {
        Activate(&nextButton->gameObject(), pages > 1);
        nextButton->interactable = page_ + 1 < pages;
    }
    Activate(emptyText ? &emptyText->gameObject() : nullptr, !achievements && leaderboard_.empty());
    SetText(emptyText, emptyLeaderboard);
}

void ServiceOverlay::DrawAchievements() {
    // With 4 slots, page 2 starts at entry 8; a catalog of 10 fills two slots and hides the other
    // two.
    const size_t first = size_t(page_) * achievementRows.size();
    for (size_t slot = 0; slot < achievementRows.size(); ++slot) {
        const AchievementRow& row = achievementRows[slot];
        const size_t i = first + slot;
        Activate(row.root, i < achievements_.size());
        if (i >= achievements_.size()) continue;
        const AchievementView& a = achievements_[i];
        SetText(row.name, a.name);
        SetText(row.description, a.description);
        SetText(row.status, a.unlocked
                                ? unlockedText
                                : std::to_string(a.progress) + " / " + std::to_string(a.target));
        // Slots are reused across pages, so colours and icons are set for both states; otherwise
        // an unlocked look would linger on a locked entry.
        if (row.status) row.status->color = a.unlocked ? unlockedColour : lockedColour;
        if (row.name) row.name->color = a.unlocked ? unlockedColour : textColour;
        if (row.badge) {
            row.badge->icon = a.unlocked ? unlockedIcon : lockedIcon;
            row.badge->color = a.unlocked ? unlockedBadge : lockedBadge;
        }
        if (row.background) row.background->color = rowColour;
    }
}

void ServiceOverlay::DrawLeaderboard() {
    // leaderboard_ holds this page's rows only.
    for (size_t slot = 0; slot < leaderboardRows.size(); ++slot) {
        const LeaderboardRow& row = leaderboardRows[slot];
        // No page offset is added here, unlike in DrawAchievements; the request already applied
        // it.
        const size_t i = slot;
        Activate(row.root, i < leaderboard_.size());
        if (i >= leaderboard_.size()) continue;
        const LeaderboardEntry& e = leaderboard_[i];
        SetText(row.rank, std::to_string(e.rank));
        SetText(row.player, e.localPlayer ? e.player + localPlayerSuffix : e.player);
        SetText(row.score, std::to_string(e.score));
        if (row.background) row.background->color = e.localPlayer ? localRowColour : rowColour;
    }
}

void ServiceOverlay::OnSceneLoaded(std::string_view) {
    // The old root went with its scene. An open screen moves on to the new scene's interface,
    // as the pop-up does, so the player closes it rather than losing it; a closed one waits
    // under the persistent parent.
    uiRoot_.reset();
    if (!open_) {
        PlaceUnderParent();
        return;
    }
    if (!PlaceUnderUiRoot()) {
        // With no root in the new scene the screen shuts directly, without Close and its button
        // sound.
        open_ = false;
        Activate(screen, false);
        PlaceUnderParent();
    }
}

void ServiceOverlay::ListBindings(engine::BindingList& out) const {
    // The scene's interface root and the parent in use are taken at run time, not bound.
    out.Add("screen", screen);
    out.Add("persistentParent", persistentParent);
    out.Add("titleText", titleText);
    out.Add("pageText", pageText);
    out.Add("emptyText", emptyText);
    out.Add("achievementList", achievementList);
    out.Add("leaderboardList", leaderboardList);
    out.Add("previousButton", previousButton);
    out.Add("nextButton", nextButton);
    // An empty list still adds one null entry, so the missing rows appear among the bindings
    // instead of leaving no trace.
    if (achievementRows.empty()) out.Add("achievementRows[0]", nullptr);
    for (size_t i = 0; i < achievementRows.size(); ++i) {
        const AchievementRow& r = achievementRows[i];
        const std::string row = "achievementRows[" + std::to_string(i) + "].";
        out.Add(row + "root", r.root);
        out.Add(row + "background", r.background);
        out.Add(row + "badge", r.badge);
        out.Add(row + "name", r.name);
        out.Add(row + "description", r.description);
        out.Add(row + "status", r.status);
    }
    if (leaderboardRows.empty()) out.Add("leaderboardRows[0]", nullptr);
    for (size_t i = 0; i < leaderboardRows.size(); ++i) {
        const LeaderboardRow& r = leaderboardRows[i];
        const std::string row = "leaderboardRows[" + std::to_string(i) + "].";
        out.Add(row + "root", r.root);
        out.Add(row + "background", r.background);
        out.Add(row + "rank", r.rank);
        out.Add(row + "player", r.player);
        out.Add(row + "score", r.score);
    }
}
