// make_clips OUTDIR
//
// Synthesises the book's six sound clips and writes them as 8-bit mono PCM WAVE files.
// Everything comes from fixed seeds and plain arithmetic (own sine and exp, no libm
// transcendentals, no clock), so the bytes are the same on every run and with every compiler.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

// ---------------------------------------------------------------------------------------------
// Helpers: oscillator, exp, noise, envelopes, filters.

// Sine of a phase given in cycles. Own series so that results do not depend on the libm.
double Sine(double cycles) {
    double p = cycles - std::floor(cycles + 0.5);  // [-0.5, 0.5)
    if (p > 0.25) {
        p = 0.5 - p;
    } else if (p < -0.25) {
        p = -0.5 - p;
    }
    const double x = 2.0 * kPi * p;  // [-pi/2, pi/2]
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k <= 7; ++k) {
        term *= -x2 / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

// e^x by halving into the range where the series converges fast, then squaring back.
double Exp(double x) {
    if (x < -60.0) {
        return 0.0;
    }
    int halvings = 0;
    while (x > 0.5 || x < -0.5) {
        x *= 0.5;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 12; ++k) {
        term *= x / k;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) {
        sum *= sum;
    }
    return sum;
}

// SplitMix64: small, well mixed, and the same everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // [0, 1)
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

    // [-1, 1)
    double Bipolar() { return 2.0 * Uniform() - 1.0; }

    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

  private:
    uint64_t state_;
};

// A slowly wandering value in [-1, 1]: random targets joined by cosine interpolation.
class Wobble {
  public:
    Wobble(uint64_t seed, double rateHz, int sampleRate)
        : rng_(seed), step_(rateHz / sampleRate), from_(rng_.Bipolar()), to_(rng_.Bipolar()) {}

    double Next() {
        const double mix = 0.5 - 0.5 * Sine(0.5 * pos_ + 0.25);  // 0 -> 1 along the segment
        const double value = from_ + (to_ - from_) * mix;
        pos_ += step_;
        if (pos_ >= 1.0) {
            pos_ -= 1.0;
            from_ = to_;
            to_ = rng_.Bipolar();
        }
        return value;
    }

  private:
    Rng rng_;
    double step_;
    double from_;
    double to_;
    double pos_ = 0.0;
};

// One-pole low-pass; High() gives the complementary high-pass from the same state.
class OnePole {
  public:
    OnePole(double cutoffHz, int sampleRate) : coeff_(1.0 - Exp(-2.0 * kPi * cutoffHz / sampleRate)) {}

    double Low(double x) {
        state_ += coeff_ * (x - state_);
        return state_;
    }

    double High(double x) { return x - Low(x); }

  private:
    double coeff_;
    double state_ = 0.0;
};

// Two-pole resonator: rings at one frequency, for wood, bodies and mouth cavities.
class Resonator {
  public:
    Resonator(double freqHz, double decaySeconds, int sampleRate) {
        const double r = Exp(-1.0 / (decaySeconds * sampleRate));
        a1_ = 2.0 * r * Sine(freqHz / sampleRate + 0.25);
        a2_ = -r * r;
        gain_ = 1.0 - r;
    }

    double Next(double x) {
        const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double a1_ = 0.0;
    double a2_ = 0.0;
    double gain_ = 0.0;
    double y1_ = 0.0;
    double y2_ = 0.0;
};

// Exponential decay starting at t = 0; zero before.
double Decay(double t, double tau) {
    return t < 0.0 ? 0.0 : Exp(-t / tau);
}

// Quick exponential rise into an exponential decay: the shape of most struck sounds.
double Strike(double t, double rise, double tau) {
    return t < 0.0 ? 0.0 : (1.0 - Exp(-t / rise)) * Exp(-t / tau);
}

// Raised-cosine ramp from 0 (t <= 0) to 1 (t >= length).
double Ramp(double t, double length) {
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= length) {
        return 1.0;
    }
    return 0.5 - 0.5 * Sine(0.5 * t / length + 0.25);
}

int SampleAt(double seconds, int sampleRate) {
    return static_cast<int>(seconds * sampleRate);
}

// ---------------------------------------------------------------------------------------------
// The clips. Each returns `count` samples, roughly within [-1, 1]; level is set afterwards.

