#include "platform/audio/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/audio/synth/Loudness.h"

namespace owie {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest attack and release: anything faster is heard as a click.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.002;
constexpr double kMaxEchoTail = 10.0;

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // splitmix64: tiny, fast and the same everywhere.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Signed() { return 2.0 * Unit() - 1.0; }

private:
    std::uint64_t state_;
};

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    Rng r(a * 0x100000001B3ull ^ (b + 0x51ED27u));
    return r.Next();
}

class NoiseSource {
public:
    NoiseSource(NoiseColor color, std::uint64_t seed) : color_(color), rng_(seed) {}
    double Next() {
        const double w = rng_.Signed();
        if (color_ == NoiseColor::White) return w;
        // Three-pole approximation of a -3 dB/octave slope.
        b0_ = 0.99765 * b0_ + w * 0.0990460;
        b1_ = 0.96300 * b1_ + w * 0.2965164;
        b2_ = 0.57000 * b2_ + w * 1.0526913;
        return 0.25 * (b0_ + b1_ + b2_ + w * 0.1848);
    }

private:
    NoiseColor color_;
    Rng rng_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// Smooths the square and saw corners so high notes do not alias into a harsh buzz.
double PolyBlep(double phase, double dt) {
    if (dt <= 0.0) return 0.0;
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double Wrap01(double x) {
    return x - std::floor(x);
}

// Every wave starts at zero and has no DC, so voices begin and end cleanly.
double Oscillator(const Layer& layer, double phase, double dt) {
    switch (layer.wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return 1.0 - 4.0 * std::abs(Wrap01(phase + 0.25) - 0.5);
        case Waveform::Saw: {
            const double p = Wrap01(phase + 0.5);
            return 2.0 * p - 1.0 - PolyBlep(p, dt);
        }
        case Waveform::Square: {
            const double d = layer.duty;
            double v = phase < d ? 1.0 : -1.0;
            v += PolyBlep(phase, dt) - PolyBlep(Wrap01(phase + 1.0 - d), dt);
            return v - (2.0 * d - 1.0);
        }
        case Waveform::Noise:
            break;
    }
    return 0.0;
}

class Biquad {
public:
    void Set(FilterType type, double cutoff, double q, double sampleRate) {
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
        const double w = kTwoPi * cutoff / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
            case FilterType::LowPass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case FilterType::BandPass:  // unity gain at the centre
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterType::None:
                b0 = 1 + alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + s1_;
        s1_ = b1_ * x - a1_ * y + s2_;
        s2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double s1_ = 0, s2_ = 0;
};

// Moves from 1 towards ratio over a number of samples, then stays.
class Ramp {
public:
    Ramp(double ratio, double samples, Curve curve) : curve_(curve), ratio_(ratio) {
        samples = std::max(samples, 1.0);
        step_ =
            curve == Curve::Exponential ? std::pow(ratio, 1.0 / samples) : (ratio - 1.0) / samples;
        remaining_ = static_cast<long>(samples);
    }
    double Next() {
        const double v = value_;
        if (remaining_ > 0) {
            value_ = curve_ == Curve::Exponential ? value_ * step_ : value_ + step_;
            if (--remaining_ == 0) value_ = ratio_;
        }
        return v;
    }

private:
    Curve curve_;
    double ratio_;
    double step_ = 1.0;
    double value_ = 1.0;
    long remaining_ = 0;
};

double Envelope01(const Envelope& e, double held, double t) {
    const double attack = std::max(e.attack, kMinAttack);
    const double release = std::max(e.release, kMinRelease);
    const auto heldLevel = [&](double u) {
        if (u < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * u / attack);
        if (u < attack + e.decay) {
            const double x = 1.0 - (u - attack) / e.decay;
            return e.sustain + (1.0 - e.sustain) * x * x;
        }
        return e.sustain;
    };
    if (t < held) return heldLevel(t);
    const double x = (t - held) / release;
    if (x >= 1.0) return 0.0;
    return heldLevel(held) * (1.0 - x) * (1.0 - x);
}

struct Voice {
    const Layer* layer = nullptr;
    double start = 0;
    double held = 0;
    double frequency = 0;
    double gain = 1;
    std::uint64_t seed = 0;

    double Length() const { return held + std::max(layer->envelope.release, kMinRelease); }
};

double GlideRatio(const Layer& layer) {
    if (!layer.glide) return 1.0;
    if (layer.glide->toFrequency) return *layer.glide->toFrequency / layer.frequency;
    return std::pow(2.0, *layer.glide->semitones / 12.0);
}

// Adds one voice into out, whose sample 0 is at time zero.
void RenderVoice(const Voice& v, int sampleRate, std::vector<double>& out) {
    const Layer& l = *v.layer;
    const double fs = sampleRate;
    const auto first = static_cast<long>(std::llround(v.start * fs));
    const auto count = static_cast<long>(std::ceil(v.Length() * fs));
    const double sweepTime = v.held > 0 ? v.held : v.Length();

    const double glideTime = l.glide && l.glide->time > 0 ? l.glide->time : sweepTime;
    Ramp glide(GlideRatio(l), glideTime * fs, l.glide ? l.glide->curve : Curve::Exponential);
    const bool filtered = l.filter.type != FilterType::None;
    const double cutoffRatio = l.filter.cutoffTo ? *l.filter.cutoffTo / l.filter.cutoff : 1.0;
    Ramp sweep(cutoffRatio, sweepTime * fs, l.filter.curve);
    Biquad filter;
    NoiseSource noise(l.noise, v.seed);

    double phase = 0;
    double bend = 1, swell = 1;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        const double t = static_cast<double>(i) / fs;
        // The slow wobbles change little within 16 samples (0.4 ms), so they are worked out
        // that often: a long tune is mostly these sums.
        if (i % 16 == 0) {
            if (l.vibrato.depth > 0)
                bend = std::exp2(l.vibrato.depth / 12.0 * std::sin(kTwoPi * l.vibrato.rate * t));
            if (l.tremolo.depth > 0)
                swell = 1.0 - l.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * l.tremolo.rate * t));
        }
        const double f = v.frequency * glide.Next() * bend;
        const double dt = std::min(f / fs, 0.5);
        double s = l.wave == Waveform::Noise ? noise.Next() : Oscillator(l, phase, dt);
        phase = Wrap01(phase + dt);
        if (filtered) {
            const double c = sweep.Next();
            if (i % 16 == 0) filter.Set(l.filter.type, l.filter.cutoff * c, l.filter.q, fs);
            s = filter.Process(s);
        }
        const double level = v.gain * Envelope01(l.envelope, v.held, t) * swell;
        if (at >= 0 && at < static_cast<long>(out.size())) out[static_cast<std::size_t>(at)] += s * level;
    }
}

