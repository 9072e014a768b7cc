#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The grown-ups' corner, behind the parents' gate ("Corner" template, over whatever scene is
// showing): privacy, version, credits and licences on a page that scrolls; switches for the
// sound effects, the music, the ad cards and easy touch; the play-time reminder; and a reset of
// the progress with a second question. It closes with its cross or the back key.
class GrownUpsCorner : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Sprite switchOnSprite;
    owie::Sprite switchOffSprite;
    owie::Color choiceColour{1, 1, 1, 1};
    owie::Color chosenColour{0.55f, 0.85f, 0.55f, 1};
    // Characters per line of the page: the page's width in the body's font size.
    int32_t lineWidth = 34;

    // Puts the corner up (once a grown-up has passed the gate); the one up already, if any.
    static GrownUpsCorner* Open();
    static bool IsOpen();
    void OnFirstFrame() override;
    // While up it takes the back key (Input::AddBackKeyTaker): the key cancels the reset's
    // second question, or closes the corner.
    void OnEnable() override;
    void OnDisable() override;
    bool OnBackKey() override;

    // Bound to the corner's controls. `what`: "Sound", "Music", "Ads" or "EasyTouch".
    void Toggle(std::string what);
    void SetReminder(int32_t minutes);
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void OpenWebPrivacy();
    void Close();

    // Every preference but the settings goes (patients unlocked, rewards, plasters, coins,
    // stickers and whatever else is progress), and the game forgets what it held of them.
    static void ResetProgress();

private:
    void ShowState();
    void FillPage();
    owie::Routine ShowPageTop();
};

// A label of the corner: its words are those of `key` in the language in use.
class CornerText : public owie::Component {
public:
    static void RegisterType(owie::TypeRegistry& registry);

    std::string key;
    void OnCreate() override;
};

}  // namespace game