// One foot landing on a wooden floor: the knock of the heel, the boom of the boards, a short scuff.
void AddFootfall(Signal& out, int rate, double start, double gain, double pitch, Rng& rng) {
    OnePole knockTone(1800.0, rate);
    OnePole scuffTone(2500.0, rate);
    Resonator board(pitch * 390.0, 0.03, rate);
    const int first = SampleAt(start, rate);
    const int length = SampleAt(0.30, rate);
    for (int i = 0; i < length && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double burst = rng.Bipolar() * Strike(t, 0.0008, 0.010);
        const double knock = knockTone.Low(burst);
        const double boom = Sine(pitch * 105.0 * t) * Strike(t, 0.002, 0.045);
        const double ring = board.Next(burst) * 6.0;
        const double scuff = scuffTone.High(rng.Bipolar()) * 0.06 * Strike(t - 0.05, 0.02, 0.05);
        out[first + i] += gain * (1.6 * knock + 0.8 * boom + ring + scuff);
    }
}

Signal MakeSteps(int rate, int count) {
    Signal out(count, 0.0);
    Rng rng(0x57E95ull);
    const double stepTimes[] = {0.08, 0.52, 0.97, 1.42};
    for (int i = 0; i < 4; ++i) {
        const double pitch = (i % 2 == 0) ? 1.0 : 0.92;  // left and right foot differ a little
        const double gain = rng.Range(0.8, 1.0);
        AddFootfall(out, rate, stepTimes[i], gain, pitch, rng);                       // heel
        AddFootfall(out, rate, stepTimes[i] + 0.075, gain * 0.45, pitch * 1.1, rng);  // toe
    }
    return out;
}

// A brass-like voice: harmonics that grow brighter with loudness, a small scoop into the pitch,
// vibrato on long notes.
void AddBrass(Signal& out, int rate, double start, double hold, double release, double freq, double gain) {
    const int first = SampleAt(start, rate);
    const int length = SampleAt(hold + 8.0 * release, rate);
    double phase = 0.0;
    for (int i = 0; i < length && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = (1.0 - Exp(-t / 0.015)) * (0.75 + 0.25 * Exp(-t / 0.12));
        if (t > hold) {
            env *= Exp(-(t - hold) / release);
        }
        const double vibrato = 0.004 * Ramp(t - 0.35, 0.3) * Sine(5.5 * t);
        const double scoop = -0.025 * Exp(-t / 0.03);
        phase += freq * (1.0 + scoop + vibrato) / rate;
        const double brightness = 0.3 + 0.55 * env;
        double sum = 0.0;
        double amp = 1.0;
        for (int k = 1; k * freq < 4800.0; ++k) {
            sum += amp * Sine(k * phase);
            amp *= brightness;
        }
        out[first + i] += gain * env * sum;
    }
}

Signal MakeTada(int rate, int count) {
    Signal out(count, 0.0);
    // "ta": short G major chord.
    const double ta[] = {196.00, 392.00, 493.88, 587.33};
    for (double f : ta) {
        AddBrass(out, rate, 0.03, 0.11, 0.03, f, 0.25);
    }
    // "da": long C major chord, a fourth higher.
    const double da[] = {261.63, 523.25, 659.26, 783.99};
    for (double f : da) {
        AddBrass(out, rate, 0.24, 1.10, 0.38, f, 0.25);
    }
    return out;
}

// Crackle: noise chopped by a train of random, quickly fading spikes, like cells snapping.
void AddCrunch(Signal& out, int rate, double start, double length, double gain, double density, Rng& rng) {
    OnePole lowCut(900.0, rate);
    OnePole highCut(7000.0, rate);
    OnePole bodyTone(500.0, rate);
    const double spikeFade = Exp(-1.0 / (0.0015 * rate));
    double spikes = 0.0;
    const int first = SampleAt(start, rate);
    const int samples = SampleAt(length, rate);
    for (int i = 0; i < samples && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = Strike(t, 0.003, length * 0.3);
        spikes *= spikeFade;
        if (rng.Uniform() < density * env) {
            spikes += env * rng.Range(0.4, 1.0);
        }
        const double crackle = highCut.Low(lowCut.High(rng.Bipolar() * spikes));
        const double snap = bodyTone.Low(rng.Bipolar()) * 2.5 * Strike(t, 0.001, 0.02);  // teeth breaking the skin
        const double juice = rng.Bipolar() * 0.08 * env;
        out[first + i] += gain * (crackle + snap + juice);
    }
}