// A drone inside a loop: every rate is nudged to a whole number of cycles per loop, and it is
// rendered over two periods so the filter has settled by the one we keep.
void RenderLoopDrone(const Layer& l, std::uint64_t seed, int sampleRate, std::vector<double>& out) {
    const std::size_t n = out.size();
    const double fs = sampleRate;
    const double period = static_cast<double>(n) / fs;
    const auto whole = [&](double rate) { return std::round(rate * period) / period; };
    const double vibratoRate = whole(l.vibrato.rate);
    const double tremoloRate = whole(l.tremolo.rate);

    std::vector<double> step(n);
    double cycles = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double f = l.frequency;
        if (l.vibrato.depth > 0) {
            f *= std::exp2(l.vibrato.depth / 12.0 * std::sin(kTwoPi * vibratoRate * (static_cast<double>(i) / fs)));
        }
        step[i] = f / fs;
        cycles += step[i];
    }
    const double scale = std::max(1.0, std::round(cycles)) / cycles;

    std::vector<double> source(n);
    if (l.wave == Waveform::Noise) {
        // Noise of exactly one period, run through the colouring twice to settle.
        Rng rng(seed);
        std::vector<double> white(n);
        for (auto& w : white) w = rng.Signed();
        double b0 = 0, b1 = 0, b2 = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                const double w = white[i];
                if (l.noise == NoiseColor::White) {
                    source[i] = w;
                    continue;
                }
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                source[i] = 0.25 * (b0 + b1 + b2 + w * 0.1848);
            }
        }
    } else {
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double dt = std::min(step[i] * scale, 0.5);
            source[i] = Oscillator(l, phase, dt);
            phase = Wrap01(phase + dt);
        }
    }

    Biquad filter;
    const bool filtered = l.filter.type != FilterType::None;
    if (filtered) filter.Set(l.filter.type, l.filter.cutoff, l.filter.q, fs);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const double s = filtered ? filter.Process(source[i]) : source[i];
            if (pass == 0) continue;
            double level = l.gain;
            if (l.tremolo.depth > 0) {
                level *=
                    1.0 - l.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * tremoloRate * (static_cast<double>(i) / fs)));
            }
            out[i] += s * level;
        }
    }
}

