/*
 * Runs the grown-ups' corner, an overlay of which one at a time is up. Open puts it up, records it
 * in Up and sets the switches; the page's text is filled in on the first frame and scrolled to its
 * top a frame later. The controls change settings held elsewhere, and ShowState reads them back,
 * so the corner keeps no copy of its own. A reset takes two steps, AskReset and ConfirmReset, and
 * ends by loading the main scene. Close clears Up before the overlay goes.
 */
#include "game/Scripts/Menu/GrownUpsCorner.h"

#include <array>
#include <variant>
#include <vector>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/EasyTouch.h"
#include "game/Scripts/Menu/Bedtime.h"
#include "game/Scripts/Menu/CornerTexts.h"
#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "game/Scripts/TemplateScripts/DynamicContentSize.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "platform/ads/HouseAds.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Overlay.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using owie::SceneObject;

// The corner that is up, or empty. Open sets it, Close clears it, and OnBackKey and IsOpen go by
// it.
owie::Ref<GrownUpsCorner>& Up() {
    static owie::Ref<GrownUpsCorner> up;
    return up;
}

// Each number is also part of a button's name, "Minutes0" to "Minutes45", so a new choice needs
// its button in the template.
constexpr std::array<int32_t, 4> kReminderChoices = {0, 15, 30, 45};

// Settings, not progress: a reset leaves them as the grown-up set them.
using Kept = std::variant<int32_t, float, std::string>;
// type only marks which kind of value the key holds; the value inside it is never read.
struct KeptKey {
    const char* key;
    Kept type;
};
// ResetProgress deletes whatever is not listed here, so a new setting must be added, with the kind
// it is stored as, and the array's size raised with it.
const std::array<KeptKey, 10> kKeptKeys = {{
    {"SoundOn", int32_t{}},
    {"MusicOn", int32_t{}},
    {owie::ads::HouseAds::kCardsOnKey, int32_t{}},
    {EasyTouch::kKey, int32_t{}},
    {Bedtime::kMinutesKey, int32_t{}},
    {"alreadyRated", int32_t{}},
    {"appStartedNumber", int32_t{}},
    {owie::ParentalGate::kRestFromKey, std::string{}},
    {owie::ParentalGate::kRestSecondsKey, float{}},
    {owie::ParentalGate::kWrongInARowKey, int32_t{}},
}};

// A template without this row, its "Switch" child or an Image on it is left as it is.
void SetSwitch(SceneObject* row, bool on, const GrownUpsCorner& corner) {
    SceneObject* knob = row ? row->FindChild("Switch") : nullptr;
    if (auto* image = knob ? knob->GetComponent<owie::Image>() : nullptr)
        image->sprite = on ? corner.switchOnSprite : corner.switchOffSprite;
}

}  // namespace

// Up is set only once the component has been found. An overlay without one is closed again, or it
// would stay over the scene with nothing to answer its controls. Callers must expect null.
GrownUpsCorner* GrownUpsCorner::Open() {
    if (GrownUpsCorner* up = Up().Get()) return up;
    SceneObject* overlay = owie::OpenOverlay("Corner", "GrownUpsCorner");
    auto* corner = overlay ? overlay->GetComponent<GrownUpsCorner>() : nullptr;
    if (!corner) {
        if (overlay) owie::CloseOverlay(overlay);
        owie::Log::Error("The grown-ups' corner could not be shown");
        return nullptr;
    }
    Up() = corner;
    corner->ShowState();
    return corner;
}

bool GrownUpsCorner::IsOpen() {
    return static_cast<bool>(Up());
}

void GrownUpsCorner::OnEnable() {
    auto* canvas = Object().GetComponent<owie::Canvas>();
    // The canvas's sorting order goes along as this taker's rank, 0 without a canvas. OnDisable
    // has to take it back, so that the key doesn't go to a corner that is switched off.
    owie::Input::AddBackKeyTaker(*this, canvas ? canvas->sortingOrder : 0);
}

void GrownUpsCorner::OnDisable() {
    owie::Input::RemoveBackKeyTaker(*this);
}

// False hands the key back when this is not the corner in Up, as after Close. Otherwise the key
// does what the matching button does, click included.
bool GrownUpsCorner::OnBackKey() {
    if (Up().Get() != this) return false;
    SceneObject* confirm = Object().Find("Page/Confirm");
    if (confirm && confirm->ActiveSelf()) {
        CancelReset();
    } else {
        Close();
    }
    return true;
}

void GrownUpsCorner::OnFirstFrame() {
    FillPage();
}

