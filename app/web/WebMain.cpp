// The game in a browser page: a driver of the host, called by the browser's frame callback,
// with the page's canvas, pointer, sound and lasting storage.
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/Options.h"
#include "app/bot/Bot.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/backend/web/WebLibrary.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/audio/synth/Recipe.h"
#include "platform/audio/synth/Synth.h"

namespace owie {
namespace {

constexpr const char* kContent = "/content";
constexpr const char* kStorage = "/storage";
// Clips are made ahead in frames that left this much of a 60 Hz frame's time unused.
constexpr double kIdleForSynth = 0.008;

struct WebPlayer {
    Options options;
    WebBackend page;
    Host host;
    std::vector<std::string> clipsToMake;
    bool started = false;
    bool drawn = false;
    // For the benchmarks: how long each clip made ahead took.
    std::vector<std::pair<std::string, double>> synthMs;
};

WebPlayer& Player() {
    static WebPlayer player;
    return player;
}

// The page's address query as the desktop's command line: ?scene=Level&autoplay becomes
// --scene Level --autoplay.
std::vector<std::string> QueryArguments() {
    std::string text(static_cast<size_t>(owie_web_query(nullptr, 0)), '\0');
    owie_web_query(text.data(), static_cast<int>(text.size()) + 1);
    std::vector<std::string> args;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, '&');) {
        if (part.empty()) continue;
        size_t eq = part.find('=');
        args.push_back("--" + part.substr(0, eq));
        if (eq != std::string::npos) args.push_back(part.substr(eq + 1));
    }
    return args;
}

// The clips come from their recipes, made in the page: the recipes are a few kilobytes where
// the rendered clips would be seven megabytes to download. The short effects (a few
// milliseconds each) are made ahead in quiet frames; the two tunes take over half a second each,
// so each is made when it first plays, in the frame that changes the scene.
void UseRecipesForClips(WebPlayer& p) {
    std::string folder = std::string(kContent) + "/sounds";
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    std::copy_if(names.begin(), names.end(), std::back_inserter(p.clipsToMake),
                 [](const std::string& name) { return name.find("Music") == std::string::npos; });
    AudioClip::SetMaker(names, [folder](const std::string& name) -> std::optional<WavFile> {
        try {
            return RenderWav(LoadRecipe(folder + "/" + name + ".json"));
        } catch (const std::exception& e) {
            Log::Error("Sound recipe " + name + ": " + e.what());
            return std::nullopt;
        }
    });
}

void Draw(WebPlayer& p, const RenderList& list) {
    p.page.Draw(list);
    if (p.drawn) return;
    p.drawn = true;
    AudioDevice::Set(p.page.Audio());
    owie_web_notify("onFirstFrame", nullptr);
}

void Frame() {
    WebPlayer& p = Player();
    Host::FrameTiming frame = p.host.Frame();
    // One clip made ahead per quiet frame, so that no sound waits to be made when it is first
    // played; a frame that was busy leaves it for later.
    if (!p.clipsToMake.empty() && frame.work < kIdleForSynth) {
        double before = emscripten_get_now();
        if (auto clip = AudioClip::Find(p.clipsToMake.back())) clip->Duration();
        p.synthMs.emplace_back(p.clipsToMake.back(), emscripten_get_now() - before);
        p.clipsToMake.pop_back();
    }
}

void Start(bool storage) {
    WebPlayer& p = Player();
    std::string error;
    p.options.prefsPath = storage ? std::string(kStorage) + "/preferences.json" : "";
    auto fail = [&](const std::string& why) {
        Log::Error("The game cannot start: " + why);
        owie_web_notify("onFailure", why.c_str());
    };
    Host::Platform platform;
    platform.clock = [] { return emscripten_get_now() / 1000; };
    platform.pumpEvents = [&p] { p.page.PumpEvents(); };
    platform.draw = [&p](const RenderList& list) { Draw(p, list); };
    platform.openUrl = [](const std::string& url) {
        owie_web_open_url(url.c_str());
        return true;
    };
    platform.staysOpen = true;
    // The page's files live in memory: each write goes on to the browser's lasting storage.
    platform.stored = [] { owie_web_storage_flush(); };
    platform.autoplayDone = [](const std::string& report) {
        Log::Info(report);
        owie_web_notify("onBotFinished", report.c_str());
    };
    platform.keepsFigures = true;
    if (!p.host.Start(p.options, kContent, std::string(kContent) + "/sounds", std::move(platform),
                      &error))
        return fail(error);
    UseRecipesForClips(p);
    if (!p.page.Open(&error)) return fail(error);
    bool loaded = p.host.LoadFirstScene([] { return false; }, &error);
    // The start-up turns standard error back on after it held the lines of a --patient load;
    // here every line already reaches the console through the sink.
    Log::SetStderr(false);
    if (!loaded) return fail(error);
    p.started = true;
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace
}  // namespace owie

