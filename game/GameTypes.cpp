#include "game/GameTypes.h"

#include "game/BonePuzzleGame/MiniGameTypes.h"

#include "game/Scripts/AdsManager/AdsManager.h"
#include "game/Scripts/AnimEvents.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/IntroLoading.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/LevelTypes.h"
#include "game/Scripts/Menu/Menu.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/ScrollRect/SelectionTypes.h"
#include "game/Scripts/TemplateScripts/DynamicContentSize.h"
#include "game/Scripts/TemplateScripts/FPS_Counter.h"
#include "game/Scripts/TemplateScripts/Rate.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/StickerBoard.h"
#include "game/Scripts/TemplateScripts/SplashScene.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterGameTypes() {
    auto& r = owie::TypeRegistry::Get();
    r.Add<GlobalVariables>("GlobalVariables").Operation("DisableLog", &GlobalVariables::DisableLog);
    r.Add<IntroLoading>("IntroLoading")
        .Operation("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
    r.Add<SplashScene>("SplashScene");
    r.Add<AnimEvents>("AnimEvents")
        .Operation("LoadScene", &AnimEvents::LoadScene)
        .Operation("PlayButtonClickSound", &AnimEvents::PlayButtonClickSound)
        .Operation("OpenUrl", &AnimEvents::OpenUrl)
        .Operation("PlaySound", &AnimEvents::PlaySound)
        .Operation("PlayParticles", &AnimEvents::PlayParticles);
    r.Add<ItemDragScript>("ItemDragScript")
        .Field("draggingSpeed", &ItemDragScript::draggingSpeed)
        .Field("offsetVector", &ItemDragScript::offsetVector)
        .Field("scaleWhenGrabbed", &ItemDragScript::scaleWhenGrabbed)
        .Field("scaleVector", &ItemDragScript::scaleVector)
        .Field("returnToStartPosition", &ItemDragScript::returnToStartPosition)
        .Operation("ReleaseItem", &ItemDragScript::ReleaseItem);
    r.Add<Menu>("Menu")
        .Operation("ResetObject", &Menu::ResetObject)
        .Operation("DisableObject", &Menu::DisableObject)
        .Validate([](const Menu& m, owie::LoadContext& ctx) {
            if (!m.Object().GetComponent<owie::Animator>())
                ctx.Problem("a menu panel needs an Animator with \"IsOpen\"");
        });
    r.Add<MenuManager>("MenuManager")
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
            if (m.Object().Name() != "Canvas")
                ctx.Problem("the menu manager belongs on the object named \"Canvas\"");
        });
    r.Add<Rate>("Rate")
        .Field("rateUrlAndroid", &Rate::rateUrlAndroid)
        .Field("rateUrlIOS", &Rate::rateUrlIOS)
        .Field("rateUrlWinPhone", &Rate::rateUrlWinPhone)
        .Field("rateUrlWinStore", &Rate::rateUrlWinStore)
        .Field("rateUrlMAC", &Rate::rateUrlMAC)
        .Operation("RateClicked", &Rate::RateClicked)
        .Operation("ShowRateMenu", &Rate::ShowRateMenu)
        .Operation("HideRateMenu", &Rate::HideRateMenu)
        .Operation("NoThanks", &Rate::NoThanks);
    r.Add<AdsManager>("AdsManager")
        .Field("interstitialAdUnitId", &AdsManager::interstitialAdUnitId)
        .Field("showAds", &AdsManager::showAds)
        .Operation("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
        .Operation("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Operation("ShowInterstitialCount", &AdsManager::ShowInterstitialCount)
        .Operation("LoadBannerAd", &AdsManager::LoadBannerAd)
        .Operation("ShowBannerAd", &AdsManager::ShowBannerAd)
        .Operation("HideBannerAd", &AdsManager::HideBannerAd);
    r.Add<DynamicContentSize>("DynamicContentSize")
        .Field("isVertical", &DynamicContentSize::isVertical)
        .Field("itemSpacing", &DynamicContentSize::itemSpacing)
        .Operation("SetSizeAndChildern", &DynamicContentSize::SetSizeAndChildern);
    r.Add<FPS_Counter>("FPS_Counter")
        .Field("updateInterval", &FPS_Counter::updateInterval)
        .Field("screenresolution", &FPS_Counter::screenresolution);
    r.Add<SoundSettings>("SoundSettings");
    r.Add<SoundManager>("SoundManager")
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("popupArrive", &SoundManager::popupArrive)
        .Field("popupDepart", &SoundManager::popupDepart)
        .Field("smallParticle", &SoundManager::smallParticle)
        .Field("bigParticle", &SoundManager::bigParticle)
        .Field("iceMelting", &SoundManager::iceMelting)
        .Field("liquidSuck", &SoundManager::liquidSuck)
        .Field("rendgenSound", &SoundManager::rendgenSound)
        .Field("laserSound", &SoundManager::laserSound)
        .Field("spraySound", &SoundManager::spraySound)
        .Field("bandageSound", &SoundManager::bandageSound)
        .Field("powderSound", &SoundManager::powderSound)
        .Field("grickalicaSound", &SoundManager::grickalicaSound)
        .Field("polishingSound", &SoundManager::polishingSound)
        .Field("fillingSound", &SoundManager::fillingSound)
        .Field("zanokticaSound", &SoundManager::zanokticaSound)
        .Field("boneMatchedSound", &SoundManager::boneMatchedSound)
        .Field("woundStichedSound", &SoundManager::woundStichedSound)
        .Field("smallClockSound", &SoundManager::smallClockSound)
        .Field("characterSelected", &SoundManager::characterSelected)
        .Field("cameraSound", &SoundManager::cameraSound)
        .Field("cremeTubeSound", &SoundManager::cremeTubeSound)
        .Field("blueDirtSound", &SoundManager::blueDirtSound)
        .Field("glassSound", &SoundManager::glassSound)
        .Field("menuMusic", &SoundManager::menuMusic)
        .Field("gameplayMusic", &SoundManager::gameplayMusic)
        .Field("toolPickUp", &SoundManager::toolPickUp)
        .Field("toolDropBack", &SoundManager::toolDropBack)
        .Field("toolWrongSpot", &SoundManager::toolWrongSpot)
        .Field("taskDone", &SoundManager::taskDone)
        .Field("phaseDone", &SoundManager::phaseDone)
        .Field("patientGiggle", &SoundManager::patientGiggle)
        .Field("patientOuch", &SoundManager::patientOuch)
        .Field("stickerEarned", &SoundManager::stickerEarned)
        .Field("gateWrong", &SoundManager::gateWrong)
        .Field("unlockSound", &SoundManager::unlockSound)
        .Field("allBetter", &SoundManager::allBetter)
        .Field("musicObjectsHolder", &SoundManager::musicObjectsHolder)
        .Field("fxObjectsHolder", &SoundManager::fxObjectsHolder)
        .Field("musicOffImageHolder", &SoundManager::musicOffImageHolder)
        .Field("musicOffSprite", &SoundManager::musicOffSprite)
        .Field("musicOnImageHolder", &SoundManager::musicOnImageHolder)
        .Field("musicOnSprite", &SoundManager::musicOnSprite);
    r.Add<StickerBoard>("StickerBoard")
        .Field("slots", &StickerBoard::slots)
        .Field("stickers", &StickerBoard::stickers)
        .Field("emptySlot", &StickerBoard::emptySlot);
    RegisterLevelTypes();
    RegisterSelectionTypes();
    RegisterMiniGameTypes();
}

void ResetGameState() {
    GlobalVariables::ResetShared();
    SoundManager::ResetShared();
    Rate::ResetShared();
    AdsManager::ResetShared();
    ResetLevelState();
    ResetSelectionState();
    ResetMiniGameState();
}

}  // namespace game
