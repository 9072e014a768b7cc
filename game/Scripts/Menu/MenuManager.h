#pragma once

#include <string>
#include <vector>

#include "game/Scripts/Menu/Menu.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The menu hub of a scene, on the object named "Canvas": shows and closes menus, runs the
// popup protocol (one popup at a time, 1.2 s to open fully, 1.2 s or 0.2 s to close), the
// back key, and the main menu's buttons.
class MenuManager : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    owie::Ref<Menu> currentMenu;
    owie::Ref<Menu> currentPopUpMenu;
    std::vector<owie::Ref<owie::SceneObject>> disabledObjects;
    owie::Ref<owie::SceneObject> ratePopUp;
    owie::Ref<owie::SceneObject> crossPromotionInterstitial;
    bool popupOpened = false;
    bool popupFullyOpened = false;
    owie::Ref<owie::SceneObject> soundButton;
    owie::Ref<owie::SceneObject> loadingHolder;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void ShowMenu(owie::SceneObject* menu);
    void CloseMenu(owie::SceneObject* menu);
    void ShowPopUpMenu(owie::SceneObject* menu);
    void ClosePopUpMenu(owie::SceneObject* menu);
    void EnableObject(owie::SceneObject* gameObject);
    void DisableObject(owie::SceneObject* gameObject);
    void ShowMessage(std::string message);
    void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
    void ShowPopUpMessageTitleText(std::string messageTitleText);
    void ShowPopUpMessageCustomMessageText(std::string messageText);
    void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpDialogTitleText(std::string dialogTitleText);
    void ShowPopUpDialogCustomMessageText(std::string dialogMessageText);

    // Scene navigation, with the loading screen that covers each change.
    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);
    void OpenLevelScene(std::string levelName);
    void LoadSceneWithLoading(std::string sceneName);
    void HomeButtonPressed();
    void NextPatientPressed();

    // The main menu's buttons.
    void PlayButtonPressed();
    void ToggleSound();
    void PlayButtonClickSound();
    void RateButtonClicked();
    void OpenPrivacyPolicyLink();

    // Panels that the back key never closes: the tool pickers and the mini-games.
    static bool BackKeyNeverCloses(const std::string& popupName);
    static constexpr double kFullyOpenSeconds = 1.2;
    static constexpr double kCloseSeconds = 1.2;
    static constexpr double kNailPanelCloseSeconds = 0.2;
    static constexpr double kLoadingArrivalSeconds = 2.0;
    static constexpr double kLoadingDepartureSeconds = 1.0;

private:
    owie::Routine WaitForPopupToBeFullyOpened();
    owie::Routine HidePopUp(owie::Ref<owie::SceneObject> menu);
    owie::Routine LoadingDeparture();
    owie::Routine LoadingArrival(std::string sceneName);
    // The main menu offers the rate popup on the sixth start since the last offer, until the
    // player has rated or declined.
    void OfferRating();
    void SetMessageTitle(const std::string& text);
    void SetMessageText(const std::string& text);
    [[maybe_unused]] bool startInterstitialOpened = false;
};

}  // namespace game