Signal MakeAppleChomp(int rate, int count) {
    Signal out(count, 0.0);
    Rng rng(0xA991Eull);
    AddCrunch(out, rate, 0.04, 0.40, 1.0, 0.030, rng);   // the bite
    AddCrunch(out, rate, 0.58, 0.22, 0.55, 0.020, rng);  // first chew
    AddCrunch(out, rate, 0.83, 0.20, 0.40, 0.015, rng);  // second chew
    return out;
}

Signal MakeRaspberry(int rate, int count) {
    Signal out(count, 0.0);
    Rng rng(0x4A59Bull);
    Wobble pitchDrift(0x51ull, 7.0, rate);
    Wobble flutter(0x52ull, 23.0, rate);
    OnePole dcCut(120.0, rate);
    OnePole soften(2600.0, rate);
    Resonator mouth(650.0, 0.004, rate);
    const double length = static_cast<double>(count) / rate;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Lips flap fast at first, then sag; the jitter keeps it wet and uneven.
        const double f0 = 88.0 + 30.0 * Exp(-t / 0.25) + 10.0 * pitchDrift.Next() + 6.0 * rng.Bipolar();
        phase += f0 / rate;
        const double p = phase - std::floor(phase);
        // The lips part slowly and slap shut: the sudden closing makes the buzz.
        double flap = 0.0;
        if (p < 0.25) {
            flap = p / 0.25;
            flap *= flap;
        } else if (p < 0.3) {
            flap = (0.3 - p) / 0.05;
        }
        const double buzz = flap * (1.0 + 0.9 * rng.Bipolar());
        const double shaped = soften.Low(dcCut.High(buzz)) + 3.0 * mouth.Next(buzz);
        const double sputter = 1.0 + 0.35 * flutter.Next();
        const double env = Ramp(t, 0.04) * (1.0 - Ramp(t - (length - 0.30), 0.26));
        out[i] = shaped * sputter * env;
    }
    return out;
}

// One heart sound: a low, soft thud whose pitch drops as it fades.
void AddThud(Signal& out, int rate, double start, double freq, double tau, double gain, Rng& rng) {
    OnePole muffle1(180.0, rate);
    OnePole muffle2(180.0, rate);
    const int first = SampleAt(start, rate);
    const int length = SampleAt(8.0 * tau + 0.02, rate);
    double phase = 0.0;
    for (int i = 0; i < length && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = Strike(t, 0.012, tau);
        phase += freq * (1.0 + 0.6 * Exp(-t / 0.03)) / rate;
        // The second harmonic keeps the beat audible on small speakers.
        const double tone = Sine(phase) + 0.35 * Sine(2.0 * phase);
        const double thump = muffle2.Low(muffle1.Low(rng.Bipolar())) * 6.0;
        out[first + i] += gain * env * (tone + thump);
    }
}

Signal MakeHeart(int rate, int count) {
    Signal out(count, 0.0);
    Rng rng(0x4EA27ull);
    const double beatTimes[] = {0.08, 1.00, 1.92, 2.84};
    for (double beat : beatTimes) {
        AddThud(out, rate, beat, 52.0, 0.060, 1.0, rng);         // lub
        AddThud(out, rate, beat + 0.30, 68.0, 0.040, 0.7, rng);  // dub
    }
    return out;
}

