/*
 * Runs a scene's menus, popups and way out to other scenes, with the advert rules for leaving. A
 * popup passes through two flags: ShowPopUpMenu raises popupOpened, a routine raises
 * popupFullyOpened 1.2 s later, and HidePopUp lowers both once its closing wait is over; the back
 * key in OnFrame reads both. Scene changes with a loading screen run LoadingArrival in the old
 * scene and LoadingDeparture in the new one. GlobalVariables::playLoadingDepart links the two, so
 * it must be set before the load begins.
 */
#include "game/Scripts/Menu/MenuManager.h"

#include <array>

#include "game/Scripts/AdsManager/AdsManager.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/Bedtime.h"
#include "game/Scripts/Menu/GrownUpsCorner.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"

namespace game {

using owie::Log;
using owie::SceneObject;

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

std::string CurrentScene() {
    return owie::SceneManager::Get().ActiveScene().name;
}

// The loading screen doubles as an input shield: while its group blocks raycasts, taps do not get
// past it. A null holder, or one without a UiGroup, is left alone, so callers need not check.
void SetBlocksInput(owie::SceneObject* holder, bool block) {
    if (!holder) return;
    if (auto* group = holder->GetComponent<owie::UiGroup>()) group->blocksRaycasts = block;
}

// An ad never comes before the child has left the first main menu (the Play button marks it).
// With no ad loaded the manager says so and the way on goes ahead at once: the card, when there
// is one, lies over the loading screen and the next scene until the child closes it.
void ShowInterstitial() {
    if (!GlobalVariables::startInterstitialShown) return;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

// Both components are needed for an object to count as a tool, and one hidden by itself or by a
// parent is never in use.
bool ToolInUse(const owie::SceneObject* o) {
    if (!o || !o->ActiveInHierarchy() || !o->GetComponent<HoldItemOverItem>()) return false;
    auto* drag = o->GetComponent<ItemDragScript>();
    // A tool held, gliding home, or the tray locked while one works on its own.
    return drag && (drag->isHoldingItem || drag->returningToStartPosition || !drag->Enabled());
}

// A child who leaves in the middle of things (a tool at work or held, a picker or game open, a
// patient treated in part) is in a hurry or was called away: no card on top of that. Leaving a
// patient all better, or one not yet touched, is a natural break.
bool TreatmentMidTask() {
    LevelManager* level = LevelManager::levelManager.Get();
    // Without a level manager there is no treatment to interrupt, so the answer is no and the
    // advert may go ahead.
    if (!level) return false;
    // popupOpened stays up until HidePopUp has finished, so a picker that is still closing also
    // counts as open.
    if (level->menuManager && level->menuManager->popupOpened) return true;
    bool begun = false;
    // One finished quest in any phase marks the treatment as begun: counts of 0, 2, 0 give true,
    // 0, 0, 0 give false. An untouched patient still goes on to the tool checks below, since a
    // tool may be in the hand before the first quest is done.
    for (int32_t done : level->phaseQuestsCompleted) begun = begun || done > 0;
    if (begun && !level->TreatmentFinished()) return true;
    // Tools live in two places, as direct children of the tray and in the outerItems list, and
    // both have to be searched.
    if (owie::SceneObject* tray = level->innerItemsHolder.Get()) {
        for (int i = 0; i < tray->ChildCount(); ++i) {
            if (ToolInUse(tray->Child(i))) return true;
        }
    }
    for (const auto& o : level->outerItems) {
        if (ToolInUse(o.Get())) return true;
    }
    return false;
}

void ShowInterstitialUnlessMidTask() {
    if (TreatmentMidTask()) {
        Log::Info("Left in the middle of a task: no ad");
        return;
    }
    ShowInterstitial();
}

}  // namespace

// The whole object name must match, so renaming one of these panels in the scene lets the back key
// close it. HidePopUp is looser and looks for "NailPanel" anywhere in the name.
bool MenuManager::BackKeyNeverCloses(const std::string& popupName) {
    static constexpr std::array<const char*, 8> names = {
        "PlastersPopup", "NailPanel1", "NailPanel2",  "NailPanel3",
        "NailPanel4",    "NailPanel5", "SewingWound", "BonesPuzzleGame"};
    for (const char* n : names) {
        if (popupName == n) return true;
    }
    return false;
}

void MenuManager::OnCreate() {
    // Only the muted state needs work here: with sound on, the sprites set in the scene stay. The
    // button and its first child each have their own "off" sprite, and both come from the
    // SoundManager, so without an instance the button keeps its look.
    if (SoundManager::soundOn == 0 && soundButton) {
        SoundManager* sound = SoundManager::Instance();
        auto* image = soundButton->GetComponent<owie::Image>();
        SceneObject* child = soundButton->Child(0);
        auto* childImage = child ? child->GetComponent<owie::Image>() : nullptr;
        if (sound && image) image->sprite = sound->musicOffImageHolder;
        if (sound && childImage) childImage->sprite = sound->musicOffSprite;
    }
    // Started in every scene; the routine itself ends at once when there is no loading screen or
    // no departure was asked for.
    StartRoutine(LoadingDeparture());
}

void MenuManager::OnFirstFrame() {
    bool mainScene = CurrentScene() == "MainScene";
    if (mainScene) {
        // These two are not scene-set fields; they are looked up by path, and only in MainScene.
        // Elsewhere ratePopUp stays null and RateButtonClicked opens nothing.
        ratePopUp = Object().GetWorld().Find("PopUps/PopUpRate");
        crossPromotionInterstitial = Object().GetWorld().Find("PopUps/PopUpInterstitial");
    }
    // Hiding comes before ShowMenu, so a starting menu that is also in this list still ends up
    // visible.
    for (auto& o : disabledObjects) {
        if (o) o->SetActive(false);
    }
    // ShowMenu first closes currentMenu and then opens its argument, here the same menu, so the
    // starting menu is switched off and on again. In MapScene it is left as the scene has it.
    if (CurrentScene() != "MapScene" && currentMenu) ShowMenu(&currentMenu->Object());
    if (mainScene) OfferRating();
    popupOpened = false;
    popupFullyOpened = false;
    Bedtime::SceneOpened();
}

void MenuManager::OfferRating() {
    auto& prefs = owie::Prefs();
    if (prefs.HasKey("alreadyRated") && prefs.GetInt("alreadyRated") != 0) return;
    int32_t started = prefs.GetInt("appStartedNumber");
    Log::Info("appStartedNumber " + std::to_string(started));
    // A count of 5 passes by; 6 makes the offer. The count goes back to 0 and is saved before the
    // popup shows, so the next offer has to wait for six more starts even if the player quits with
    // the popup open.
    if (started > 5) {
        prefs.SetInt("appStartedNumber", 0);
        prefs.Save();
        ShowPopUpMenu(ratePopUp.Get());
    }
}

void MenuManager::OnFrame() {
    Bedtime::Frame();
    // Everything below, the quit test included, runs only on a frame in which the back key goes
    // down.
    if (!owie::Input::BackKeyDown()) return;
    auto& scenes = owie::SceneManager::Get();
    const auto& list = scenes.BuildList();
    // The scene is recognised by its place in the build list, so reordering that list changes
    // where the back key leads to MainScene. A list of two or fewer entries never matches.
    bool atPositionTwo = list.size() > 2 && scenes.ActiveScene().name == list[2];
    // An open popup takes the key before the scene does. One that is still in its first 1.2 s
    // swallows the key: it blocks the way to MainScene but is not yet closed.
    if (!popupOpened && atPositionTwo) {
        LoadScene("MainScene");
    } else if (popupOpened && popupFullyOpened && currentPopUpMenu &&
               !BackKeyNeverCloses(currentPopUpMenu->Object().Name())) {
        ClosePopUpMenu(&currentPopUpMenu->Object());
    }
    if (GlobalVariables::quitGame) owie::Application::Quit();
}

void MenuManager::ShowMenu(SceneObject* menu) {
    Log::Info(std::string("ShowMwnu   ") + (menu ? menu->Name() : std::string("null")));
    // The old menu is hidden in the same call, without the wait that HidePopUp gives a popup. This
    // happens before the null test, so ShowMenu(null) closes the current menu and opens nothing.
    if (currentMenu) {
        currentMenu->SetIsOpen(false);
        currentMenu->Object().SetActive(false);
    }
    if (!menu) return;
    // An object without a Menu component is still activated, but currentMenu becomes null and the
    // next ShowMenu will not hide that object.
    currentMenu = menu->GetComponent<Menu>();
    menu->SetActive(true);
    if (currentMenu) currentMenu->SetIsOpen(true);
}

// currentMenu is not touched, so it may go on naming a menu that has been closed here.
void MenuManager::CloseMenu(SceneObject* menu) {
    Log::Info("CloseMenu");
    if (!menu) return;
    if (auto* m = menu->GetComponent<Menu>()) m->SetIsOpen(false);
    menu->SetActive(false);
}

void MenuManager::ShowPopUpMenu(SceneObject* menu) {
    if (!menu) return;
    Log::Info(menu->Name());
    Log::Info(std::string("popupOpened: ") + TrueFalse(popupOpened));
    Log::Info(std::string("popupFullyOpened: ") + TrueFalse(popupFullyOpened));
    // Both flags must be down, so a popup asked for while another is open or still closing is
    // dropped, not queued.
    if (!popupOpened && !popupFullyOpened) {
        popupOpened = true;
        menu->SetActive(true);
        currentPopUpMenu = menu->GetComponent<Menu>();
        if (currentPopUpMenu) currentPopUpMenu->SetIsOpen(true);
        StartRoutine(WaitForPopupToBeFullyOpened());
    }
    // The locked-plaster notice opens over an open picker without taking over the flags.
    if (menu->Name() == "VideoNotAvailable") {
        menu->SetActive(true);
        // The notice becomes the popup that the back key closes, in place of the picker beneath
        // it. HidePopUp hands that role back to the picker.
        currentPopUpMenu = menu->GetComponent<Menu>();
        if (currentPopUpMenu) currentPopUpMenu->SetIsOpen(true);
    }
}

owie::Routine MenuManager::WaitForPopupToBeFullyOpened() {
    co_await owie::Wait(kFullyOpenSeconds);
    // The popup may have been closed during the wait. A nail panel closed after 0.5 s has lowered
    // both flags by 0.7 s, and without this test popupFullyOpened would rise at 1.2 s with nothing
    // open and block later popups.
    if (popupOpened) popupFullyOpened = true;
}

void MenuManager::ClosePopUpMenu(SceneObject* menu) {
    Log::Info("ClosePopUpMenu");
    // Returns at once: the popup stays active until the routine's closing wait has passed.
    if (menu) StartRoutine(HidePopUp(menu));
    if (GlobalVariables::quitGame) owie::Application::Quit();
}

// The reference and the name copy live in the routine across the wait. The object may be gone by
// the time the wait ends, which is why the reference is tested again before the last step.
owie::Routine MenuManager::HidePopUp(owie::Ref<SceneObject> menu) {
    if (!menu) co_return;
    if (auto* m = menu->GetComponent<Menu>()) m->SetIsOpen(false);
    std::string name = menu->Name();
    size_t nail = name.find("NailPanel");
    Log::Info(std::to_string(nail == std::string::npos ? -1 : static_cast<long>(nail)));
    // "NailPanel3" is found at position 0 and waits 0.2 s; "BonesPuzzleGame" is not found and
    // waits 1.2 s.
    co_await owie::Wait(nail != std::string::npos ? kNailPanelCloseSeconds : kCloseSeconds);
    Log::Info(name);
    // In Level the notice lies over the plasters picker, which still owns the flags. They stay up,
    // and currentPopUpMenu returns to the picker. In other scenes the notice lowers them like any
    // popup.
    if (name == "VideoNotAvailable" && CurrentScene() == "Level") {
        Log::Info("VideoNotAvailable closed: the plasters picker stays open");
        SceneObject* plasters = Object().GetWorld().Find("PlastersPopup");
        currentPopUpMenu = plasters ? plasters->GetComponent<Menu>() : nullptr;
    } else {
        // Lowered after the wait, not before, so no new popup can open while this one is still
        // closing.
        popupOpened = false;
        popupFullyOpened = false;
    }
    if (CurrentScene() == "HospitalSelect") {
        if (SceneObject* back = Object().GetWorld().Find("BackButton")) {
            if (auto* b = back->GetComponent<owie::Button>()) b->SetEnabled(true);
        }
    }
    // Deactivated last, so the closing animation has the whole wait to play.
    if (menu) menu->SetActive(false);
}

// ActiveSelf looks at the object's own switch, so an object that is on under a hidden parent
// counts as enabled and is left alone.
void MenuManager::EnableObject(SceneObject* gameObject) {
    if (gameObject && !gameObject->ActiveSelf()) gameObject->SetActive(true);
}

void MenuManager::DisableObject(SceneObject* gameObject) {
    Log::Info("Disable Object");
    if (gameObject && gameObject->ActiveSelf()) gameObject->SetActive(false);
}

// Writes to the log only; the message popup is opened by ShowPopUpMessage and its one-argument
// relatives.
void MenuManager::ShowMessage(std::string message) {
    Log::Info(message);
}

// The path is a contract with the scene: if an object on it is renamed or has no Text, the title
// quietly keeps its old words.
void MenuManager::SetMessageTitle(const std::string& text) {
    SceneObject* label =
        Object().Find("PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader");
    if (auto* t = label ? label->GetComponent<owie::Text>() : nullptr) t->text = text;
}

void MenuManager::SetMessageText(const std::string& text) {
    SceneObject* label =
        Object().Find("PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage");
    if (auto* t = label ? label->GetComponent<owie::Text>() : nullptr) t->text = text;
}

// The texts are set first, so the popup never appears with old words. They change even when
// ShowPopUpMenu then drops the request because another popup is open.
void MenuManager::ShowPopUpMessage(const std::string& messageTitleText,
                                   const std::string& messageText) {
    SetMessageTitle(messageTitleText);
    SetMessageText(messageText);
    ShowPopUpMenu(Object().Find("PopUps/PopUpMessage"));
}

// Sets the title without opening anything. The call for the message text opens the popup, so the
// title has to come first.
void MenuManager::ShowPopUpMessageTitleText(std::string messageTitleText) {
    SetMessageTitle(messageTitleText);
}

void MenuManager::ShowPopUpMessageCustomMessageText(std::string messageText) {
    SetMessageText(messageText);
    ShowPopUpMenu(Object().Find("PopUps/PopUpMessage"));
}

// A dialog has no panel of its own: the three dialog methods forward to the message popup and
// share its texts and its place in the popup flags.
void MenuManager::ShowPopUpDialog(const std::string& dialogTitleText,
                                  const std::string& dialogMessageText) {
    ShowPopUpMessage(dialogTitleText, dialogMessageText);
}

void MenuManager::ShowPopUpDialogTitleText(std::string dialogTitleText) {
    ShowPopUpMessageTitleText(dialogTitleText);
}

void MenuManager::ShowPopUpDialogCustomMessageText(std::string dialogMessageText) {
    ShowPopUpMessageCustomMessageText(dialogMessageText);
}

owie::Routine MenuManager::LoadingDeparture() {
    // With playLoadingDepart false the routine ends before it touches the shield, so the new scene
    // takes input straight away.
    if (!loadingHolder || !GlobalVariables::playLoadingDepart) co_return;
    SetBlocksInput(loadingHolder.Get(), true);
    SceneObject* first = loadingHolder->Child(0);
    if (auto* anim = first ? first->GetComponent<owie::Animator>() : nullptr)
        anim->Play("LoadingDeparting", 0, 0);
    co_await owie::Wait(kLoadingDepartureSeconds);
    // The shield comes down only after the full second, so taps during the departing animation do
    // not reach the scene.
    SetBlocksInput(loadingHolder.Get(), false);
}

// The scene name is taken by value because the routine outlives its caller; a reference could
// dangle after the wait.
owie::Routine MenuManager::LoadingArrival(std::string sceneName) {
    // A loading screen is a precondition: without one the routine ends here and the scene does not
    // change.
    if (!loadingHolder) co_return;
    SetBlocksInput(loadingHolder.Get(), true);
    SceneObject* first = loadingHolder->Child(0);
    if (auto* anim = first ? first->GetComponent<owie::Animator>() : nullptr)
        anim->Play("LoadingArriving", 0, 0);
    // The load starts only after 2 s, when the screen has had time to cover the old scene. Input
    // stays blocked, since the whole scene is about to be replaced.
    co_await owie::Wait(kLoadingArrivalSeconds);
    OpenLevelScene(sceneName);
}

void MenuManager::LoadScene(std::string levelName) {
    if (levelName.empty()) {
        Log::Error("Can't load scene: Level name to set");
        return;
    }
    // Going back from CharacterSelect to the main menu is a plain load with no arriving animation,
    // so the flag is cleared to stop the main menu from playing a departing one.
    if (levelName == "MainScene" && CurrentScene() == "CharacterSelect") {
        ShowInterstitial();
        GlobalVariables::playLoadingDepart = false;
    }
    std::string error;
    if (!owie::SceneManager::Get().LoadScene(levelName, &error))
        Log::Error("Can't load scene: " + error);
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    if (levelName.empty()) {
        Log::Error("Can't load scene: Level name to set");
        return;
    }
    std::string error;
    if (!owie::SceneManager::Get().LoadSceneAsync(levelName, &error))
        Log::Error("Can't load scene: " + error);
}

// The last step of LoadingArrival. Unlike LoadScene it has no empty-name check and no special case
// for MainScene, so it neither shows an advert nor changes playLoadingDepart.
void MenuManager::OpenLevelScene(std::string levelName) {
    std::string error;
    if (!owie::SceneManager::Get().LoadScene(levelName, &error))
        Log::Error("Can't load scene: " + error);
}

void MenuManager::LoadSceneWithLoading(std::string sceneName) {
    StartRoutine(LoadingArrival(sceneName));
}

void MenuManager::HomeButtonPressed() {
    GlobalVariables::playLoadingDepart = true;
    // Asked while the level is still loaded, because TreatmentMidTask reads the live LevelManager,
    // tray and popup flags.
    ShowInterstitialUnlessMidTask();
    LoadSceneWithLoading("MainScene");
}

void MenuManager::NextPatientPressed() {
    GlobalVariables::playLoadingDepart = true;
    ShowInterstitialUnlessMidTask();
    LoadSceneWithLoading("CharacterSelect");
}

// The menu's star offers the rate popup, whatever the start count says.
void MenuManager::RateButtonClicked() {
    Log::Info("Enter your application URL here!");
    // Bound by the same one-popup rule as the others: the tap does nothing while another popup is
    // open.
    if (ratePopUp) ShowPopUpMenu(ratePopUp.Get());
}

// The parents' buttons (the menu's shield, the drawer's grown-up) lead through the gate to the
// grown-ups' corner, which has the privacy page and a link to it on the web when one is set.
void MenuManager::OpenPrivacyPolicyLink() {
    if (GrownUpsCorner::IsOpen()) return;
    // The callback captures nothing, so it does not depend on this component still existing when
    // the gate is answered.
    owie::ParentalGate::Ask("the grown-ups' corner", [] { GrownUpsCorner::Open(); }, {});
}

void MenuManager::PlayButtonPressed() {
    // This load shows no arriving animation, so the next scene must not play the departing one.
    GlobalVariables::playLoadingDepart = false;
    // From here on ShowInterstitial lets adverts through.
    if (!GlobalVariables::startInterstitialShown) GlobalVariables::startInterstitialShown = true;
    // Blocks further taps until the scene is replaced; nothing here lifts the block again.
    SetBlocksInput(loadingHolder.Get(), true);
    std::string error;
    if (!owie::SceneManager::Get().LoadScene("CharacterSelect", &error))
        Log::Error("Can't load scene: " + error);
}

void MenuManager::ToggleSound() {
    SoundManager::ToggleSound();
}

void MenuManager::PlayButtonClickSound() {
    SoundManager::PlaySound("ButtonClick");
}

// Scene data binds to these strings, so renaming one breaks the buttons that use it. Of the
// message and dialog methods, just the one-argument forms are offered. Popup state and the objects
// found by path are not fields, since they are worked out at run time.
void MenuManager::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<MenuManager>("MenuManager")
        .Field("currentMenu", &MenuManager::currentMenu)
        .Field("disabledObjects", &MenuManager::disabledObjects)
        .Field("soundButton", &MenuManager::soundButton)
        .Field("loadingHolder", &MenuManager::loadingHolder)
        .Operation("ShowMenu", &MenuManager::ShowMenu)
        .Operation("CloseMenu", &MenuManager::CloseMenu)
        .Operation("ShowPopUpMenu", &MenuManager::ShowPopUpMenu)
        .Operation("ClosePopUpMenu", &MenuManager::ClosePopUpMenu)
        .Operation("EnableObject", &MenuManager::EnableObject)
        .Operation("DisableObject", &MenuManager::DisableObject)
        .Operation("ShowMessage", &MenuManager::ShowMessage)
        .Operation("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText)
        .Operation("ShowPopUpMessageCustomMessageText",
                   &MenuManager::ShowPopUpMessageCustomMessageText)
        .Operation("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText)
        .Operation("ShowPopUpDialogCustomMessageText",
                   &MenuManager::ShowPopUpDialogCustomMessageText)
        .Operation("LoadScene", &MenuManager::LoadScene)
        .Operation("LoadSceneAsync", &MenuManager::LoadSceneAsync)
        .Operation("OpenLevelScene", &MenuManager::OpenLevelScene)
        .Operation("LoadSceneWithLoading", &MenuManager::LoadSceneWithLoading)
        .Operation("HomeButtonPressed", &MenuManager::HomeButtonPressed)
        .Operation("NextPatientPressed", &MenuManager::NextPatientPressed)
        .Operation("RateButtonClicked", &MenuManager::RateButtonClicked)
        .Operation("OpenPrivacyPolicyLink", &MenuManager::OpenPrivacyPolicyLink)
        .Operation("PlayButtonPressed", &MenuManager::PlayButtonPressed)
        .Operation("ToggleSound", &MenuManager::ToggleSound)
        .Operation("PlayButtonClickSound", &MenuManager::PlayButtonClickSound)
        .Validate([](const MenuManager& m, owie::LoadContext& ctx) {
            // The name matters because the patient carousel finds this component by looking up
            // "Canvas".
            if (m.Object().Name() != "Canvas")
                ctx.Problem("the menu manager belongs on the object named \"Canvas\"");
        });
}

}  // namespace game