extern "C" {

// Lasting storage is mounted (or refused); the game starts either way.
EMSCRIPTEN_KEEPALIVE void owie_web_storage_ready(int ok) {
    owie::Start(ok != 0);
}

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void owie_web_visibility(int hidden) {
    auto& p = owie::Player();
    // The page may never come back: the pause writes the preferences, and the host hands them
    // to lasting storage.
    if (p.started) p.host.Pause(hidden != 0);
}

// What a test driving the page needs to see, as JSON: the scene, the game time, where named
// objects are (in CSS pixels) and, in "Level", the tools with their next spot and the current
// phase's counter.
EMSCRIPTEN_KEEPALIVE const char* owie_web_probe(const char* names) {
    using namespace owie;
    static std::string text;
    auto& p = Player();
    Json out = {{"scene", SceneManager::Get().ActiveScene().name},
                {"time", Time::GameTime()},
                {"paused", p.started && p.host.GetWorld().Paused()},
                {"soundOn", game::SoundManager::soundOn}};
    Vec2 topLeft = p.page.ToPage({0, static_cast<float>(Screen::Height())});
    Vec2 bottomRight = p.page.ToPage({static_cast<float>(Screen::Width()), 0});
    out["area"] = {{"x", topLeft.x},
                   {"y", topLeft.y},
                   {"width", bottomRight.x - topLeft.x},
                   {"height", bottomRight.y - topLeft.y}};
    // UI elements are aimed at in the middle of their rectangle (their position is their pivot,
    // which may be a corner), everything else where the bot aims.
    auto at = [&p](const SceneObject* o) {
        Vec2 screen = Bot::ScreenPointOf(o);
        auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        if (rect && Camera::Main()) {
            Rect r = rect->LocalRect();
            Vec3 mid =
                o->LocalToWorld().Apply(Vec3{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2, 0});
            Vec3 s = Camera::Main()->WorldToScreenPoint(mid);
            screen = {s.x, s.y};
        }
        Vec2 v = p.page.ToPage(screen);
        return Json{{"x", v.x}, {"y", v.y}};
    };
    std::istringstream list(names ? names : "");
    for (std::string name; std::getline(list, name, ',');) {
        if (SceneObject* o = p.started ? p.host.GetWorld().Find(name) : nullptr)
            out["objects"][name] = at(o);
    }
    if (auto* level = game::LevelManager::levelManager.Get()) {
        auto phase = static_cast<size_t>(level->currentPhase);
        out["counted"] =
            phase < level->phaseQuestsCompleted.size() ? level->phaseQuestsCompleted[phase] : 0;
        out["tools"] = Json::array();
        SceneObject* tray = level->innerItemsHolder.Get();
        for (int i = 0; tray && i < tray->ChildCount(); ++i) {
            auto* tool = tray->Child(i)->GetComponent<game::HoldItemOverItem>();
            if (!tool || !tray->Child(i)->ActiveInHierarchy()) continue;
            Json t = {{"name", tray->Child(i)->Name()},
                      {"at", at(tray->Child(i))},
                      {"simple", !tool->rub && !tool->opensPopup && !tool->opensPanel &&
                                     !tool->justDragToAppropriatePlace},
                      {"finished", tool->CheckIfAllItemsAreFinished()}};
            for (size_t k = 0; k < tool->targetItems.size(); ++k) {
                if (k < tool->itemsDone.size() && tool->itemsDone[k]) continue;
                if (SceneObject* target = tool->targetItems[k].Get()) {
                    t["target"] = at(target);
                    break;
                }
            }
            out["tools"].push_back(t);
        }
    }
    text = out.dump();
    return text.c_str();
}

// Figures for the benchmarks, as JSON.
EMSCRIPTEN_KEEPALIVE const char* owie_web_stats() {
    static std::string text;
    auto& p = owie::Player();
    owie::Json frames = owie::Json::object();
    for (const auto& f : p.host.Figures()) frames[f.scene].push_back(f.timing.work * 1000);
    const auto& shown = p.host.FirstShown();
    text = owie::Json{{"firstFrameMs", shown.empty() ? -1.0 : shown.front().at * 1000},
                      {"gameTime", owie::Time::GameTime()},
                      {"synthMs", p.synthMs},
                      {"workMs", frames}}
               .dump();
    return text.c_str();
}
}

int main() {
    using namespace owie;
    // Lines go to the browser's console at their own level, so errors show as errors.
    Log::SetStderr(false);
    Log::AddSink([](const LogLine& line) {
#ifdef NDEBUG
        if (line.level == LogLevel::Info) return;  // the game's debugging lines: debug builds only
#endif
        owie_web_console(line.level == LogLevel::Error     ? 2
                         : line.level == LogLevel::Warning ? 1
                                                           : 0,
                         line.text.c_str());
    });
    std::string error;
    if (!ParseOptions(QueryArguments(), Player().options, &error)) {
        Log::Error("The page address has options the game does not know: " + error);
        owie_web_notify("onBadAddress", error.c_str());
    }
    owie_web_storage_mount(kStorage);
    return 0;
}
