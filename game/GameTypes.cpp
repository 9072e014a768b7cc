/*
 * Gathers the game's components in one place: one function hands the type registry to each class
 * so that it can add its own entry, the other has each class with shared state put that state
 * back. The knowledge of fields and start values stays in the classes; here is only the list of
 * who takes part. The two lists differ, since many components keep no shared state and EasyTouch
 * is reset without being registered here.
 */
#include "game/GameTypes.h"

#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/BonePuzzleGame/BonePuzzleManager.h"
#include "game/Scripts/AdsManager/AdsManager.h"
#include "game/Scripts/AnimEvents.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/IntroLoading.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Level/Finale.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/IdleHint.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/Level/ItemGame.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Level/PatientEyes.h"
#include "game/Scripts/Level/PopupItem.h"
#include "game/Scripts/Level/TargetItem.h"
#include "game/Scripts/Menu/Bedtime.h"
#include "game/Scripts/Menu/CoinJar.h"
#include "game/Scripts/Menu/CornerTexts.h"
#include "game/Scripts/Menu/GrownUpsCorner.h"
#include "game/Scripts/Menu/Menu.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "game/Scripts/StickerBoard.h"
#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "game/Scripts/TemplateScripts/DynamicContentSize.h"
#include "game/Scripts/TemplateScripts/FPS_Counter.h"
#include "game/Scripts/TemplateScripts/Rate.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/TemplateScripts/SplashScene.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "game/Scripts/Timer/TimeReward.h"
#include "game/SewingWoundGame/NeedleControls.h"
#include "game/SewingWoundGame/NeedleScript.h"
#include "platform/scene/TypeRegistry.h"

namespace game {

// A new component type needs its own line here, or scene data has no registered type to match its
// name. Each RegisterType receives the same registry, so the entries all end up in one table.
void RegisterGameTypes() {
    auto& r = owie::TypeRegistry::Get();
    GlobalVariables::RegisterType(r);
    IntroLoading::RegisterType(r);
    SplashScene::RegisterType(r);
    AnimEvents::RegisterType(r);
    ItemDragScript::RegisterType(r);
    Menu::RegisterType(r);
    MenuManager::RegisterType(r);
    Rate::RegisterType(r);
    AdsManager::RegisterType(r);
    DynamicContentSize::RegisterType(r);
    FPS_Counter::RegisterType(r);
    SoundSettings::RegisterType(r);
    SoundManager::RegisterType(r);
    StickerBoard::RegisterType(r);
    LevelManager::RegisterType(r);
    HoldItemOverItem::RegisterType(r);
    PopupItem::RegisterType(r);
    TargetItem::RegisterType(r);
    ItemGame::RegisterType(r);
    Finale::RegisterType(r);
    PatientEyes::RegisterType(r);
    IdleHint::RegisterType(r);
    ScrollRectSnapController::RegisterType(r);
    CharacterLock::RegisterType(r);
    TimeReward::RegisterType(r);
    RacunanjeVremena::RegisterType(r);
    DailyRewards::RegisterType(r);
    BonePuzzleManager::RegisterType(r);
    BonePartScript::RegisterType(r);
    NeedleControls::RegisterType(r);
    NeedleScript::RegisterType(r);
    GrownUpsCorner::RegisterType(r);
    CornerText::RegisterType(r);
    CoinJar::RegisterType(r);
    Bedtime::RegisterType(r);
}

// Static members survive the end of a scene or a world, so values left by one run would be seen by
// the next. A class that gains its first static field needs a ResetShared and a line here; for a
// class already listed, extending its own ResetShared is enough.
void ResetGameState() {
    GlobalVariables::ResetShared();
    SoundManager::ResetShared();
    Rate::ResetShared();
    AdsManager::ResetShared();
    LevelManager::ResetShared();
    RacunanjeVremena::ResetShared();
    TimeReward::ResetShared();
    DailyRewards::ResetShared();
    BonePuzzleManager::ResetShared();
    NeedleControls::ResetShared();
    EasyTouch::ResetShared();
    Bedtime::ResetShared();
    // The corner texts are put back through their ordinary setter: an empty optional means that no
    // language is passed.
    CornerTexts::SetLanguage(std::nullopt);
}

}  // namespace game
