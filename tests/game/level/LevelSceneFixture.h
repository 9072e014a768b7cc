/*
 * Builds a complete treatment level as JSON text and gives tests the helpers to play it. A test
 * fills a LevelSceneDef, LevelScene turns it into one scene by joining generated lists of tools,
 * marks, spots, indicators and fades, and Load runs that scene and fetches the controller and
 * camera. The parts refer to each other by object path, so a name or a number changed in one place
 * has to change in all the strings that use it. Helpers that use the camera or controller work
 * only after Load.
 */
#pragma once
#include <map>
#include <string>
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics2D.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game::test {

// A small treatment scene: a controller, a full tray (tools at even places, gaps at odd ones),
// spots on a hand with indicators and fade-out images, a tutorial panel, a patient template
// and a sound manager with real clips. Tray tools get their extra HoldItemOverItem fields from
// `tools` (tray index -> JSON fields after a comma).
struct LevelSceneDef {
    // Spots, indicators and fade-out images are each made this many times, numbered from 0.
    // Candidates(n) for a tool must not ask for more, or its paths name objects the scene does not
    // have.
    int spots = 3;
    // An entry, even an empty string, also gives its tool a BoxShape. Keys have to be even: odd
    // places become gaps and their entries are not read.
    std::map<int, std::string> tools;
    std::string levelFields;  // extra LevelManager fields, each after a comma
    std::string canvasExtra;  // extra Canvas children, each after a comma
    // 19 children are places 0 to 18, which makes ten tools and nine gaps.
    int trayChildren = 19;
    // A whole JSON array, unlike the fragments above. A path may be repeated to fill a later
    // index: the finale's scene lists Patient0 twice so that character index 1 has an entry.
    std::string characters = R"(["Canvas/Patients/Patient0"])";
};

// Makes the "states" list of an Animator: Idle and Sad give [{"name": "Idle"}, {"name": "Sad"}],
// and no names give []. Names are not escaped, so they must hold no quote or backslash.
inline std::string States(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : ", ") + std::string("{\"name\": \"") + n + "\"}";
    return "[" + s + "]";
}

inline std::string TrayChild(int k, const LevelSceneDef& def) {
    // Places 0 to 9 run from -280 to 350 in steps of 70, within half the tray's width of 700 from
    // its middle. Place 10 jumps to 600 and place 18 ends at 1160, so the later tools lie well
    // outside the tray.
    float x = k < 10 ? -280.0f + 70.0f * static_cast<float>(k)
                     : 600.0f + 70.0f * static_cast<float>(k - 10);
    std::string name = "Tool" + std::to_string(k);
    // Appended piece by piece: GCC 12 warns falsely on "[" + std::string.
    std::string pos = "[";
    // x is a whole number, so the cast loses nothing; it writes -280 where the float would give
    // -280.000000.
    pos += std::to_string(static_cast<int>(x));
    pos += ", 0]";
    // A gap keeps its place in the tray but has only a RectTransform, and is named Gap1 rather
    // than Tool1, so a search for a tool with an odd number finds nothing.
    if (k % 2 == 1) {
        return R"({"name": "Gap)" + std::to_string(k) +
               R"(", "components": [{"type": "RectTransform", "anchoredPosition": )" + pos + "}]}";
    }
    auto it = def.tools.find(k);
    std::string extra = it != def.tools.end() ? it->second : "";
    std::string shape = it != def.tools.end() ? R"(, {"type": "BoxShape", "size": [60, 60]})" : "";
    // The mark's path relies on LevelScene making a mark with the same number for each even place.
    // The extra fields come last in HoldItemOverItem, which is why they have to start with their
    // own comma. The first Animator state carries the tool's name, as in Tool0Idle; the others are
    // shared by all tools.
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": )" +
           pos + R"(, "sizeDelta": [60, 60]},
        {"type": "Image", "sprite": "Star"},
        {"type": "HoldItemOverItem", "itemDoneMark": "Canvas/Marks/Mark)" +
           std::to_string(k) + R"(",
         "anim": "Canvas/Tray/)" +
           name +
           R"(", "tutorialObjectHolder": "Canvas/Tutorial", "buttonsHolder": "Canvas/Buttons",
         "tutorialImageHolder": "Canvas/Tutorial/Picture", "thisItemTutorialImage": "Logo",
         "tutorialCheckImageObjectHolder": "Canvas/Tutorial/CheckHolder")" +
           extra + R"(},
        {"type": "ItemDragScript", "draggingSpeed": 1000})" +
           shape + R"(,
        {"type": "Animator", "states": )" +
           States({name + "Idle", "Work", "Grabbed", "JustDragIsTrueAnimation", "ItemBlinking",
                   "ItemLocked", "Wiggle"}) +
           R"(}],
       "children": [{"name": "ParticleHolder", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 1}]},
                    {"name": "AnimationHolder", "components": [{"type": "UiGroup"}]}]})";
}