// Called by Open and after each change. Reading every state again keeps the switches right even
// when one setting's change affects another.
void GrownUpsCorner::ShowState() {
    SceneObject* rows = Object().Find("Page/Rows");
    if (!rows) return;
    SetSwitch(rows->FindChild("Sound"), SoundManager::soundOn == 1, *this);
    SetSwitch(rows->FindChild("Music"), SoundManager::musicOn == 1, *this);
    SetSwitch(rows->FindChild("Ads"), owie::ads::HouseAds::CardsOn(), *this);
    SetSwitch(rows->FindChild("EasyTouch"), EasyTouch::On(), *this);
    int32_t minutes = Bedtime::Minutes();
    for (int32_t choice : kReminderChoices) {
        SceneObject* button =
            Object().Find("Page/Reminder/Choices/Minutes" + std::to_string(choice));
        // Just the exact match is coloured; with a stored number that is not among the choices, no
        // button is.
        if (auto* image = button ? button->GetComponent<owie::Image>() : nullptr)
            image->color = choice == minutes ? chosenColour : choiceColour;
    }
}

// One label per line, all as high as the first, stacked by the content's DynamicContentSize,
// so the page scrolls however long its words are in any language.
void GrownUpsCorner::FillPage() {
    // The "Line" child is both the first line and the pattern for the others. It is renamed in the
    // loop, so this fills the page once: a second call finds no "Line" and returns.
    SceneObject* lines = Object().Find("Page/Info/Viewport/Lines");
    SceneObject* first = lines ? lines->FindChild("Line") : nullptr;
    if (!first) return;
    // The link to the same words on the web sits under the first heading, when there is one.
    if (SceneObject* web = lines->FindChild("WebLine")) {
        // Without an address the link is hidden and also moved out of Lines, so that it is not
        // among the children the layout stacks.
        if (owie::Settings::GetString("privacyPolicyUrl").empty()) {
            web->SetActive(false);
            web->SetParent(lines->Parent(), false);
        } else if (auto* text = web->GetComponent<owie::Text>()) {
            text->text = "<b>" + CornerTexts::Get("web") + "</b>";
        }
    }
    // The lower bound also catches a negative lineWidth, which the cast would turn into a huge
    // width, leaving each paragraph unbroken.
    auto page =
        CornerTexts::Lines(CornerTexts::Page(), static_cast<size_t>(std::max(8, lineWidth)));
    for (size_t i = 0; i < page.size(); ++i) {
        SceneObject* line = i == 0 ? first : owie::Instantiate(*first, lines);
        line->SetName("Line" + std::to_string(i));
        if (auto* text = line->GetComponent<owie::Text>()) {
            text->text = page[i].heading ? "<b>" + page[i].text + "</b>" : page[i].text;
        }
    }
    // Comes after the loop because the layout has to see all the lines.
    if (auto* layout = lines->GetComponent<DynamicContentSize>()) layout->SetSizeAndChildern();
    StartRoutine(ShowPageTop());
}

// The layout runs at the end of the frame; the page then starts at its top.
owie::Routine GrownUpsCorner::ShowPageTop() {
    // The objects are looked up after the wait, so no pointer is carried from one frame to the
    // next.
    co_await owie::NextFrame();
    SceneObject* lines = Object().Find("Page/Info/Viewport/Lines");
    SceneObject* viewport = lines ? lines->Parent() : nullptr;
    auto* content = lines ? lines->GetComponent<owie::RectTransform>() : nullptr;
    auto* view = viewport ? viewport->GetComponent<owie::RectTransform>() : nullptr;
    if (!content || !view) co_return;
    // Puts the content's top edge on the viewport's: with the view's top at 200 and the content's
    // at 900, y becomes -700.
    float top = view->LocalRect().max.y - content->LocalRect().max.y;
    content->SetAnchoredPosition({content->AnchoredPosition().x, top});
}

// The names come from the controls in the scene data. An unknown one is logged and returns before
// the click and the redraw.
void GrownUpsCorner::Toggle(std::string what) {
    if (what == "Sound") {
        SoundManager::ToggleSound();
    } else if (what == "Music") {
        // Any value but 1 counts as off, as in ShowState, and so turns the music on.
        SoundManager::SetMusicOn(SoundManager::musicOn != 1);
    } else if (what == "Ads") {
        owie::ads::HouseAds::SetCardsOn(!owie::ads::HouseAds::CardsOn());
    } else if (what == "EasyTouch") {
        EasyTouch::Set(!EasyTouch::On());
    } else {
        owie::Log::Warning("GrownUpsCorner: no switch called " + what);
        return;
    }
    SoundManager::PlaySound("ButtonClick");
    ShowState();
}

// The minutes are stored first, because ShowState colours the buttons from Bedtime::Minutes.
void GrownUpsCorner::SetReminder(int32_t minutes) {
    Bedtime::SetMinutes(minutes);
    SoundManager::PlaySound("ButtonClick");
    ShowState();
    // The chosen one springs, so a tap on the choice already made is answered too.
    SceneObject* chosen = Object().Find("Page/Reminder/Choices/Minutes" + std::to_string(minutes));
    if (auto* anim = chosen ? chosen->GetComponent<owie::Animator>() : nullptr)
        anim->Play("Pop", 0, 0);
}

// Deletes nothing. That "Page/Confirm" is active is the only record of the open question, and
// OnBackKey reads it.
void GrownUpsCorner::AskReset() {
    SoundManager::PlaySound("ButtonClick");
    if (SceneObject* confirm = Object().Find("Page/Confirm")) confirm->SetActive(true);
}

