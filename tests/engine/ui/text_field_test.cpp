// TextField: typing reaches only the selected, interactable field; what is kept (ASCII, the
// field's filter, its length); backspace; the caret and the placeholder in the label.
#include "engine/ui/text_field.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

class UiTextField : public UiScene {
  protected:
    UiTextField()
        : fieldButton(MakeButton("Field", {-300, 0})), other(MakeButton("Other", {300, 0})) {
        field = &fieldButton.gameObject().AddComponent<TextField>();
        field->label = fieldButton.gameObject().GetComponentInChildren<Text>();
        field->placeholder = "Type a code";
        field->maxLength = 6;
        Settle();
    }
    Button& fieldButton;
    Button& other;
    TextField* field = nullptr;
};

TEST_F(UiTextField, TypingReachesOnlyTheSelectedInteractableField) {
    EXPECT_EQ(field->label->text, "Type a code");
    ui.TypeText("AB");  // nothing selected yet
    EXPECT_EQ(field->value, "");
    ASSERT_TRUE(Tap(fieldButton.gameObject()));
    EXPECT_EQ(field->label->text, "|");
    ui.TypeText("AB");
    EXPECT_EQ(field->label->text, "AB|");
    fieldButton.interactable = false;
    ui.TypeText("C");
    ui.Backspace();
    EXPECT_EQ(field->value, "AB");
    fieldButton.interactable = true;
    ASSERT_TRUE(Tap(other.gameObject()));  // the selection moves: typing stops, caret goes
    ui.TypeText("C");
    EXPECT_EQ(field->value, "AB");
    EXPECT_EQ(field->label->text, "AB");
}

TEST_F(UiTextField, KeepsAsciiTheFilterAcceptsUpToItsLength) {
    field->accepts = [](char c) { return c != '-'; };
    int changes = 0;
    field->onChanged = [&] { ++changes; };
    ASSERT_TRUE(Tap(fieldButton.gameObject()));
    ui.TypeText("K7-\xC3\xA9\n\t");  // a dash the filter drops, an e-acute, control bytes
    EXPECT_EQ(field->value, "K7");
    ui.TypeText("WQ3M99");
    EXPECT_EQ(field->value, "K7WQ3M");
    ui.Backspace();
    ui.Backspace();
    EXPECT_EQ(field->value, "K7WQ");
    ui.TypeText("\x01");  // nothing kept: no change reported
    EXPECT_EQ(changes, 4);
    while (!field->value.empty()) ui.Backspace();
    ui.Backspace();  // on an empty field: harmless
    EXPECT_EQ(field->label->text, "|");
}

}  // namespace
}  // namespace engine::ui_test
