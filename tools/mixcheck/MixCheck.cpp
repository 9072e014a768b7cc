// owie-mixcheck: the figures of a mix as the sound device received it, against the game's
// targets. Reads the raw 16-bit mono samples SDL's disk audio driver wrote, the run's log
// (its "sound: NAME at T s, pitch P, gain G" lines) and the clips, and prints the mix's
// loudness and true peak, clipped samples, where the effects stand against the music, how
// each play varies, how close two starts of one tool sound come, and how much of the low tool
// sounds lies where a phone's speaker plays. Exits 1 when a target is missed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/synth/Loudness.h"
#include "platform/audio/wav/WavFile.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTargetLufs = -15, kLufsSlack = 1, kMostTruePeak = -1;
constexpr double kEffectsOverMusic = 5, kOverSlack = 1.5;
constexpr double kLeastToolGap = 0.25;
const char* const kPhoneBandClips[] = {"LaserSound", "RendgenSound", "LiquidSuck", "CameraSound",
                                       "PowderSound"};

struct Play {
    double at, pitch, gain;
};

double Db(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The share of a clip's energy between 500 Hz and 3 kHz: the two edges as fourth-order
// Butterworth filters.
double PhoneBandShare(const std::vector<float>& s, int rate) {
    const std::vector<double> all(s.begin(), s.end());
    const std::vector<double> band =
        owie::ButterworthPass(owie::ButterworthPass(all, rate, false, 3000), rate, true, 500);
    double total = 0, inside = 0;
    for (double v : all) total += v * v;
    for (double v : band) inside += v * v;
    return total > 0 ? inside / total : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: owie-mixcheck MIX.raw RUN.log SOUNDS_FOLDER LEVEL_SCENE.json\n"
                     "  MIX.raw: 16-bit mono samples at 44.1 kHz (SDL_AUDIODRIVER=disk)\n");
        return 2;
    }
    const std::string raw = ReadFile(argv[1]);
    std::vector<float> mix(raw.size() / 2);
    long clipped = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const auto v = static_cast<int16_t>(static_cast<uint16_t>(
            static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8)));
        if (v >= 32767 || v <= -32767) ++clipped;
        mix[i] = static_cast<float>(v) / 32768.0f;
    }
    if (mix.empty()) {
        std::fprintf(stderr, "owie-mixcheck: no samples in %s\n", argv[1]);
        return 2;
    }
    // The part of the run with sound: the device starts silent until the music comes.
    size_t first = 0;
    while (first < mix.size() && std::abs(mix[first]) < 1e-4f) ++first;
    const std::vector<float> heard(mix.begin() + static_cast<long>(first), mix.end());

    std::map<std::string, std::vector<Play>> plays;
    const std::regex line(R"(sound: (\w+) at ([0-9.]+) s, pitch ([0-9.]+), gain ([0-9.]+))");
    std::istringstream log(ReadFile(argv[2]));
    for (std::string l; std::getline(log, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line))
            plays[m[1]].push_back({std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    std::set<std::string> toolSounds;
    const std::string level = ReadFile(argv[4]);
    const std::regex soundName(R"re("soundName":\s*"(\w+)")re");
    for (auto it = std::sregex_iterator(level.begin(), level.end(), soundName);
         it != std::sregex_iterator(); ++it)
        toolSounds.insert((*it)[1]);

    const std::string folder = argv[3];
    std::map<std::string, owie::WavFile> clips;
    const auto clipOf = [&](const std::string& name) -> const owie::WavFile* {
        auto it = clips.find(name);
        if (it == clips.end()) {
            auto wav = owie::WavFile::Load(folder + "/" + name + ".wav");
            if (!wav) return nullptr;
            it = clips.emplace(name, std::move(*wav)).first;
        }
        return &it->second;
    };
    const auto clipLufs = [&](const std::string& name) -> std::optional<double> {
        const owie::WavFile* w = clipOf(name);
        if (!w) return std::nullopt;
        return owie::IntegratedLoudness(w->Samples(), w->SampleRate());
    };

    bool ok = true;
    const double seconds = static_cast<double>(mix.size()) / kRate;
    const double lufs = owie::IntegratedLoudness(heard, kRate);
    const double truePeak = Db(owie::TruePeak(heard, kRate));
    std::printf("mix: %.1f s from the sound device (%.1f s of it with sound)\n", seconds,
                static_cast<double>(heard.size()) / kRate);
    const bool lufsOk = std::abs(lufs - kTargetLufs) <= kLufsSlack;
    std::printf("loudness: %.1f LUFS integrated (target %.0f, within %.0f) %s\n", lufs, kTargetLufs,
                kLufsSlack, lufsOk ? "ok" : "MISSED");
    const bool peakOk = truePeak <= kMostTruePeak && clipped == 0;
    std::printf("true peak: %.2f dBTP (at most %.0f), %ld clipped samples %s\n", truePeak,
                kMostTruePeak, clipped, peakOk ? "ok" : "MISSED");
    ok = ok && lufsOk && peakOk;

    // Each effect as it is heard: its clip's loudness at its plays' median gain.
    std::optional<double> music;
    if (auto m = clipLufs("Music"); m && plays.contains("Music"))
        music = *m + Db(Median([&] {
            std::vector<double> g;
            for (const Play& p : plays["Music"]) g.push_back(p.gain);
            return g;
        }()));
    if (!music) {
        std::printf("music: not heard in the log\n");
        ok = false;
    } else {
        std::printf("music: %.1f LUFS as played\n", *music);
        std::vector<double> over;
        std::string under, detail;
        for (const auto& [name, list] : plays) {
            if (name == "Music") continue;
            auto l = clipLufs(name);
            if (!l) continue;
            std::vector<double> gains;
            for (const Play& p : list) gains.push_back(p.gain);
            const double heardAt = *l + Db(Median(gains));
            over.push_back(heardAt - *music);
            if (heardAt <= *music) under += " " + name;
            char item[96];
            std::snprintf(item, sizeof item, " %s %+.1f", name.c_str(), heardAt - *music);
            detail += item;
        }
        const double median = Median(over);
        const bool overOk = std::abs(median - kEffectsOverMusic) <= kOverSlack && under.empty();
        std::printf(
            "effects over the music: median %+.1f dB (target about %+.0f) over %zu effects; "
            "at or under the music:%s %s\n",
            median, kEffectsOverMusic, over.size(), under.empty() ? " none" : under.c_str(),
            overOk ? "ok" : "MISSED");
        std::printf("  each:%s\n", detail.c_str());
        ok = ok && overOk;
    }

    // Every play a little different: the pitch and gain spread, and sounds played the same
    // way every time they were heard more than once. A play started while its sound fades out
    // starts at the faded volume (nearly silent); those are counted apart.
    double lowPitch = 1e9, highPitch = 0, lowGain = 1e9, highGain = -1e9;
    int effects = 0, played = 0, faded = 0;
    std::string same;
    for (const auto& [name, list] : plays) {
        if (name == "Music") continue;
        ++effects;
        played += static_cast<int>(list.size());
        std::set<std::pair<double, double>> kinds;
        for (const Play& p : list) {
            if (p.gain < 0.5) {
                ++faded;
                continue;
            }
            lowPitch = std::min(lowPitch, p.pitch);
            highPitch = std::max(highPitch, p.pitch);
            lowGain = std::min(lowGain, Db(p.gain));
            highGain = std::max(highGain, Db(p.gain));
            kinds.insert({p.pitch, p.gain});
        }
        if (list.size() > 1 && kinds.size() == 1) same += " " + name;
    }
    const bool variedOk = same.empty() && played > 0;
    std::printf(
        "variation: %d effects played %d times (%d of them during their own fade-out); "
        "pitch %.3f to %.3f, gain %.1f to %.1f dB; played the same every time:%s %s\n",
        effects, played, faded, lowPitch, highPitch, lowGain, highGain,
        same.empty() ? " none" : same.c_str(), variedOk ? "ok" : "MISSED");
    ok = ok && variedOk;

    double closest = 1e9;
    std::string closestName = "none";
    for (const std::string& name : toolSounds) {
        auto it = plays.find(name);
        if (it == plays.end()) continue;
        for (size_t i = 1; i < it->second.size(); ++i) {
            const double gap = it->second[i].at - it->second[i - 1].at;
            if (gap < closest) {
                closest = gap;
                closestName = name;
            }
        }
    }
    const bool gapOk = closest >= kLeastToolGap - 1e-6;
    std::printf(
        "tool sounds: the closest two starts of one are %.2f s apart (%s; at least %.2f) %s\n",
        closest, closestName.c_str(), kLeastToolGap, gapOk ? "ok" : "MISSED");
    ok = ok && gapOk;

    std::string band;
    bool bandOk = true;
    for (const char* name : kPhoneBandClips) {
        const owie::WavFile* w = clipOf(name);
        if (!w) continue;
        const double share = PhoneBandShare(w->Samples(), w->SampleRate());
        bandOk = bandOk && share >= 0.6;
        char item[64];
        std::snprintf(item, sizeof item, " %s %.0f%%", name, 100 * share);
        band += item;
    }
    std::printf("in 0.5-3 kHz, where a phone's speaker plays:%s %s\n", band.c_str(),
                bandOk ? "ok" : "MISSED");
    ok = ok && bandOk;
    return ok ? 0 : 1;
}
