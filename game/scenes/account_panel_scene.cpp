// The title screen's account panel: an "Account" button in the top-right corner, outside the
// menu's faded group, and its modal (code, field, buttons). Values from account_values.h.
#include "engine/ui/text_field.h"
#include "game/scenes/account_values.h"
#include "game/scenes/menu_values.h"
#include "game/scenes/scenes.h"
#include "game/scenes/widgets.h"
#include "game/ui/account_panel.h"
#include "game/ui/touch_screen.h"

namespace scenes {

namespace a = account_values;
namespace v = menu_values;
using engine::GameObject;
using engine::World;

// Adds the AccountPanel component first, then builds the widgets and stores in it pointers to
// those it works with. The buttons only forward presses to its methods.
void BuildAccountPanel(World& world, GameObject& uiRoot) {
    AccountPanel& panel = uiRoot.AddComponent<AccountPanel>();
    // The listeners below copy this pointer and use it long after the function returns, so the
    // component must stay on uiRoot while the buttons can be pressed.
    AccountPanel* p = &panel;
    // A touch layout (TouchScreen units) holds it in the corner below the advert banner's
    // strip, a finger's height.
    const Place open =
        TouchScreen::Of(world)
            ? Corner({1, 1}, {1, 1}, {a::kOpenButtonSize.x, 92}, {-20, -kBannerStripSize.y - 8})
            : At({1, 1}, a::kOpenButtonSize, {-a::kOpenButtonSize.x / 2 - 40, -90});
    // Outside a touch layout the x offset is -260 / 2 - 40 = -170, which leaves 40 units between
    // the button and the screen's right edge.
    panel.openButton = &MakeButton(world, uiRoot, "AccountButton", open, std::string(a::kOpenLabel),
                                   v::kButton, 34);
    panel.openButton->AddListener([p] { p->Open(); });

    GameObject& modal =
        MakeImage(world, uiRoot, "AccountMenu", Fill(), v::kModalBackdrop).gameObject();
    GameObject& dialog =
        MakeImage(world, modal, "Dialog", At({0.5f, 0.5f}, a::kDialogSize), v::kDialog)
            .gameObject();
    MakeLabel(world, dialog, "Title", At({0.5f, 1}, {1100, 80}, {0, -60}), std::string(a::kTitle),
              52, v::kTitleColour);
    MakeLabel(world, dialog, "Explain", At({0.5f, 1}, {1100, 100}, {0, -150}),
              std::string(a::kExplain), 30, v::kCaption);
    MakeButton(world, dialog, "ShowCodeButton", At({0.5f, 1}, {360, 90}, {-300, -260}),
               std::string(a::kShowCodeLabel), v::kButton)
        .AddListener([p] { p->ShowCode(); });
    panel.codeText = &MakeLabel(world, dialog, "LinkCode", At({0.5f, 1}, {720, 90}, {260, -260}),
                                "", 44, a::kCode);

    // The text field is a button with an empty caption, and that caption's label becomes the
    // field's text. Its left edge lines up with the "Show a code" button's: -240 - 240 = -300 -
    // 180 = -480.
    engine::Button& field = MakeButton(world, dialog, "CodeField",
                                       At({0.5f, 1}, {480, 90}, {-240, -400}), "", a::kField, 44);
    engine::TextField& text = field.gameObject().AddComponent<engine::TextField>();
    text.placeholder = std::string(a::kFieldPlaceholder);
    // Takes the label MakeButton created, so this must run after the button is built.
    text.label = field.gameObject().GetComponentInChildren<engine::Text>();
    panel.codeField = &text;
    panel.linkButton =
        &MakeButton(world, dialog, "LinkButton", At({0.5f, 1}, {240, 90}, {140, -400}),
                    std::string(a::kLinkLabel), v::kButton);
    panel.linkButton->AddListener([p] { p->LinkWithTypedCode(); });
    // Starts empty and is 120 high, so it ends 590 below the dialog's top; the close button begins
    // at 605.
    panel.statusText = &MakeLabel(world, dialog, "Status", At({0.5f, 1}, {1100, 120}, {0, -530}),
                                  "", 30, v::kCaption);
    MakeButton(world, dialog, "CloseAccountButton", At({0.5f, 0}, {300, 90}, {0, 70}),
               std::string(a::kCloseLabel), v::kDangerButton)
        .AddListener([p] { p->Close(); });
    // The component gets the backdrop rather than the dialog, so switching this one object covers
    // everything inside it.
    panel.panel = &modal;
}

}  // namespace scenes