inline std::string LevelScene(const LevelSceneDef& def) {
    std::string tray, marks, spots, indicators, fades;
    for (int k = 0; k < def.trayChildren; ++k) {
        tray += (k ? ", " : "") + TrayChild(k, def);
        // Marks exist for tools only. Place 0 is even, so the first mark is the one without a
        // comma before it.
        if (k % 2 == 0) {
            marks += std::string(k ? ", " : "") + R"({"name": "Mark)" + std::to_string(k) +
                     R"(", "components": [{"type": "Animator", "states": )" +
                     States({"MarkHidden", "ItemDoneAnimation"}) + "}]}";
        }
    }
    for (int i = 0; i < def.spots; ++i) {
        std::string n = "Spot" + std::to_string(i);
        // Three spots stand at -200, 0 and 200, inside the 600 wide hand. A fourth would stand at
        // 400, beyond its edge at 300.
        std::string x = std::to_string(-200 + 200 * i);
        // Each spot points to its own Picture child by full path, so the hand's name and the
        // spot's name are both part of that string.
        spots += std::string(i ? ", " : "") + R"({"name": ")" + n + R"(", "components": [
          {"type": "RectTransform", "anchoredPosition": [)" +
                 x + R"(, 0], "sizeDelta": [80, 80]},
          {"type": "BoxShape", "size": [80, 80], "pointerTarget": false},
          {"type": "TargetItem", "imageHolderForAnimatedSprite": "Canvas/Hand/)" +
                 n + R"(/Picture"}],
         "children": [{"name": "AnimationHolder", "components": [{"type": "Animator", "states": )" +
                 States({n + "Active"}) + R"(}]},
                      {"name": "ParticleHolder", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 1}]},
                      {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]})";
        indicators += std::string(i ? ", " : "") + R"({"name": "Ind)" + std::to_string(i) +
                      R"(", "active": true})";
        fades +=
            std::string(i ? ", " : "") + R"({"name": "Fade)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]})";
    }
    // Level fields are pasted inside the LevelManager component and the canvas extras after the
    // tray, as the last children of the Canvas; both follow a finished element, hence their
    // leading commas. Each of the three phases needs one task, so a single finished tool can
    // complete a phase. The patient is inactive because it serves as a template that the
    // characters list names by path.
    return std::string(R"({"include": ["Popups"], "objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Sounds", "components": [{"type": "SoundManager", "bigParticle": "Sounds/Big", "smallParticle": "Sounds/Small",
                                         "spraySound": "Sounds/Spray", "smallClockSound": "Sounds/Clock",
                                         "grickalicaSound": "Sounds/Clipper", "toolPickUp": "Sounds/PickUp",
                                         "toolDropBack": "Sounds/DropBack", "toolWrongSpot": "Sounds/WrongSpot",
                                         "patientOuch": "Sounds/Ouch", "taskDone": "Sounds/TaskDone",
                                         "phaseDone": "Sounds/PhaseDone", "patientGiggle": "Sounds/Giggle"}],
       "children": [{"name": "Big", "components": [{"type": "AudioSource", "clip": "BigParticle"}]},
                    {"name": "Small", "components": [{"type": "AudioSource", "clip": "SmallParticle"}]},
                    {"name": "Spray", "components": [{"type": "AudioSource", "clip": "SpraySound"}]},
                    {"name": "Clock", "components": [{"type": "AudioSource", "clip": "SmallClockSound"}]},
                    {"name": "Clipper", "components": [{"type": "AudioSource", "clip": "GrickalicaSound"}]},
                    {"name": "PickUp", "components": [{"type": "AudioSource", "clip": "ToolPickUp"}]},
                    {"name": "DropBack", "components": [{"type": "AudioSource", "clip": "ToolDropBack"}]},
                    {"name": "WrongSpot", "components": [{"type": "AudioSource", "clip": "ToolWrongSpot"}]},
                    {"name": "Ouch", "components": [{"type": "AudioSource", "clip": "PatientOuch"}]},
                    {"name": "TaskDone", "components": [{"type": "AudioSource", "clip": "TaskDone"}]},
                    {"name": "PhaseDone", "components": [{"type": "AudioSource", "clip": "PhaseDone"}]},
                    {"name": "Giggle", "components": [{"type": "AudioSource", "clip": "PatientGiggle"}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager"}], "children": [
        {"name": "Level", "components": [{"type": "LevelManager", "phaseQuests": [1, 1, 1], "phaseQuestsCompleted": [0, 0, 0],
          "innerItemsHolder": "Canvas/Tray", "characterHolder": "Canvas/CharacterHolder", "characters": )" +
                       def.characters + R"(,
          "successParticleHolder": "Canvas/Success", "menuManager": "Canvas")") +
           def.levelFields + R"(}]},
        {"name": "Patients", "children": [{"name": "Patient0", "active": false,
          "components": [{"type": "RectTransform", "anchoredPosition": [10, 20]}],
          "children": [{"name": "Face", "components": [{"type": "Animator", "states": )" +
           States({"Idle", "Sad", "Happy", "Giggle"}) + R"(}]}]}]},
        {"name": "CharacterHolder", "components": [{"type": "RectTransform"}]},
        {"name": "Success", "components": [{"type": "ParticleEffect", "rate": 0, "burst": 1}]},
        {"name": "Buttons", "components": [{"type": "RectTransform"}]},
        {"name": "Tutorial", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
          {"name": "CheckHolder", "children": [{"name": "Icon", "components": [{"type": "Animator", "states": )" +
           States({"CheckIconVisible", "CheckIconInvis", "CheckIconFinished"}) + R"(}]}]}]},
        {"name": "Hand", "components": [{"type": "RectTransform", "anchoredPosition": [0, 250], "sizeDelta": [600, 200]}],
         "children": [)" +
           spots + R"(]},
        {"name": "Indicators", "children": [)" +
           indicators + R"(]},
        {"name": "Fades", "components": [{"type": "RectTransform"}], "children": [)" +
           fades + R"(]},
        {"name": "Marks", "children": [)" +
           marks + R"(]},
        {"name": "Tray", "components": [{"type": "RectTransform", "anchoredPosition": [0, -450], "sizeDelta": [700, 200]}],
         "children": [)" +
           tray + "]}" + def.canvasExtra + "]}]}";
}

// The spot, indicator and fade-out lists for `n` candidates, as tool fields.
inline std::string Candidates(int n, bool withFades) {
    // The text starts with a comma so that it can open a tool's extra fields, with more fields
    // added after it. For n = 2 the spot list is ["Canvas/Hand/Spot0", "Canvas/Hand/Spot1"], and
    // the other lists use the same numbers in the same order, so equal positions belong together.
    std::string spots, inds, fades;
    for (int i = 0; i < n; ++i) {
        std::string c = i ? ", " : "";
        spots += c + "\"Canvas/Hand/Spot" + std::to_string(i) + "\"";
        inds += c + "\"Canvas/Indicators/Ind" + std::to_string(i) + "\"";
        fades += c + "\"Canvas/Fades/Fade" + std::to_string(i) + "\"";
    }
    std::string out = ", \"allTargetItems\": [" + spots +
                      "], \"allIndicatorImagesObjectHolders\": [" + inds + "]";
    if (withFades) out += ", \"fadeout\": true, \"allFadeoutImages\": [" + fades + "]";
    return out;
}

class LevelSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        // The base resets every shared field of the game, these controllers' included.
        GameSceneTest::SetUp();
        // A fixed seed makes the platform's random numbers follow the same sequence in each test,
        // so a failure can be repeated.
        owie::Random::Seed(7);
    }
    void TearDown() override {
        // The game's state is reset after the base has finished, so whatever the base's teardown
        // still changes there is cleared too.
        GameSceneTest::TearDown();
        ResetGameState();
    }
    void Load(const LevelSceneDef& def) {
        Scenes({{"Level", LevelScene(def)}});
        // The controller is read from its static handle only after a frame has run. A test may
        // call Load several times, and both pointers are fetched anew each time because the old
        // ones belong to the scene before.
        Frames(1);
        level = LevelManager::levelManager.Get();
        cam = owie::Camera::Main();
    }
    // Inactive objects too: "Canvas/Tutorial".
    owie::SceneObject* Obj(const std::string& path) {
        // Only the first name is looked up in the world; the rest is searched from that object, so
        // "Canvas/Tutorial/Picture" becomes Canvas and then "Tutorial/Picture". Without a slash
        // the whole path is the root's name, and a missing root gives null.
        size_t slash = path.find('/');
        owie::SceneObject* root = world.Find(path.substr(0, slash));
        return slash == std::string::npos || !root ? root : root->Find(path.substr(slash + 1));
    }
    owie::Vec2 ScreenOf(const std::string& path) {
        // Gives the point in the screen coordinates that Press and Move take. The object has to be
        // one that world.Find returns, as the result is not checked.
        owie::Vec3 s = cam->WorldToScreenPoint(world.Find(path)->Position());
        return {s.x, s.y};
    }
    HoldItemOverItem* Tool(int k = 0) {
        // k is the place in the tray, so it has to be even: the second tool is Tool(2).
        return world.Find("Canvas/Tray/Tool" + std::to_string(k))->GetComponent<HoldItemOverItem>();
    }
    ItemDragScript* Drag(int k = 0) {
        return world.Find("Canvas/Tray/Tool" + std::to_string(k))->GetComponent<ItemDragScript>();
    }
    // Picks the tool up from where it lies and puts it on its target `i`.
    void GrabOnto(int i, int k = 0) {
        // There is no release, so the tool is still held on the target when this returns. The
        // index counts the tool's own targetItems, not the spots of the hand: with two targets out
        // of three, target 0 need not be Spot0. An index past the end throws.
        Press(ScreenOf("Canvas/Tray/Tool" + std::to_string(k)));
        Move(ScreenOf(Tool(k)->targetItems.at(static_cast<size_t>(i))->Path()));
    }
    std::string State(const std::string& path) {
        // Reads layer 0, and needs an Animator on the very object named, such as
        // "Canvas/Patients/Patient0/Face" rather than its parent.
        return Obj(path)->GetComponent<owie::Animator>()->CurrentStateName(0);
    }
    int PlayCount(const std::string& path) {
        // Takes the path of the sound's object, such as "Sounds/PickUp", not the SoundManager
        // field toolPickUp that refers to it.
        return world.Find(path)->GetComponent<owie::AudioSource>()->PlayCount();
    }
    // Null until Load has run. Neither pointer is owned here; both point into the loaded scene.
    LevelManager* level = nullptr;
    owie::Camera* cam = nullptr;
};

}  // namespace game::test