// The voices of a list of layers; `seed` makes each list's jitter and noise its own.
std::vector<Voice> Voices(const std::vector<Layer>& layers, const Recipe& r, std::uint64_t seed) {
    std::vector<Voice> voices;
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const Layer& l = layers[li];
        if (l.drone) {
            if (!r.loop) {
                const double release = std::max(l.envelope.release, kMinRelease);
                voices.push_back({&l, 0.0, std::max(0.0, *r.duration - release), l.frequency,
                                  l.gain, Mix(seed, li)});
            }
            continue;
        }
        Rng rng(Mix(seed, li + 1000));
        std::uint64_t index = 0;
        const auto add = [&](double start, double held, double frequency, double gain) {
            const double detune = std::pow(2.0, l.repeat.pitchJitter * rng.Signed() / 12.0);
            const double cut = 1.0 - l.repeat.gainJitter * rng.Unit();
            const double shift = l.repeat.jitter * rng.Unit();
            voices.push_back({&l, start + shift, held, frequency * detune, gain * cut,
                              Mix(Mix(seed, li), ++index)});
        };
        if (l.notes.empty()) {
            const double held = l.length ? *l.length : l.envelope.attack + l.envelope.decay;
            const double every =
                l.repeat.every.value_or(held + std::max(l.envelope.release, kMinRelease));
            for (int k = 0; k < l.repeat.count; ++k)
                add(l.start + k * every, held, l.frequency, l.gain);
        } else {
            double beats = 0;
            for (const Note& note : l.notes) beats += note.beats;
            const double every = l.repeat.every.value_or(beats * r.SecondsPerBeat());
            for (int k = 0; k < l.repeat.count; ++k) {
                double t = l.start + k * every;
                for (const Note& note : l.notes) {
                    const double length = note.beats * r.SecondsPerBeat();
                    for (const double f : note.frequencies) {
                        add(t, length * l.gate, f, l.gain * note.velocity);
                    }
                    t += length;
                }
            }
        }
    }
    return voices;
}

double EchoTail(const Echo& e) {
    if (e.mix <= 0) return 0;
    // Until the repeats are 50 dB down; the end fade takes what is left.
    const double repeats = e.feedback > 0 ? std::log(0.003 / e.mix) / std::log(e.feedback) : 0;
    return std::min(kMaxEchoTail, e.delay * (std::max(repeats, 0.0) + 1.0));
}

