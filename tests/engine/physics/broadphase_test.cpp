// Broadphase: the spatial hash finds exactly the overlapping boxes, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/core/random.h"
#include "engine/physics/broadphase.h"

using engine::Aabb;
using engine::Broadphase;
using engine::Vec3;
using Pair = std::pair<uint32_t, uint32_t>;

namespace {

Aabb Box(const Vec3& c, const Vec3& half) {
    return {c - half, c + half};
}

// Spread-out small boxes, a dense cluster, touching neighbours, wide boxes kept out of the
// cells, boxes beyond the cell range, a point, and a NaN box.
std::vector<Aabb> MixedBounds(uint64_t seed) {
    engine::Random r(seed);
    std::vector<Aabb> out;
    for (int i = 0; i < 400; ++i)
        out.push_back(
            Box(Vec3(r.Range(-100.0f, 100.0f), r.Range(-2.0f, 2.0f), r.Range(-100.0f, 100.0f)),
                Vec3(r.Range(0.05f, 1.5f))));
    for (int i = 0; i < 100; ++i)
        out.push_back(Box(Vec3(r.Range(-1.0f, 1.0f), 0, r.Range(-1.0f, 1.0f)), Vec3(0.3f)));
    for (int i = 0; i < 10; ++i)  // a row touching face to face
        out.push_back(Box(Vec3(50.0f + i, 10, 0), Vec3(0.5f)));
    for (int i = 0; i < 5; ++i)
        out.push_back(
            Box(Vec3(r.Range(-50.0f, 50.0f), 0, r.Range(-50.0f, 50.0f)), Vec3(40, 1, 40)));
    out.push_back(Box(Vec3(3e9f, 0, 0), Vec3(1)));
    out.push_back(Box(Vec3(3e9f, 0, 1.5f), Vec3(1)));
    out.push_back(Box(Vec3(-3e9f, 0, 0), Vec3(1)));
    out.push_back(Box(Vec3(0.1f, 0, 0.1f), Vec3(0)));
    out.push_back(Box(Vec3(NAN, 0, 0), Vec3(1)));
    return out;
}

}  // namespace

TEST(Broadphase, PairsMatchTestingEveryPairOnce) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<Aabb> bounds = MixedBounds(seed);
        Broadphase grid;
        grid.Build(bounds);
        std::vector<Pair> got;
        grid.CollectPairs(got);
        for (const Pair& p : got) ASSERT_LT(p.first, p.second);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "a pair found twice";

        std::vector<Pair> want;
        for (uint32_t i = 0; i < bounds.size(); ++i)
            for (uint32_t j = i + 1; j < bounds.size(); ++j)
                if (engine::AabbOverlap(bounds[i], bounds[j])) want.emplace_back(i, j);
        EXPECT_EQ(got, want);
        // The far pair sits in the folded edge cells and is still found.
        EXPECT_TRUE(
            std::binary_search(got.begin(), got.end(),
                               Pair(uint32_t(bounds.size() - 5), uint32_t(bounds.size() - 4))));
    }
}

TEST(Broadphase, QueriesMatchTestingEveryBoxOnce) {
    const std::vector<Aabb> bounds = MixedBounds(4);
    Broadphase grid;
    grid.Build(bounds);
    engine::Random r(5);
    for (int q = 0; q < 400; ++q) {
        // Small, medium and huge queries take the cell walk and the full scan.
        const float half =
            q % 20 == 0 ? 500.0f : (q % 4 == 0 ? r.Range(5.0f, 20.0f) : r.Range(0.0f, 3.0f));
        const Aabb box =
            Box(Vec3(r.Range(-110.0f, 110.0f), 0, r.Range(-110.0f, 110.0f)), Vec3(half));
        std::vector<uint32_t> got;
        grid.Query(box, [&](uint32_t i) { got.push_back(i); });
        std::sort(got.begin(), got.end());
        ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "query " << q;
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < bounds.size(); ++i)
            if (engine::AabbOverlap(bounds[i], box)) want.push_back(i);
        ASSERT_EQ(got, want) << "query " << q;
    }
}

