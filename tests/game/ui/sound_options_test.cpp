// The player's sound options on the real title screen: the quality panel's music and effects
// volumes (what the audio layer sends, what is stored, what a restart reads back, what a bad
// stored value falls back to) and the mute key through the real input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/feedback/sfx_manager.h"
#include "game/feedback/sound_volumes.h"
#include "game/scenes/startup_values.h"
#include "game/ui/account_panel.h"
#include "game/ui/mute_key.h"
#include "game/ui/toaster.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

// What the device is told: the volume of each play and of each change, by voice.
class VolumeSink : public engine::AudioSink {
  public:
    struct Sent {
        uint64_t voice;
        float volume;
        bool change;  // SetVolume rather than Play
    };
    void Play(uint64_t voice, const engine::AudioClip&, float, float volume, bool) override {
        sent.push_back({voice, volume, false});
    }
    void Stop(uint64_t voice) override { stopped.push_back(voice); }
    void SetVolume(uint64_t voice, float volume) override { sent.push_back({voice, volume, true}); }
    // The volume the voice was last given, or -1.
    float Last(uint64_t voice) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->voice == voice) return it->volume;
        return -1;
    }
    std::vector<Sent> sent;
    std::vector<uint64_t> stopped;
};

constexpr float kMusic = startup_values::kMusicVolume;
constexpr float kEffect = startup_values::kEffectVolume;

class SoundOptions : public MenuFixture {
  protected:
    VolumeSink sink;

    void TearDown() override {
        engine.audio().SetSink(nullptr);
        MenuFixture::TearDown();
    }
    // The title screen with its quality panel open, the device listening.
    void OpenPanel() {
        OpenLoaded();
        engine.audio().SetSink(&sink);
        ShowMenu();
        ASSERT_TRUE(driver.ClickButton("Graphics"));
    }
    std::string Value(const char* name) {
        return world().Find(name)->GetComponent<engine::Text>()->text;
    }
    bool Press(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i)
            if (!driver.Click(world().Find(button))) return false;
        return true;
    }
    bool Interactable(const char* button) {
        return world().Find(button)->GetComponent<engine::Button>()->interactable;
    }
    uint64_t MusicVoice() const { return SFXManager::Instance->GameMusic->voice(); }
    const engine::PlayRecord* LastPlayOf(const std::string& source) {
        const auto& plays = engine.audio().plays();
        for (auto it = plays.rbegin(); it != plays.rend(); ++it)
            if (it->source == source) return &*it;
        return nullptr;
    }
    std::string ToastText() {
        engine::GameObject* t = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
        return t ? t->FindChild("Text")->GetComponent<engine::Text>()->text : "";
    }
};

TEST_F(SoundOptions, PanelButtonsTurnTheMusicAndTheClicksDownAndStoreTheVolumes) {
    OpenPanel();
    EXPECT_EQ(Value("MusicValue"), "100%");
    EXPECT_EQ(Value("EffectsValue"), "100%");
    EXPECT_FALSE(Interactable("MusicUpButton"));  // already at the top
    EXPECT_FLOAT_EQ(sink.Last(MusicVoice()), kMusic);

    // The running music follows at once, without a restart.
    ASSERT_TRUE(Press("MusicDownButton", 3));
    EXPECT_EQ(Value("MusicValue"), "70%");
    EXPECT_TRUE(sink.sent.back().change);
    EXPECT_FLOAT_EQ(sink.Last(MusicVoice()), kMusic * 0.7f);
    EXPECT_TRUE(SFXManager::Instance->GameMusic->isPlaying());
    EXPECT_EQ(store->GetString(SoundVolumes::MUSIC_KEY), "70");

    // Each effects step clicks at the new volume, and so does every later button.
    ASSERT_TRUE(Press("EffectsDownButton", 6));
    EXPECT_EQ(Value("EffectsValue"), "40%");
    const engine::PlayRecord* click = LastPlayOf("ButtonSfx");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->output, kEffect * 0.4f);
    EXPECT_EQ(store->GetString(SoundVolumes::EFFECTS_KEY), "40");
    ASSERT_TRUE(driver.ClickButton("Close"));
    engine.audio().ClearPlays();
    ASSERT_TRUE(driver.ClickButton("Achievements"));
    click = LastPlayOf("ButtonSfx");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->volume, kEffect);
    EXPECT_FLOAT_EQ(click->output, kEffect * 0.4f);
    EXPECT_FLOAT_EQ(sink.Last(SFXManager::Instance->buttonSfx->voice()), kEffect * 0.4f);
    // The music stays where the player put it in every scene.
    EXPECT_FLOAT_EQ(sink.Last(MusicVoice()), kMusic * 0.7f);
}