Signal MakeCrack(int rate, int count) {
    Signal out(count, 0.0);
    Rng rng(0xC4AC4ull);
    Wobble rolling(0x61ull, 2.5, rate);
    OnePole rumbleTone1(140.0, rate);
    OnePole rumbleTone2(260.0, rate);
    OnePole rumbleDc(25.0, rate);
    OnePole echoTone1(700.0, rate);
    OnePole echoTone2(700.0, rate);
    OnePole crackEdge(300.0, rate);
    const double start = 0.04;
    // Each echo comes back later, duller and weaker.
    const double echoTimes[] = {0.42, 1.05, 1.90};
    const double echoGains[] = {0.45, 0.28, 0.15};
    const double spikeFade = Exp(-1.0 / (0.002 * rate));
    double spikes = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate - start;
        // The crack: a split-second broadband blast with a few splinters after it.
        spikes *= spikeFade;
        if (t >= 0.0 && rng.Uniform() < 0.02 * Decay(t, 0.06)) {
            spikes += rng.Range(0.3, 1.0);
        }
        const double blast = rng.Bipolar() * (Strike(t, 0.0005, 0.012) + 0.7 * spikes);
        const double crack = crackEdge.High(blast);
        // The rumble: deep noise that swells, rolls and dies away over seconds.
        const double deep = rumbleDc.High(rumbleTone2.Low(rumbleTone1.Low(rng.Bipolar())));
        const double roll = 0.65 + 0.35 * rolling.Next();
        const double rumble = 9.0 * deep * roll * (1.0 - Exp(-(t > 0 ? t : 0.0) / 0.15)) * Decay(t, 1.5);
        double echo = 0.0;
        for (int e = 0; e < 3; ++e) {
            echo += echoGains[e] * Strike(t - echoTimes[e], 0.004, 0.08);
        }
        const double echoes = echoTone2.Low(echoTone1.Low(rng.Bipolar() * echo)) * 4.0;
        out[i] = crack + rumble + echoes;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Level, fades, quantisation and the WAVE container.

// Short fades keep the ends at silence without a click; peak level leaves headroom within 8..247.
std::vector<uint8_t> ToUnsigned8(Signal signal, int rate, double level) {
    const double fadeIn = 0.004 * rate;
    const double fadeOut = 0.025 * rate;
    const int count = static_cast<int>(signal.size());
    for (int i = 0; i < count; ++i) {
        signal[i] *= Ramp(i, fadeIn) * Ramp(count - 1 - i, fadeOut);
    }
    double peak = 1e-9;
    for (double v : signal) {
        peak = std::fmax(peak, std::fabs(v));
    }
    std::vector<uint8_t> samples(count);
    for (int i = 0; i < count; ++i) {
        double v = 128.0 + std::floor(signal[i] / peak * level * 119.0 + 0.5);
        v = std::fmin(247.0, std::fmax(8.0, v));
        samples[i] = static_cast<uint8_t>(v);
    }
    return samples;
}

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// RIFF WAVE with exactly fmt, fact and data: 56 bytes of headers, no pad byte.
std::vector<uint8_t> BuildWave(const std::vector<uint8_t>& samples, uint32_t rate) {
    constexpr uint32_t kHeaderBytes = 56;
    const auto count = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> file;
    file.reserve(kHeaderBytes + count);
    PutTag(file, "RIFF");
    PutU32(file, kHeaderBytes + count - 8);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutU32(file, 16);
    PutU16(file, 1);  // PCM
    PutU16(file, 1);  // mono
    PutU32(file, rate);
    PutU32(file, rate);  // byte rate: one byte per sample
    PutU16(file, 1);     // block align
    PutU16(file, 8);     // bits per sample
    PutTag(file, "fact");
    PutU32(file, 4);
    PutU32(file, count);
    PutTag(file, "data");
    PutU32(file, count);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

struct ClipRecipe {
    const char* fileName;
    int sampleRate;
    int sampleCount;
    double level;
    Signal (*make)(int rate, int count);
};

// clang-format off
constexpr ClipRecipe kClips[] = {
    {"Steps.wav",    11025, 21840, 0.80, MakeSteps},
    {"tada.wav",     11025, 33072, 0.85, MakeTada},
    {"Applchmp.wav", 22050, 24500, 0.90, MakeAppleChomp},
    {"Raspb.wav",    11025, 15522, 0.85, MakeRaspberry},
    {"Heart.wav",    11025, 43250, 0.60, MakeHeart},
    {"Crack.wav",    11025, 77824, 0.95, MakeCrack},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_clips OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    for (const ClipRecipe& clip : kClips) {
        const Signal signal = clip.make(clip.sampleRate, clip.sampleCount);
        const std::vector<uint8_t> wave =
            BuildWave(ToUnsigned8(signal, clip.sampleRate, clip.level), static_cast<uint32_t>(clip.sampleRate));
        const std::filesystem::path path = outDir / clip.fileName;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
        if (!file) {
            std::fprintf(stderr, "make_clips: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