TEST(Broadphase, EmptyAndRebuilt) {
    Broadphase grid;
    std::vector<Pair> pairs{{7, 8}};
    grid.CollectPairs(pairs);
    EXPECT_TRUE(pairs.empty());
    int visits = 0;
    grid.Query(Box(Vec3(0), Vec3(1)), [&](uint32_t) { ++visits; });
    EXPECT_EQ(visits, 0);

    // A rebuild replaces everything, whatever was there before.
    grid.Build(MixedBounds(6));
    grid.Build({Box(Vec3(0), Vec3(1)), Box(Vec3(1.5f, 0, 0), Vec3(1))});
    grid.CollectPairs(pairs);
    EXPECT_EQ(pairs, (std::vector<Pair>{{0, 1}}));
    grid.Query(Box(Vec3(-5, 0, 0), Vec3(1)), [&](uint32_t) { ++visits; });
    EXPECT_EQ(visits, 0);
}

// Kept between steps: boxes added one by one, moved (most within their cells, some far, some
// growing wide enough to be kept apart), removed and their handles used again, across the
// cell size being chosen anew, find what testing every live box finds.
TEST(Broadphase, MovesAddsAndRemovesMatchTestingEveryBox) {
    const std::vector<Aabb> start = MixedBounds(7);
    Broadphase grid;
    std::vector<Aabb> boxes;
    std::vector<bool> live;
    for (const Aabb& b : start) {
        const uint32_t h = grid.Add(b);
        ASSERT_EQ(h, boxes.size());
        boxes.push_back(b);
        live.push_back(true);
    }
    engine::Random r(8);
    const auto check = [&](int round) {
        std::vector<Pair> got;
        grid.CollectPairs(got);
        std::sort(got.begin(), got.end());
        std::vector<Pair> want;
        for (uint32_t i = 0; i < boxes.size(); ++i)
            for (uint32_t j = i + 1; j < boxes.size(); ++j)
                if (live[i] && live[j] && engine::AabbOverlap(boxes[i], boxes[j]))
                    want.emplace_back(i, j);
        ASSERT_EQ(got, want) << "round " << round;
        for (int q = 0; q < 20; ++q) {
            const float half = q == 0 ? 300.0f : r.Range(0.0f, 4.0f);
            const Aabb box =
                Box(Vec3(r.Range(-100.0f, 100.0f), 0, r.Range(-100.0f, 100.0f)), Vec3(half));
            std::vector<uint32_t> hits;
            grid.Query(box, [&](uint32_t i) { hits.push_back(i); });
            std::sort(hits.begin(), hits.end());
            std::vector<uint32_t> expect;
            for (uint32_t i = 0; i < boxes.size(); ++i)
                if (live[i] && engine::AabbOverlap(boxes[i], box)) expect.push_back(i);
            ASSERT_EQ(hits, expect) << "round " << round << " query " << q;
        }
    };
    for (int round = 0; round < 60; ++round) {
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            if (!live[i]) continue;
            const int what = int(r.Range(0.0f, 100.0f));
            Vec3 c = (boxes[i].min + boxes[i].max) * 0.5f;
            Vec3 half = (boxes[i].max - boxes[i].min) * 0.5f;
            if (!std::isfinite(c.x) || std::abs(c.x) > 1e6f) continue;  // the odd ones stay
            if (what < 60) {
                c += Vec3(r.Range(-0.05f, 0.05f), 0, r.Range(-0.05f, 0.05f));  // a step's walk
            } else if (what < 63) {
                c = Vec3(r.Range(-100.0f, 100.0f), 0, r.Range(-100.0f, 100.0f));
            } else if (what < 64) {
                half = Vec3(30, 1, 30);
            } else if (what < 67) {
                grid.Remove(i);
                live[i] = false;
                continue;
            } else {
                continue;
            }
            boxes[i] = Box(c, half);
            grid.Move(i, boxes[i]);
        }
        // New ones, taking the freed handles first; many at once in some rounds.
        const int adds = round % 10 == 5 ? 600 : 8;
        for (int k = 0; k < adds; ++k) {
            const Aabb b = Box(Vec3(r.Range(-100.0f, 100.0f), 0, r.Range(-100.0f, 100.0f)),
                               Vec3(r.Range(0.05f, 1.5f)));
            const uint32_t h = grid.Add(b);
            if (h == boxes.size()) {
                boxes.push_back(b);
                live.push_back(true);
            } else {
                ASSERT_LT(h, boxes.size());
                ASSERT_FALSE(live[h]) << "a live handle handed out again";
                boxes[h] = b;
                live[h] = true;
            }
        }
        if (round % 10 == 8)  // most go at once: the cell size is chosen again
            for (uint32_t i = 0; i < boxes.size(); i += 1)
                if (live[i] && i % 4 != 0) {
                    grid.Remove(i);
                    live[i] = false;
                }
        EXPECT_EQ(grid.size(), size_t(std::count(live.begin(), live.end(), true)));
        check(round);
    }
}