// Feedback delay. With periods > 1 the buffer is treated as one cycle of a loop and run
// until the repeats have died down, so the echo of the end lands on the start.
void ApplyEcho(const Echo& e, int sampleRate, int periods, std::vector<double>& buf) {
    const std::size_t n = buf.size();
    const auto d = static_cast<std::size_t>(std::max(1L, std::lround(e.delay * sampleRate)));
    const double toneCoeff = e.tone > 0 ? std::exp(-kTwoPi * e.tone / sampleRate) : 0.0;
    std::vector<double> line(d, 0.0);
    std::size_t pos = 0;
    double toneState = 0;
    for (int p = 0; p < periods; ++p) {
        // Only the last time round is heard; the ones before fill the line.
        const bool heard = p == periods - 1;
        for (std::size_t i = 0; i < n; ++i) {
            const double dry = buf[i];
            const double delayed = line[pos];
            // What goes round again is softened a little each time when a tone is set.
            toneState = toneCoeff > 0 ? (1 - toneCoeff) * delayed + toneCoeff * toneState : delayed;
            line[pos] = dry + e.feedback * toneState;
            if (heard) buf[i] = dry + e.mix * delayed;
            if (++pos == d) pos = 0;
        }
    }
}

// Rounds off what stands over `knee` so that nothing reaches `ceiling`: below the knee the
// sound is untouched.
void SoftLimit(std::vector<float>& s, double knee, double ceiling) {
    const double room = ceiling - knee;
    for (float& x : s) {
        const double a = std::abs(x);
        if (a <= knee) continue;
        x = static_cast<float>(std::copysign(knee + room * std::tanh((a - knee) / room), x));
    }
}

double PeakOf(const std::vector<float>& s) {
    double peak = 0;
    for (const float x : s) peak = std::max(peak, static_cast<double>(std::abs(x)));
    return peak;
}

// The gain that makes the clip as loud as the recipe asks, so that sounds of one kind stand
// alike in the mix however spiky each is. The peak must still fit under the ceiling; with
// `limit` the peaks over it are rounded off first (in `s`).
double ToLoudness(const Recipe& r, std::vector<float>& s) {
    const auto gainFor = [&] {
        return std::pow(10.0, (*r.loudness - IntegratedLoudness(s, r.sampleRate)) / 20.0);
    };
    const double ceiling = std::pow(10.0, r.peakDb / 20.0);
    double gain = gainFor();
    if (r.limit && PeakOf(s) * gain > ceiling) {
        // Each rounding takes a little loudness away; a few rounds settle it.
        for (int round = 0; round < 6; ++round) {
            for (float& x : s) x = static_cast<float>(x * gain);
            SoftLimit(s, ceiling * 0.6, ceiling);
            gain = gainFor();
        }
        gain = std::min(gain, ceiling / PeakOf(s));
    }
    const double peakDb = 20.0 * std::log10(PeakOf(s) * gain);
    if (peakDb > r.peakDb + 0.01) {
        // snprintf, not a string stream: the page's sound module carries no iostreams.
        char why[160];
        std::snprintf(why, sizeof why,
                      ": at %.3g LUFS its peak would be %.3g dBFS, over the %.3g allowed (make it "
                      "less spiky, or quieter)",
                      *r.loudness, peakDb, r.peakDb);
        throw RecipeError(r.source + why);
    }
    return gain;
}

double End(const std::vector<Voice>& voices) {
    double end = 0;
    for (const Voice& v : voices) end = std::max(end, v.start + v.Length());
    return end;
}

// Each part once, as long as it rings, then into every section that plays it; one part is
// held at a time.
void RenderArrangement(const Recipe& r, std::vector<double>& line) {
    const double fs = r.sampleRate;
    std::vector<std::size_t> starts;
    double beats = 0;
    for (const auto& section : r.arrangement) {
        starts.push_back(static_cast<std::size_t>(std::llround(beats * r.SecondsPerBeat() * fs)));
        beats += r.parts[section.front()].beats;
    }
    std::vector<double> part;
    for (std::size_t k = 0; k < r.parts.size(); ++k) {
        const std::vector<Voice> voices = Voices(r.parts[k].layers, r, Mix(r.seed, 5000 + k));
        const double length = std::max(End(voices), r.parts[k].beats * r.SecondsPerBeat());
        part.assign(static_cast<std::size_t>(std::ceil(length * fs)) + 1, 0.0);
        for (const Voice& v : voices) RenderVoice(v, r.sampleRate, part);
        for (std::size_t s = 0; s < r.arrangement.size(); ++s) {
            const auto& played = r.arrangement[s];
            if (std::find(played.begin(), played.end(), k) == played.end()) continue;
            if (line.size() < starts[s] + part.size()) line.resize(starts[s] + part.size(), 0.0);
            for (std::size_t i = 0; i < part.size(); ++i) line[starts[s] + i] += part[i];
        }
    }
}

}  // namespace