TEST_F(SoundOptions, VolumesStopAtTheirEnds) {
    OpenPanel();
    ASSERT_TRUE(Press("MusicDownButton", 10));
    EXPECT_EQ(Value("MusicValue"), "0%");
    EXPECT_FALSE(Interactable("MusicDownButton"));
    EXPECT_TRUE(Interactable("MusicUpButton"));
    EXPECT_FALSE(Press("MusicDownButton") && Value("MusicValue") != "0%");
    EXPECT_FLOAT_EQ(sink.Last(MusicVoice()), 0);
    ASSERT_TRUE(Press("MusicUpButton", 2));
    EXPECT_EQ(Value("MusicValue"), "20%");
    EXPECT_FLOAT_EQ(sink.Last(MusicVoice()), kMusic * 0.2f);
    EXPECT_EQ(store->GetString(SoundVolumes::MUSIC_KEY), "20");
    // Nothing of the effects was touched, so nothing of them is stored.
    EXPECT_FALSE(store->HasKey(SoundVolumes::EFFECTS_KEY));
}

TEST_F(SoundOptions, StoredVolumesApplyFromTheFirstNoteAndBadOnesFallBackToFull) {
    ASSERT_TRUE(store->SetString(SoundVolumes::MUSIC_KEY, "30"));
    ASSERT_TRUE(store->SetString(SoundVolumes::EFFECTS_KEY, "loud"));
    engine::Log::ClearRecent();
    OpenLoaded();
    // The music's very first play already carries the stored volume.
    const engine::PlayRecord* music = nullptr;
    for (const engine::PlayRecord& p : engine.audio().plays())
        if (p.source == "GameMusic" && !music) music = &p;
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->output, kMusic * 0.3f);
    EXPECT_FLOAT_EQ(engine.audio().channelGain(engine::AudioChannel::Effects), 1);
    EXPECT_TRUE(engine::Log::Contains("EffectsVolume 'loud' is not a volume"));
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Graphics"));
    EXPECT_EQ(Value("MusicValue"), "30%");
    EXPECT_EQ(Value("EffectsValue"), "100%");
    EXPECT_EQ(store->GetString(SoundVolumes::EFFECTS_KEY), "loud");  // left until changed
}

TEST(SoundVolumesFromStore, OnlyWholeStepsInRangeAreVolumes) {
    using engine::StoreStatus;
    struct Case {
        engine::StoreRead read;
        int percent;
        bool logged;
    };
    const Case cases[] = {
        {{StoreStatus::Absent, "", ""}, 100, false},
        {{StoreStatus::Ok, "0", ""}, 0, false},
        {{StoreStatus::Ok, "60", ""}, 60, false},
        {{StoreStatus::Ok, "100", ""}, 100, false},
        {{StoreStatus::Ok, "", ""}, 100, true},
        {{StoreStatus::Ok, "55", ""}, 100, true},
        {{StoreStatus::Ok, "110", ""}, 100, true},
        {{StoreStatus::Ok, "-10", ""}, 100, true},
        {{StoreStatus::Ok, "70 ", ""}, 100, true},
        {{StoreStatus::Ok, "0x50", ""}, 100, true},
        {{StoreStatus::Ok, "99999999999999999999", ""}, 100, true},
        {{StoreStatus::Failed, "", "the disk is broken"}, 100, true},
    };
    engine::Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.read.value + "'");
        engine::Log::ClearRecent();
        EXPECT_EQ(SoundVolumes::FromStore(c.read, "MusicVolume"), c.percent);
        EXPECT_EQ(engine::Log::Contains("MusicVolume"), c.logged);
    }
    // The stored text is outside input: logged escaped, on one line.
    engine::Log::ClearRecent();
    SoundVolumes::FromStore({StoreStatus::Ok, "50\n[warn] forged\x1b[2J", ""}, "MusicVolume");
    EXPECT_TRUE(engine::Log::Contains("'50\\x0a[warn] forged\\x1b[2J' is not a volume"));
    for (const std::string& line : engine::Log::Recent())
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
    engine::Log::SetQuiet(false);
}

