// The glyph atlas kept in a cache folder between runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/shared/font_atlas.h"

#ifndef FD_FONT_PATH
#define FD_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace {

struct FontCache : ::testing::Test {
    // The process id in the name keeps test processes running at the same time out of each other's
    // cache folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fd-font-cache-" + std::to_string(::getpid()));
    // ExpectSameAtlas looks up the second of these code points, so it has to stay in the list or
    // that lookup fails.
    const uint32_t extra[2] = {0x2022, 0x2605};
    void SetUp() override {
        std::filesystem::remove_all(dir);
        // A skip raised in SetUp keeps the test body from running, so no Load is tried without a
        // font; TearDown still runs.
        if (!std::filesystem::exists(FD_FONT_PATH)) GTEST_SKIP() << "no font at " FD_FONT_PATH;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A missing folder gives an empty list, since iterating over it would throw. The order of
    // entries is unspecified, so index the result only when a single file is expected.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        if (std::filesystem::exists(dir))
            for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
};

// Compares size and pixels in full, then a sample of glyphs and one kerning pair. A failed ASSERT
// here leaves only this helper, and the calling test goes on.
void ExpectSameAtlas(const engine::FontAtlas& a, const engine::FontAtlas& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    EXPECT_TRUE(a.pixels() == b.pixels());
    for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t(0x2605)}) {
        const engine::Glyph* x = a.Find(cp);
        const engine::Glyph* y = b.Find(cp);
        ASSERT_TRUE(x && y) << cp;
        EXPECT_EQ(x->u0, y->u0);
        EXPECT_EQ(x->x1, y->x1);
        EXPECT_EQ(x->advance, y->advance);
    }
    EXPECT_EQ(a.Kerning('A', 'V'), b.Kerning('A', 'V'));
}

TEST_F(FontCache, SecondLoadReadsTheSameAtlasFromTheCache) {
    engine::FontAtlas built, cached, uncached;
    ASSERT_TRUE(built.Load(FD_FONT_PATH, extra, nullptr, dir.string()));
    EXPECT_FALSE(built.fromCache());
    ASSERT_EQ(Files().size(), 1u);  // one file, no temporary left over
    ASSERT_TRUE(cached.Load(FD_FONT_PATH, extra, nullptr, dir.string()));
    EXPECT_TRUE(cached.fromCache());
    // With no folder given, this atlas cannot come from the cache, which makes it an independent
    // reference for the cached one.
    ASSERT_TRUE(uncached.Load(FD_FONT_PATH, extra, nullptr));
    ExpectSameAtlas(uncached, cached);

    // Other code points are another atlas: a file of its own, never the first one.
    const uint32_t other[1] = {0x2713};
    engine::FontAtlas more;
    ASSERT_TRUE(more.Load(FD_FONT_PATH, other, nullptr, dir.string()));
    EXPECT_FALSE(more.fromCache());
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(FontCache, ADamagedCacheFileIsRebuilt) {
    engine::FontAtlas first;
    ASSERT_TRUE(first.Load(FD_FONT_PATH, extra, nullptr, dir.string()));
    const auto file = Files().at(0);
    const auto size = std::filesystem::file_size(file);
    // The cuts leave the file one byte short, half as long and four bytes long. Each pass needs
    // the Load before it to have restored the full size, which the last check in the loop
    // confirms.
    for (const auto cut : {size - 1, size / 2, uintmax_t(4)}) {
        std::filesystem::resize_file(file, cut);
        engine::FontAtlas again;
        ASSERT_TRUE(again.Load(FD_FONT_PATH, extra, nullptr, dir.string())) << cut;
        EXPECT_FALSE(again.fromCache()) << cut;
        ExpectSameAtlas(first, again);
        EXPECT_EQ(std::filesystem::file_size(file), size) << "written again whole";
    }
}

}  // namespace
