#include <string>
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/Finale.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/StickerBoard.h"
#include "platform/store/PreferenceStore.h"
#include "tests/game/level/LevelSceneFixture.h"

namespace game::test {
namespace {

const std::string kPhoto = "Canvas/Photo";
const std::string kShow = kPhoto + "/AnimationHolder/Finale";

// The ending photo with its finale: a board of three slots, the sticker, the two buttons, and
// the photo's own OK.
LevelSceneDef FinaleScene() {
    LevelSceneDef def;
    def.characters = R"(["Canvas/Patients/Patient0", "Canvas/Patients/Patient0"])";
    def.levelFields = R"(, "finalePopup": "Canvas/Photo")";
    std::string slots;
    for (int p = 0; p < 3; ++p)
        slots +=
            std::string(p ? ", " : "") + R"({"name": "Slot)" + std::to_string(p) +
            R"(", "components": [{"type": "RectTransform", "sizeDelta": [30, 30]}, {"type": "Image"}]})";
    def.canvasExtra = R"(, {"name": "Photo", "template": "PopupPanel", "components": [
        {"type": "Finale", "show": "Canvas/Photo/AnimationHolder/Finale", "sticker": "Canvas/Photo/AnimationHolder/Finale/Sticker",
         "board": "Canvas/Photo/AnimationHolder/Finale/Board", "photoButtons": ["Canvas/Photo/AnimationHolder/Ok"],
         "choices": "Canvas/Photo/AnimationHolder/Finale/Choices"}],
      "children": [{"name": "AnimationHolder", "children": [
        {"name": "Ok", "components": [{"type": "RectTransform"}]},
        {"name": "Finale", "active": false, "components": [{"type": "RectTransform"},
          {"type": "Animator", "states": [{"name": "Rest"}, {"name": "Finale"}]}],
         "children": [
          {"name": "Board", "components": [{"type": "RectTransform", "anchoredPosition": [200, 300]},
            {"type": "StickerBoard", "slots": ["./Slot0", "./Slot1", "./Slot2"],
             "stickers": ["Star", "Logo", "Coin"], "emptySlot": "StarEmpty"}],
           "children": [)" +
                      slots + R"(]},
          {"name": "Sticker", "components": [{"type": "RectTransform", "sizeDelta": [90, 90]}, {"type": "Image"}]},
          {"name": "Choices", "active": false}]}]}]})";
    return def;
}

class FinaleTest : public LevelSceneTest {
protected:
    void LoadFinale() {
        GlobalVariables::selectedCharacterIndex = 1;
        Load(FinaleScene());
        menus = level->menuManager.Get();
    }
    void FinishAllPhases() {
        level->phaseQuestsCompleted = level->phaseQuests;
        Frames(1);
    }
    void ShowPhoto() {
        menus->ShowPopUpMenu(Obj(kPhoto));
        Frames(1);
    }
    bool Active(const std::string& path) { return Obj(path)->ActiveInHierarchy(); }
    std::string SlotSprite(int p) {
        return Obj(kShow + "/Board/Slot" + std::to_string(p))
            ->GetComponent<owie::Image>()
            ->sprite.name;
    }
    Finale* TheFinale() { return Obj(kPhoto)->GetComponent<Finale>(); }
    MenuManager* menus = nullptr;
};

// The photo taken before the end is the plain photo; a child who comes back with no sticker
// key in an older file has no stickers.
TEST_F(FinaleTest, APhotoBeforeTheEndIsThePlainPhoto) {
    LoadFinale();
    ShowPhoto();
    EXPECT_TRUE(Active(kPhoto + "/AnimationHolder/Ok"));
    EXPECT_FALSE(Active(kShow));
    EXPECT_FALSE(TheFinale()->Played());
    EXPECT_FALSE(owie::Prefs().HasKey(StickerBoard::kKey));
    EXPECT_EQ(StickerBoard::Earned(), 0);
}

// The photo at the end is the finale: the photo's button goes, the sticker is kept at once
// but its slot waits for the flight, and the two buttons come once it has landed.
TEST_F(FinaleTest, ThePhotoAtTheEndIsTheFinaleAndTheStickerFliesToItsSlot) {
    LoadFinale();
    FinishAllPhases();
    ASSERT_TRUE(level->TreatmentFinished());
    ShowPhoto();
    ASSERT_TRUE(TheFinale()->Played());
    EXPECT_FALSE(Active(kPhoto + "/AnimationHolder/Ok"));
    EXPECT_TRUE(Active(kShow));
    EXPECT_EQ(State(kShow), "Finale");
    EXPECT_EQ(owie::Prefs().GetInt(StickerBoard::kKey), 2) << "patient 1's bit, saved";
    EXPECT_EQ(SlotSprite(1), "StarEmpty") << "still on its way";
    EXPECT_FALSE(Active(kShow + "/Choices"));
    Seconds(TheFinale()->flightDelay + TheFinale()->flightSeconds + 0.1);
    EXPECT_EQ(SlotSprite(1), "Logo");
    EXPECT_EQ(SlotSprite(0), "StarEmpty");
    EXPECT_FALSE(Active(kShow + "/Sticker"));
    EXPECT_TRUE(TheFinale()->ChoicesShown());
}

// When the last task is not the photo, the level opens the finale itself once nothing is at
// work, and only once.
TEST_F(FinaleTest, TheLevelOpensTheFinaleWhenTheLastTaskWasNotThePhoto) {
    LoadFinale();
    menus->popupOpened = true;
    FinishAllPhases();
    Frames(5);
    EXPECT_FALSE(Active(kPhoto)) << "not over another popup";
    menus->popupOpened = false;
    Frames(2);
    EXPECT_TRUE(Active(kPhoto));
    EXPECT_TRUE(TheFinale()->Played());
    Seconds(3);
    menus->ClosePopUpMenu(Obj(kPhoto));
    Seconds(2);
    EXPECT_FALSE(Active(kPhoto));
    Seconds(2);
    EXPECT_FALSE(Active(kPhoto)) << "closed, it stays closed";
}

}  // namespace
}  // namespace game::test