TEST_F(SoundOptions, MKeyMutesAndUnmutesWithANoticeButNotWhileTyping) {
    OpenPanel();
    ASSERT_TRUE(driver.ClickButton("Close"));
    sink.stopped.clear();
    platform.KeyDown(engine::Key::M);
    engine.Step();
    platform.KeyUp(engine::Key::M);
    EXPECT_TRUE(engine.audio().muted);
    EXPECT_EQ(ToastText(), MuteKey::SOUND_OFF);
    engine.Step();
    EXPECT_EQ(sink.stopped, std::vector<uint64_t>{MusicVoice()});
    sink.sent.clear();
    ASSERT_TRUE(driver.ClickButton("Achievements"));
    EXPECT_TRUE(sink.sent.empty());  // the click is recorded, never heard
    EXPECT_NE(LastPlayOf("ButtonSfx"), nullptr);

    platform.KeyDown(engine::Key::M);
    engine.Step();
    platform.KeyUp(engine::Key::M);
    engine.Step();
    EXPECT_FALSE(engine.audio().muted);
    EXPECT_EQ(ToastText(), MuteKey::SOUND_ON);
    ASSERT_FALSE(sink.sent.empty());
    EXPECT_EQ(sink.sent.back().voice, MusicVoice());  // the music comes back
    EXPECT_FLOAT_EQ(sink.sent.back().volume, kMusic);

    // An M typed into the link code's field is a letter, not the shortcut.
    AccountPanel* account = world().FindObjectOfType<AccountPanel>();
    ASSERT_NE(account, nullptr);
    account->Open();
    engine.Step();
    ASSERT_TRUE(driver.Click(world().Find("CodeField")));
    platform.KeyDown(engine::Key::M);
    platform.TypeText("m");
    engine.Step();
    platform.KeyUp(engine::Key::M);
    EXPECT_FALSE(engine.audio().muted);
}

// The hub's and the mission's option dialogs carry the same controls, showing the volumes
// wherever they were set.
TEST_F(SoundOptions, TheHubAndTheMissionOptionDialogsSetTheSameVolumes) {
    OpenPanel();
    ASSERT_TRUE(Press("MusicDownButton", 5));
    ASSERT_TRUE(driver.ClickButton("Close"));

    engine.LoadScene("Hub");
    engine.RunSteps(3);
    ASSERT_TRUE(driver.ClickButton("Options"));
    EXPECT_EQ(Value("MusicValue"), "50%");
    ASSERT_TRUE(Press("MusicUpButton"));
    EXPECT_EQ(Value("MusicValue"), "60%");
    EXPECT_FLOAT_EQ(sink.Last(MusicVoice()), kMusic * 0.6f);
    EXPECT_EQ(store->GetString(SoundVolumes::MUSIC_KEY), "60");
    ASSERT_TRUE(driver.ClickButton("Cancel"));

    engine.LoadScene("Game");
    engine.RunSteps(3);
    ASSERT_TRUE(driver.ClickButton("Options"));
    EXPECT_EQ(Value("MusicValue"), "60%");
    ASSERT_TRUE(Press("EffectsDownButton"));
    EXPECT_EQ(Value("EffectsValue"), "90%");
    ASSERT_NE(LastPlayOf("ButtonSfx"), nullptr);
    EXPECT_FLOAT_EQ(LastPlayOf("ButtonSfx")->output, kEffect * 0.9f);
    EXPECT_EQ(store->GetString(SoundVolumes::EFFECTS_KEY), "90");
}

// A second run on the same data folder: the title screen, the store, nothing else shared.
class TitleRun {
  public:
    explicit TitleRun(const std::string& folder) {
        GamesService::SetInstance(&service_);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        store_ = engine::PreferenceStore::Open(folder + "/preferences.db");
        engine.world().SetService<engine::PreferenceStore>(store_.get());
        engine.AddStepHook([this] { service_.Pump(); });
        engine.RunSteps(6);
    }
    ~TitleRun() { GamesService::SetInstance(nullptr); }

  private:
    ScriptedGamesService service_;
    std::unique_ptr<engine::PreferenceStore> store_;

  public:
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 7};
    engine::HeadlessDriver driver{engine, platform};
};

TEST(SoundOptionsRestart, TheVolumesSurviveARestart) {
    engine::Log::SetQuiet(true);
    TempFolder folder;
    {
        TitleRun first(folder.Path());
        first.platform.ClickAt({1500, 900});  // the menu shows
        first.engine.RunSteps(61);
        ASSERT_TRUE(first.driver.ClickButton("Graphics"));
        engine::World& w = first.engine.world();
        ASSERT_TRUE(first.driver.Click(w.Find("MusicDownButton")));
        ASSERT_TRUE(first.driver.Click(w.Find("EffectsDownButton")));
        ASSERT_TRUE(first.driver.Click(w.Find("EffectsDownButton")));
        first.engine.Quit();
    }
    TitleRun second(folder.Path());
    EXPECT_FLOAT_EQ(second.engine.audio().channelGain(engine::AudioChannel::Music), 0.9f);
    EXPECT_FLOAT_EQ(second.engine.audio().channelGain(engine::AudioChannel::Effects), 0.8f);
    const SoundVolumes* volumes = SoundVolumes::Instance;
    ASSERT_NE(volumes, nullptr);
    EXPECT_EQ(volumes->percent(VolumeKind::Music), 90);
    EXPECT_EQ(volumes->percent(VolumeKind::Effects), 80);
    engine::Log::SetQuiet(false);
}

}  // namespace
}  // namespace menutest
