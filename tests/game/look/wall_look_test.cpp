// The fight at the wall, as a 720p picture shows it: with 20 enemies at the tower each body
// and each health bar stands apart from the others, every kind is drawn wide enough to tell,
// and the enemies themselves stay on the end points their walk gave them.
#ifdef FD_HAVE_SDL_BACKEND

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/ui/mission_looks.h"
#include "tests/game/look/screen_pictures.h"
#include "tests/game/recording_games_service.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct Drawn {
    const EnemyLook* look;
    Vec2 body;  // screen pixels
    Vec2 bar;
    float width;  // pixels across
};

TEST(WallLook, TwentyEnemiesAtTheTowerReadOneByOneAt720p) {
    const Vec2 size(1280, 720);
    engine::HeadlessPlatform platform;
    gametest::RecordingGamesService service;
    GamesService::SetInstance(&service);
    engine::Log::SetQuiet(true);
    {
        platform.SetScreenSize(size);
        engine::Engine engine(platform, 7);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.RunSteps(60);
        TheTower& tower = *TheTower::Instance;
        tower.StartingLevel = 30;
        engine.LoadScene("Game");
        engine.Step();
        engine::World& world = engine.world();
        // Far more than a step of twenty attackers can take: the tower stands however hard
        // the kinds of the day hit.
        const float full = 1e6f;
        std::vector<const EnemyLook*> arrived;
        for (int step = 0; step < 60 * 240; ++step) {
            // A tower that never falls and barely hurts them at wave 30: the crowd only grows.
            tower.Hitpoint = full;
            engine.Step();
            if (step % 30) continue;
            arrived.clear();
            for (const auto& o : world.objects())
                if (const auto* look = o->GetComponent<EnemyLook>();
                    look && o->activeInHierarchy() && look->enemy->isAlive &&
                    look->enemy->transition() >= 1)
                    arrived.push_back(look);
            if (arrived.size() >= 20) break;
        }
        ASSERT_GE(arrived.size(), 20u);
        for (int step = 0; step < 60; ++step) {  // they slide to their places
            tower.Hitpoint = full;
            engine.Step();
        }
        ASSERT_TRUE(GameManager::Instance->isAlive());

        engine::Camera& camera = *engine::Camera::Main(world);
        camera.aspect = size.x / size.y;
        const auto screen = [&](Vec3 p) {
            const Vec3 v = camera.WorldToViewportPoint(p);
            return Vec2(v.x * size.x, (1 - v.y) * size.y);
        };
        const Vec3 right = camera.transform().right();
        std::vector<Drawn> drawn;
        for (const EnemyLook* look : arrived) {
            if (!look->enemy->isAlive) continue;
            // The enemy stands on its end point; only its looks moved.
            EXPECT_LT(glm::length(look->transform().position() - look->enemy->endPos()), 1e-3f);
            EXPECT_GE(look->wallPlace(), 0);
            const Vec3 at = look->body->transform.position();
            const auto* filter = look->body->GetComponent<engine::MeshFilter>();
            const Vec3 extent = filter->mesh->bounds.size * look->body->transform.lossyScale();
            const float half = std::max(extent.x, extent.z) * 0.5f;
            const Vec2 a = screen(at - right * half), b = screen(at + right * half);
            drawn.push_back(
                {look, screen(at), screen(look->bar->transform.position()), glm::length(b - a)});
        }
        ASSERT_GE(drawn.size(), 20u);
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_GE(drawn[i].width, 24.0f) << kEnemyTypeNames[size_t(drawn[i].look->enemy->type)];
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                EXPECT_GE(glm::length(drawn[i].body - drawn[j].body), 24.0f)
                    << "bodies " << i << " and " << j << " are drawn on top of each other";
                const Vec2 d = glm::abs(drawn[i].bar - drawn[j].bar);
                EXPECT_TRUE(d.x >= 20 || d.y >= 5)
                    << "bars " << i << " and " << j << " are drawn on top of each other";
            }
        }
        looktest::ScreenPictures pictures(size);
        pictures.Check(world, engine.ui(), "mission-wall");
        // The same moment at each quality level, for a person to compare.
        if (std::getenv("FD_PICTURES_DIR"))
            for (int q = 0; q <= 5; ++q) {
                world.SetQualityLevel(q);
                pictures.Check(world, engine.ui(), "mission-wall-q" + std::to_string(q));
            }
    }
    engine::Log::SetQuiet(false);
    GamesService::SetInstance(nullptr);
}

}  // namespace

#endif  // FD_HAVE_SDL_BACKEND
