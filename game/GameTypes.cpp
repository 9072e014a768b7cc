#include "game/GameTypes.h"

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/IntroLoading.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/TemplateScripts/SplashScene.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

void RegisterGameTypes() {
    auto& r = owie::TypeRegistry::Get();
    r.Add<GlobalVariables>("GlobalVariables").Operation("DisableLog", &GlobalVariables::DisableLog);
    r.Add<IntroLoading>("IntroLoading").Operation("LoadSpashScreen", &IntroLoading::LoadSpashScreen);
    r.Add<SplashScene>("SplashScene");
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
        .Field("musicObjectsHolder", &SoundManager::musicObjectsHolder)
        .Field("fxObjectsHolder", &SoundManager::fxObjectsHolder)
        .Field("musicOffImageHolder", &SoundManager::musicOffImageHolder)
        .Field("musicOffSprite", &SoundManager::musicOffSprite)
        .Field("musicOnImageHolder", &SoundManager::musicOnImageHolder)
        .Field("musicOnSprite", &SoundManager::musicOnSprite);
}

void ResetGameState() {
    GlobalVariables::ResetShared();
    SoundManager::ResetShared();
}

}  // namespace game
