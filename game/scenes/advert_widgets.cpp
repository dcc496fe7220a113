// The advert overlay's widgets: our own made-up product, clearly marked as an advertisement.
#include "game/scenes/advert_widgets.h"

#include "game/scenes/widgets.h"
#include "game/ui/advert_overlay.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Look. An advert should not pass for part of the game: light colours, a yellow tag.
const Color kBannerBackground = Color::FromBytes(246, 246, 240);
const Color kBannerText = Color::FromBytes(30, 40, 60);
const Color kAdTag = Color::FromBytes(255, 200, 40);
const Color kAdTagText = Color::FromBytes(30, 30, 30);
const Color kVideoBackdrop{0, 0, 0, 0.92f};
const Color kVideoFrame = Color::FromBytes(18, 120, 112);
const Color kVideoBadge = Color::FromBytes(0, 0, 0, 150);
const Color kSkipButton = Color::FromBytes(70, 76, 90);
const Color kCaption = Color::FromBytes(190, 200, 215);
constexpr Vec2 kBannerSize = kBannerStripSize;
constexpr Vec2 kFrameSize{1120, 630};  // 16:9, a video's shape

// Our own advertiser.
constexpr const char* kProduct = "NimbusLock";
constexpr const char* kBannerLine = "NimbusLock password vault - free trial";
constexpr const char* kVideoLine = "One vault for every password. Your secrets, locked tight.";
constexpr const char* kVideoOffer = "Free for 30 days at nimbuslock.example";

// Nothing on the banner takes input: it never swallows a press meant for the game below.
void BuildBanner(engine::World& world, GameObject& parent, AdvertOverlay& overlay) {
    // Anchor and pivot are both the top centre, so the strip's top edge lies on the parent's top
    // edge and stays centred at any screen width.
    engine::Image& strip =
        MakeImage(world, parent, "AdBanner", Corner({0.5f, 1}, {0.5f, 1}, kBannerSize, {0, 0}),
                  kBannerBackground);
    strip.raycastTarget = false;
    GameObject& banner = strip.gameObject();
    // The tag and its text are siblings with the same placement, which keeps "Ad" centred on the
    // yellow box. The text is made second so that it is drawn over the box.
    MakeImage(world, banner, "AdTag", Corner({0, 0.5f}, {0, 0.5f}, {56, 32}, {14, 0}), kAdTag)
        .raycastTarget = false;
    MakeLabel(world, banner, "AdTagText", Corner({0, 0.5f}, {0, 0.5f}, {56, 32}, {14, 0}), "Ad", 22,
              kAdTagText);
    // The tag ends at 14 + 56 = 70, so starting the line at 84 repeats the tag's 14-unit margin.
    MakeLabel(world, banner, "Line", Corner({0, 0.5f}, {0, 0.5f}, {660, 60}, {84, 0}), kBannerLine,
              26, kBannerText, engine::TextAlign::Left);
    overlay.banner = &banner;
}

// The whole video hangs under one full-screen backdrop, so overlay.video alone is enough to show
// or hide it. Unlike the banner's images, the backdrop's raycastTarget is not switched off.
void BuildVideo(engine::World& world, GameObject& parent, AdvertOverlay& overlay) {
    GameObject& video = MakeImage(world, parent, "AdVideo", Fill(), kVideoBackdrop).gameObject();
    GameObject& frame =
        MakeImage(world, video, "Frame", At({0.5f, 0.5f}, kFrameSize, {0, 40}), kVideoFrame)
            .gameObject();
    MakeImage(world, frame, "AdTag", Corner({0, 1}, {0, 1}, {270, 48}, {20, -20}), kAdTag);
    MakeLabel(world, frame, "AdTagText", Corner({0, 1}, {0, 1}, {270, 48}, {20, -20}),
              "Advertisement", 30, kAdTagText);
    MakeImage(world, frame, "CountdownBadge", Corner({1, 1}, {1, 1}, {300, 48}, {-20, -20}),
              kVideoBadge);
    // The overlay keeps this label's address so that the text can change as time runs; the string
    // given here is just the starting text.
    overlay.countdownText =
        &MakeLabel(world, frame, "Countdown", Corner({1, 1}, {1, 1}, {300, 48}, {-20, -20}),
                   "Reward in 15 s", 30);
    MakeImage(world, frame, "Logo", At({0.5f, 0.5f}, {120, 120}, {0, 150}), {1, 1, 1, 1}, "key");
    MakeLabel(world, frame, "Product", At({0.5f, 0.5f}, {1000, 120}, {0, 30}), kProduct, 110);
    MakeLabel(world, frame, "Line", At({0.5f, 0.5f}, {1040, 60}, {0, -80}), kVideoLine, 36);
    MakeLabel(world, frame, "Offer", At({0.5f, 0.5f}, {1040, 50}, {0, -160}), kVideoOffer, 30,
              kCaption);

    // The frame's centre is raised by 40, so its lower edge is at -315 + 40 = -275, and this row's
    // centre is 70 below that, at -345. Change the frame's offset and the 40 here together.
    const float below = -kFrameSize.y / 2 + 40 - 70;  // under the frame, from the centre
    // The centre is at 1120 / 2 - 110 = 450 and half the button is 110, so its right edge lines up
    // with the frame's at 560.
    overlay.skipButton = &MakeButton(world, video, "SkipButton",
                                     At({0.5f, 0.5f}, {220, 76}, {kFrameSize.x / 2 - 110, below}),
                                     "Skip", kSkipButton, 34);
    // Right-aligned text ending at -40 + 350 = 310, which leaves 30 units before the button's left
    // edge at 340.
    MakeLabel(world, video, "SkipNote", At({0.5f, 0.5f}, {700, 50}, {-40, below}),
              "Skip now and you get no reward", 28, kCaption, engine::TextAlign::Right);
    overlay.video = &video;
}

}  // namespace

// The overlay component must exist before the two builders run, because they store their widgets
// in it. The video is built after the banner and so lies over it.
AdvertOverlay& BuildAdverts(engine::World& world) {
    GameObject& o = world.CreateObject("Adverts");
    o.AddComponent<engine::RectTransform>().Stretch();
    AdvertOverlay& overlay = o.AddComponent<AdvertOverlay>();
    BuildBanner(world, o, overlay);
    BuildVideo(world, o, overlay);
    return overlay;
}

}  // namespace scenes