std::vector<float> Render(const Recipe& r) {
    const double fs = r.sampleRate;
    const std::vector<Voice> voices = Voices(r.layers, r, r.seed);
    const double end = End(voices);
    const double echoTail = r.echo ? EchoTail(*r.echo) : 0.0;

    std::vector<double> mix;
    if (r.loop) {
        const auto n = static_cast<std::size_t>(std::llround(*r.duration * fs));
        std::vector<double> line(
            static_cast<std::size_t>(std::ceil(std::max(end, *r.duration) * fs)) + 1);
        for (const Voice& v : voices) RenderVoice(v, r.sampleRate, line);
        RenderArrangement(r, line);
        // Whatever rings past the end of the loop is heard again at its start.
        for (std::size_t from = n; from < line.size(); from += n) {
            const std::size_t count = std::min(n, line.size() - from);
            for (std::size_t i = 0; i < count; ++i) line[i] += line[from + i];
        }
        line.resize(n);
        mix = std::move(line);
        for (std::size_t li = 0; li < r.layers.size(); ++li) {
            if (r.layers[li].drone)
                RenderLoopDrone(r.layers[li], Mix(r.seed, li), r.sampleRate, mix);
        }
        if (r.echo) {
            const int periods =
                1 + static_cast<int>(std::ceil((echoTail + r.echo->delay) / *r.duration));
            ApplyEcho(*r.echo, r.sampleRate, periods, mix);
        }
        double mean = 0;
        for (const double s : mix) mean += s;
        mean /= static_cast<double>(n);
        for (double& s : mix) s -= mean;
    } else {
        const double length = r.duration ? *r.duration : end + echoTail;
        const auto n = static_cast<std::size_t>(std::ceil(length * fs));
        mix.assign(n, 0.0);
        for (const Voice& v : voices) RenderVoice(v, r.sampleRate, mix);
        // What rings past an arranged clip's end is cut by its fade.
        RenderArrangement(r, mix);
        mix.resize(n);
        if (r.echo) ApplyEcho(*r.echo, r.sampleRate, 1, mix);
        // A gentle DC blocker: keeps silence silent, unlike subtracting the mean.
        const double pole = std::exp(-kTwoPi * 5.0 / fs);
        double prevIn = 0, prevOut = 0;
        for (double& s : mix) {
            const double y = s - prevIn + pole * prevOut;
            prevIn = s;
            prevOut = y;
            s = y;
        }
        const auto fadeSamples = std::min(static_cast<std::size_t>(r.fade * fs), mix.size() / 4);
        for (std::size_t i = 0; i < fadeSamples; ++i) {
            const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(i) + 0.5) /
                                                static_cast<double>(fadeSamples));
            mix[i] *= g;
            mix[mix.size() - 1 - i] *= g;
        }
    }

    double peak = 0;
    for (const double s : mix) peak = std::max(peak, std::abs(s));
    if (!(peak > 1e-9)) throw RecipeError(r.source + ": renders silence (check gains and lengths)");
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] / peak);
    const double scale = r.loudness ? ToLoudness(r, out) : std::pow(10.0, r.peakDb / 20.0);
    for (float& x : out) x = static_cast<float>(x * scale);
    return out;
}

WavFile RenderWav(const Recipe& recipe) {
    return WavFile(recipe.sampleRate, 1, Render(recipe));
}

}  // namespace owie