void GrownUpsCorner::CancelReset() {
    SoundManager::PlaySound("ButtonClick");
    if (SceneObject* confirm = Object().Find("Page/Confirm")) confirm->SetActive(false);
}

// The reset comes before the load so that the new scene starts from the cleared values. If the
// load fails, the progress is gone all the same. After Close nothing of this object is used, only
// globals.
void GrownUpsCorner::ConfirmReset() {
    ResetProgress();
    Close();
    // The menu opens as on a first visit, with everything read afresh.
    GlobalVariables::playLoadingDepart = false;
    std::string error;
    if (!owie::SceneManager::Get().LoadScene("MainScene", &error))
        owie::Log::Error("Can't load scene: " + error);
}

// Uses the same setting that decides in FillPage whether the link is shown; does nothing when it
// is empty.
void GrownUpsCorner::OpenWebPrivacy() {
    std::string url = owie::Settings::GetString("privacyPolicyUrl");
    if (!url.empty()) owie::Application::OpenURL(url);
}

// Up is cleared first, so IsOpen is already false while the overlay closes. Closing comes last, as
// it takes away this corner's own object.
void GrownUpsCorner::Close() {
    if (Up().Get() == this) Up() = nullptr;
    SoundManager::PlaySound("ButtonClick");
    owie::CloseOverlay(&Object());
}

// The store is emptied whole, so the settings are first copied to memory and then written back. It
// is static and needs no open corner.
void GrownUpsCorner::ResetProgress() {
    auto& prefs = owie::Prefs();
    std::vector<std::pair<const KeptKey*, Kept>> kept;
    for (const KeptKey& k : kKeptKeys) {
        // A key that was never set stays unset, so its default still applies afterwards.
        if (!prefs.HasKey(k.key)) continue;
        if (std::holds_alternative<int32_t>(k.type)) {
            kept.emplace_back(&k, prefs.GetInt(k.key));
        } else if (std::holds_alternative<float>(k.type)) {
            kept.emplace_back(&k, prefs.GetFloat(k.key));
        } else {
            kept.emplace_back(&k, prefs.GetString(k.key));
        }
    }
    prefs.DeleteAll();
    for (const auto& [k, value] : kept) {
        if (auto* i = std::get_if<int32_t>(&value)) prefs.SetInt(k->key, *i);
        if (auto* f = std::get_if<float>(&value)) prefs.SetFloat(k->key, *f);
        if (auto* s = std::get_if<std::string>(&value)) prefs.SetString(k->key, *s);
    }
    // What the running game holds of the progress goes back to a first start's.
    prefs.SetString("Deca", GlobalVariables::kDefaultDeca);
    // The same default goes to the store and to memory, so the two agree.
    GlobalVariables::characterPrefs = GlobalVariables::SlotsFromDeca(GlobalVariables::kDefaultDeca);
    // Keeps the list's length and sets each entry to 0.
    GlobalVariables::unlockables.assign(GlobalVariables::unlockables.size(), 0);
    DailyRewards::LevelReward = 0;
    // Both countdowns start again from their full waiting time.
    RacunanjeVremena::VremeBrojaca = static_cast<float>(RacunanjeVremena::waitTimeInSeconds);
    RacunanjeVremena::VremeBrojaca2 = static_cast<float>(RacunanjeVremena::waitTimeInSeconds2);
    // Saved last, so the kept settings and the fresh start are both in it.
    prefs.Save();
    owie::Log::Info("Progress reset by a grown-up");
}

// Read once, at creation: a later change of language doesn't reach a label that already exists. A
// key missing from the table shows as itself.
void CornerText::OnCreate() {
    if (auto* text = Object().GetComponent<owie::Text>()) text->text = CornerTexts::Get(key);
}

void GrownUpsCorner::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<GrownUpsCorner>("GrownUpsCorner")
        .Field("switchOnSprite", &GrownUpsCorner::switchOnSprite)
        .Field("switchOffSprite", &GrownUpsCorner::switchOffSprite)
        .Field("choiceColour", &GrownUpsCorner::choiceColour)
        .Field("chosenColour", &GrownUpsCorner::chosenColour)
        .Field("lineWidth", &GrownUpsCorner::lineWidth)
        .Operation("Toggle", &GrownUpsCorner::Toggle)
        .Operation("SetReminder", &GrownUpsCorner::SetReminder)
        .Operation("AskReset", &GrownUpsCorner::AskReset)
        .Operation("ConfirmReset", &GrownUpsCorner::ConfirmReset)
        .Operation("CancelReset", &GrownUpsCorner::CancelReset)
        .Operation("OpenWebPrivacy", &GrownUpsCorner::OpenWebPrivacy)
        .Operation("Close", &GrownUpsCorner::Close);
}

void CornerText::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<CornerText>("CornerText").Field("key", &CornerText::key);
}

}  // namespace game
