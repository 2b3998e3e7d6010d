/*
 * Turns the text lines of a sound definition into 16-bit samples. Preparing parses the text into
 * voices of timed notes, works out the length and stores a closure over the result; the samples
 * themselves are made when first asked for, and can be dropped and made again. Parsing runs
 * commands in order against a current voice, so timbre, tempo and transpose must stand before the
 * notes they shape. Synthesis renders each voice into its own float buffer, filters and echoes it,
 * adds it to the mix after the lead, then fits the mix to the length and quantises it.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace rt {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double MAX_TOTAL_MS = 60000;  ///< longest sound a definition may make
constexpr size_t MAX_NOTES = 20000;     ///< after repeats are unrolled
constexpr size_t MAX_LINES = 100000;    ///< after repeats are unrolled
constexpr double MIN_ATTACK_MS = 1;     ///< a zero attack would click
constexpr double MIN_RELEASE_MS = 3;    ///< a zero release would click
constexpr int64_t VIBRATO_STEP = 16;    ///< samples between updates of the vibrato factor

// A source line split at whitespace. The line number travels with the copies that repeats make, so
// an error in an unrolled line still points to where it was written.
struct Line {
    std::vector<std::string> tok;
    int line = 0;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Timbre of a note, taken from its voice's settings when the note is written.
struct Patch {
    Wave wave = Wave::Sine;
    double duty = 0.5;  ///< share of a square's period spent high
    double attackMs = 5, decayMs = 60, sustain = 0.7, releaseMs = 80;
    double vol = 0.5;
    double vibratoHz = 0, vibratoCents = 0;
};

// Times count from the start of the voice; the lead is added when the voices are mixed.
struct Note {
    double startMs, gateMs;  ///< gate: how long the note is held before its release
    double f0, f1;           ///< Hz at the start and at the end of the gate
    double vol;
    Patch patch;
};

// Patch, tempo and transpose act from the point where they are set, because a note takes them in
// as it is added. The lowpass and echo fields are read once at synthesis, so their last setting
// applies to the whole voice, earlier notes included.
struct Voice {
    Patch patch;
    double tempo = 120;
    int transpose = 0;  ///< semitones added to note names
    double lowpassHz = 0;
    double echoMs = 0, echoFeedback = 0;
    double cursorMs = 0;
    std::vector<Note> notes;
};

// The lead is silence before the body and is not part of lengthMs: a lead of 100 ms and a length
// of 500 ms make 600 ms.
struct Def {
    int rate = 22050;
    double tempo = 120;
    double lengthMs = -1;  ///< -1: up to the end of the last tail
    double leadMs = 0;
    bool loop = false;
    double gain = 1;
    std::vector<Voice> voices;
};

class Parser {
  public:
    explicit Parser(const SoundDef& d) : def_(d) {}

    // Being noreturn, it lets a caller leave a variable unset on the failing branch, as the wave
    // command does.
    [[noreturn]] void fail(int line, const std::string& what) const {
        std::ostringstream s;
        s << def_.file << ":" << line << ": sound " << def_.name << ": " << what;
        throw AssetError(s.str());
    }

    std::vector<Line> lines() const {
        std::vector<Line> raw;
        for (size_t i = 0; i < def_.lines.size(); ++i) {
            std::string text = def_.lines[i];
            // A comment starts with a '#' that begins a word (C#5 is a note).
            for (size_t k = 0; k < text.size(); ++k)
                if (text[k] == '#' &&
                    (k == 0 || std::isspace(static_cast<unsigned char>(text[k - 1])))) {
                    text.erase(k);
                    break;
                }
            std::istringstream in(text);
            Line l;
            // Counted by position in the body, so blank and comment lines dropped below still
            // count: with def_.line at 10, the first body line is 11.
            l.line = def_.line + 1 + static_cast<int>(i);
            for (std::string t; in >> t;) l.tok.push_back(t);
            if (!l.tok.empty()) raw.push_back(std::move(l));
        }
        std::vector<Line> out;
        size_t pos = 0;
        expand(raw, pos, out, 0, 0);
        return out;
    }

    double number(const Line& l, size_t i, const char* what) const {
        if (i >= l.tok.size()) fail(l.line, std::string("missing ") + what);
        return parseNumber(l, l.tok[i], what);
    }

    double parseNumber(const Line& l, const std::string& t, const char* what) const {
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // strtod stops at the first character it can't use, so "12x" fails the end test. Empty
        // text would pass that test and needs its own; "inf" and "nan" parse but are not finite.
        if (t.empty() || *end != '\0' || !std::isfinite(v))
            fail(l.line, std::string("bad ") + what + " '" + t + "'");
        return v;
    }

    /// A duration: "250ms", "1.5s", or beats at the tempo ("2", "1/4").
    double duration(const Line& l, const std::string& t, double tempo) const {
        double ms;
        // Tested before the plain "s" suffix, which "250ms" ends in as well.
        if (t.size() > 2 && t.compare(t.size() - 2, 2, "ms") == 0) {
            ms = parseNumber(l, t.substr(0, t.size() - 2), "duration");
        } else if (t.size() > 1 && t.back() == 's') {
            ms = parseNumber(l, t.substr(0, t.size() - 1), "duration") * 1000;
        } else {
            auto slash = t.find('/');
            double beats;
            if (slash != std::string::npos) {
                double a = parseNumber(l, t.substr(0, slash), "duration");
                double b = parseNumber(l, t.substr(slash + 1), "duration");
                if (b <= 0) fail(l.line, "bad duration '" + t + "'");
                beats = a / b;
            } else {
                beats = parseNumber(l, t, "duration");
            }
            // One beat lasts 60000 / tempo ms: at tempo 120, "1/4" is 0.25 beats of 500 ms, or 125
            // ms.
            ms = beats * 60000.0 / tempo;
        }
        if (ms < 0 || ms > MAX_TOTAL_MS) fail(l.line, "duration out of range '" + t + "'");
        return ms;
    }

    /// A pitch: Hz ("440") or a note name ("A4", "C#5", "Bb3"), names moved by transpose.
    double pitch(const Line& l, const std::string& t, int transpose) const {
        if (!t.empty() && std::isalpha(static_cast<unsigned char>(t[0]))) {
            static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
            if (c < 'A' || c > 'G') fail(l.line, "bad note '" + t + "'");
            int semi = semis[c - 'A'];
            size_t i = 1;
            if (i < t.size() && t[i] == '#') {
                ++semi;
                ++i;
            } else if (i < t.size() && t[i] == 'b') {
                --semi;
                ++i;
            }
            // Two characters leave room for a negative octave: "C-1" gives midi 0.
            std::string oct = t.substr(i);
            if (oct.empty() || oct.size() > 2) fail(l.line, "bad note '" + t + "'");
            for (char d : oct)
                if (!std::isdigit(static_cast<unsigned char>(d)) && d != '-')
                    fail(l.line, "bad note '" + t + "'");
            int octave = std::atoi(oct.c_str());
            int midi = (octave + 1) * 12 + semi + transpose;  // C4 = 60, A4 = 69
            // A semitone is a factor of 2^(1/12). "Bb3" has semi 10 and octave 3, so midi 58,
            // which is 11 below A4 and gives about 233 Hz.
            return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        }
        double hz = parseNumber(l, t, "pitch");
        // Zero must not pass: renderNote divides by the start pitch and raises the quotient to a
        // fractional power.
        if (hz <= 0 || hz > 100000) fail(l.line, "pitch out of range '" + t + "'");
        return hz;
    }

    /// "P" or "P>Q" (a slide from P to Q).
    std::pair<double, double> pitchPair(const Line& l, const std::string& t, int tr) const {
        auto gt = t.find('>');
        if (gt == std::string::npos) {
            double f = pitch(l, t, tr);
            return {f, f};
        }
        return {pitch(l, t.substr(0, gt), tr), pitch(l, t.substr(gt + 1), tr)};
    }

    Def parse() {
        Def d;
        auto all = lines();
        // Points into d.voices, which may move its elements when it grows, so it is set again
        // right after each emplace_back. Null means no voice has been opened yet.
        Voice* v = nullptr;
        size_t noteCount = 0;
        // Opens a voice on demand, so a definition with a single voice needs no "voice" line. Once
        // one is open, this returns the current voice.
        auto voice = [&]() -> Voice& {
            if (!v) {
                d.voices.emplace_back();
                v = &d.voices.back();
                v->tempo = d.tempo;
            }
            return *v;
        };
        auto addNote = [&](const Line& l, double start, double gate, std::pair<double, double> f,
                           double vol) {
            // Counted over the whole definition, not per voice.
            if (++noteCount > MAX_NOTES) fail(l.line, "too many notes");
            Voice& cur = voice();
            // The patch is copied, so a later "env" or "vol" leaves this note as it is.
            cur.notes.push_back({start, gate, f.first, f.second, vol, cur.patch});
        };
        for (const Line& l : all) {
            const std::string& cmd = l.tok[0];
            // Token 0 is the command itself, hence n + 1.
            auto want = [&](size_t n) {
                if (l.tok.size() != n + 1)
                    fail(l.line, cmd + " takes " + std::to_string(n) + " value(s)");
            };
            if (cmd == "rate") {
                want(1);
                double r = number(l, 1, "rate");
                if (r < 8000 || r > 48000) fail(l.line, "rate must be 8000 to 48000");
                d.rate = static_cast<int>(r);
            } else if (cmd == "tempo") {
                want(1);
                double t = number(l, 1, "tempo");
                if (t < 10 || t > 1000) fail(l.line, "tempo must be 10 to 1000");
                // Before the first voice, this sets the default that new voices start with;
                // afterwards it changes the current voice alone. "length" and "lead" are measured
                // with d.tempo, so a voice's own tempo doesn't affect them.
                if (v)
                    v->tempo = t;
                else
                    d.tempo = t;
            } else if (cmd == "length") {
                want(1);
                d.lengthMs = duration(l, l.tok[1], d.tempo);
                // Zero and below stand for "no length" in the later tests, so they can't be
                // accepted as a value.
                if (d.lengthMs <= 0) fail(l.line, "length must be positive");
            } else if (cmd == "lead") {
                want(1);
                d.leadMs = duration(l, l.tok[1], d.tempo);
            } else if (cmd == "loop") {
                want(0);
                d.loop = true;
            } else if (cmd == "gain") {
                want(1);
                d.gain = number(l, 1, "gain");
                if (d.gain < 0 || d.gain > 4) fail(l.line, "gain must be 0 to 4");
            } else if (cmd == "voice") {
                if (l.tok.size() > 2) fail(l.line, "voice takes at most a name");
                // The name serves the reader of the definition and is not stored. A new voice
                // starts with default settings and its cursor at 0, so it sounds alongside the
                // earlier ones.
                d.voices.emplace_back();
                v = &d.voices.back();
                v->tempo = d.tempo;
            } else if (cmd == "wave") {
                want(1);
                const std::string& w = l.tok[1];
                Wave wave;
                if (w == "sine")
                    wave = Wave::Sine;
                else if (w == "square")
                    wave = Wave::Square;
                else if (w == "triangle")
                    wave = Wave::Triangle;
                else if (w == "saw")
                    wave = Wave::Saw;
                else if (w == "noise")
                    wave = Wave::Noise;
                else
                    fail(l.line, "unknown wave '" + w + "'");
                voice().patch.wave = wave;
            } else if (cmd == "duty") {
                want(1);
                double du = number(l, 1, "duty");
                if (du <= 0 || du >= 1) fail(l.line, "duty must be between 0 and 1");
                voice().patch.duty = du;
            } else if (cmd == "env") {
                want(4);
                Patch& p = voice().patch;
                p.attackMs = number(l, 1, "attack");
                p.decayMs = number(l, 2, "decay");
                p.sustain = number(l, 3, "sustain");
                p.releaseMs = number(l, 4, "release");
                if (p.attackMs < 0 || p.decayMs < 0 || p.releaseMs < 0 || p.attackMs > 60000 ||
                    p.decayMs > 60000 || p.releaseMs > 60000)
                    fail(l.line, "envelope times must be 0 to 60000 ms");
                if (p.sustain < 0 || p.sustain > 1) fail(l.line, "sustain must be 0 to 1");
            } else if (cmd == "vol") {
                want(1);
                double vol = number(l, 1, "vol");
                if (vol < 0 || vol > 4) fail(l.line, "vol must be 0 to 4");
                voice().patch.vol = vol;
            } else if (cmd == "transpose") {
                want(1);
                double t = number(l, 1, "transpose");
                if (t < -48 || t > 48 || t != std::floor(t))
                    fail(l.line, "transpose must be a whole -48 to 48");
                voice().transpose = static_cast<int>(t);
            } else if (cmd == "vibrato") {
                want(2);
                Patch& p = voice().patch;
                p.vibratoHz = number(l, 1, "vibrato rate");
                p.vibratoCents = number(l, 2, "vibrato depth");
                if (p.vibratoHz < 0 || p.vibratoHz > 50 || p.vibratoCents < 0 ||
                    p.vibratoCents > 1200)
                    fail(l.line, "vibrato must be 0 to 50 Hz and 0 to 1200 cents");
            } else if (cmd == "lowpass") {
                want(1);
                double hz = number(l, 1, "lowpass");
                if (hz < 0) fail(l.line, "lowpass must not be negative");
                voice().lowpassHz = hz;
            } else if (cmd == "echo") {
                want(2);
                Voice& cur = voice();
                cur.echoMs = duration(l, l.tok[1], cur.tempo);
                cur.echoFeedback = number(l, 2, "echo feedback");
                // The feedback limit keeps the tail finite, since the tail count divides by
                // log(feedback): at 0.9 it is 44 delays, at 1 the divisor would be 0.
                if (cur.echoMs < 1 || cur.echoFeedback < 0 || cur.echoFeedback > 0.9)
                    fail(l.line, "echo needs a delay of 1 ms or more and feedback 0 to 0.9");
            } else if (cmd == "at") {
                want(1);
                Voice& cur = voice();
                // An absolute position from the voice's start. It may move backwards, so notes can
                // overlap and need not be stored in order of start.
                cur.cursorMs = duration(l, l.tok[1], cur.tempo);
            } else if (cmd == "rest") {
                want(1);
                Voice& cur = voice();
                cur.cursorMs += duration(l, l.tok[1], cur.tempo);
            } else if (cmd == "tone") {
                // tone PITCH[>PITCH] DUR [vol V]
                if (l.tok.size() != 3 && l.tok.size() != 5) fail(l.line, "tone PITCH DUR [vol V]");
                Voice& cur = voice();
                auto f = pitchPair(l, l.tok[1], cur.transpose);
                double dur = duration(l, l.tok[2], cur.tempo);
                double vol = 1;
                if (l.tok.size() == 5) {
                    if (l.tok[3] != "vol") fail(l.line, "tone PITCH DUR [vol V]");
                    vol = number(l, 4, "vol");
                }
                // The cursor moves on by the gate alone, so the release of this note rings under
                // the next one.
                addNote(l, cur.cursorMs, dur, f, vol);
                cur.cursorMs += dur;
            } else if (cmd == "notes" || cmd == "chord") {
                if (l.tok.size() < 3) fail(l.line, cmd + " DUR PITCH...");
                Voice& cur = voice();
                double step = duration(l, l.tok[1], cur.tempo);
                double longest = 0;
                // At tempo 120, "notes 1/4 C4 E4:2 -" has a step of 125 ms: C4 starts at 0, E4 at
                // 125 for 250 ms, and the rest leaves the cursor at 500. As a chord, C4 and E4
                // both start at 0 and the cursor moves by the longest, 250 ms.
                for (size_t i = 2; i < l.tok.size(); ++i) {
                    std::string t = l.tok[i];
                    double mult = 1;
                    auto colon = t.find(':');
                    if (colon != std::string::npos) {
                        mult = parseNumber(l, t.substr(colon + 1), "length factor");
                        if (mult <= 0 || mult > 64) fail(l.line, "bad length factor in " + t);
                        t.erase(colon);
                    }
                    double dur = step * mult;
                    // A "-" adds no note, but its duration still counts below.
                    if (t != "-") addNote(l, cur.cursorMs, dur, pitchPair(l, t, cur.transpose), 1);
                    if (cmd == "notes")
                        cur.cursorMs += dur;
                    else
                        longest = std::max(longest, dur);
                }
                if (cmd == "chord") cur.cursorMs += longest;
            } else {
                fail(l.line, "unknown command '" + cmd + "'");
            }
            // Durations are never negative, so checking the cursor after the line covers the notes
            // inside it. Gates therefore end within 60 s of the voice's start; releases and echoes
            // may ring on past that.
            if (v && v->cursorMs > MAX_TOTAL_MS) fail(l.line, "sound longer than 60 s");
        }
        if (d.voices.empty()) fail(def_.line, "no notes");
        // The length is the loop's period: synthesize folds the tails back over it.
        if (d.loop && d.lengthMs <= 0) fail(def_.line, "loop needs a length");
        // An unset length is -1 and must not be subtracted from the lead.
        if (d.leadMs + std::max(0.0, d.lengthMs) > MAX_TOTAL_MS)
            fail(def_.line, "sound longer than 60 s");
        return d;
    }

  private:
    // Held by reference, so the definition must outlive the parser. The Def that parse returns
    // keeps nothing of it.
    const SoundDef& def_;

    /// Unrolls "repeat N {" ... "}" blocks (nesting allowed).
    void expand(const std::vector<Line>& raw, size_t& pos, std::vector<Line>& out, int depth,
                int openLine) const {
        // The position is shared by the nested calls: an inner call consumes its block and returns
        // just past the closing brace, where the outer call goes on.
        while (pos < raw.size()) {
            const Line& l = raw[pos];
            if (l.tok[0] == "}") {
                if (l.tok.size() != 1) fail(l.line, "'}' stands alone on its line");
                if (depth == 0) fail(l.line, "'}' without repeat");
                ++pos;
                return;
            }
            if (l.tok[0] == "repeat") {
                if (l.tok.size() != 3 || l.tok[2] != "{") fail(l.line, "repeat N {");
                double n = number(l, 1, "repeat count");
                if (n < 1 || n > 1000 || n != std::floor(n))
                    fail(l.line, "repeat count must be a whole 1 to 1000");
                ++pos;
                std::vector<Line> body;
                // The body is unrolled once and then copied, so nested counts multiply: 3 times
                // (A, then 2 times B) gives A B B three times over, 9 lines.
                expand(raw, pos, body, depth + 1, l.line);
                for (int k = 0; k < static_cast<int>(n); ++k) {
                    // Checked before each copy, so nested repeats are stopped before the list can
                    // grow far beyond the limit.
                    if (out.size() + body.size() > MAX_LINES) fail(l.line, "repeats too long");
                    out.insert(out.end(), body.begin(), body.end());
                }
                continue;
            }
            if (out.size() >= MAX_LINES) fail(l.line, "repeats too long");
            out.push_back(l);
            ++pos;
        }
        // The text ended inside a block; the line that opened it tells more than the last line
        // would.
        if (depth > 0) fail(openLine, "repeat without '}'");
    }
};

/// sin(2 pi phase) for phase in [0, 1), from a table with linear interpolation (the error,
/// below 1e-6, is far under what 16-bit output can show).
double sineAt(double phase) {
    constexpr int N = 4096;
    static const std::vector<float> table = [] {
        // One entry more than N, so that interpolation in the last interval has a right-hand
        // neighbour.
        std::vector<float> t(N + 1);
        for (int k = 0; k <= N; ++k) t[k] = static_cast<float>(std::sin(TWO_PI * k / N));
        return t;
    }();
    double x = phase * N;
    int k = static_cast<int>(x);
    // Keeps k + 1 inside the table even for a phase of 1.
    if (k >= N) k = N - 1;
    double frac = x - k;
    return table[k] + (table[k + 1] - table[k]) * frac;
}

/// Removes the step of a discontinuity from a naive waveform (polynomial band-limited step):
/// t is the phase in [0, 1), dt the phase advance per sample.
double polyBlep(double t, double dt) {
    if (dt <= 0 || dt >= 1) return 0;
    // Within one sample after the step the correction rises from -1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // Within one sample before the step it rises from 0 to 1.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Noise {
    // Must not start at 0: shifting and xoring 0 gives 0 again, and next() would return -1 for
    // good.
    uint32_t state;
    double next() {
        // xorshift32: the same noise on every run and platform.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2 - 1;
    }
};

/// Adds one note to buf (samples from the voice's start).
void renderNote(const Note& n, int rate, Noise& noise, std::vector<float>& buf) {
    const Patch& p = n.patch;
    const double msToS = rate / 1000.0;
    const int64_t start = static_cast<int64_t>(std::llround(n.startMs * msToS));
    // At least one sample, because the slide below divides by the gate; a note of zero duration
    // still sounds for its release.
    const int64_t gate = std::max<int64_t>(1, std::llround(n.gateMs * msToS));
    const double attack = std::max(MIN_ATTACK_MS, p.attackMs) * msToS;
    const double decay = p.decayMs * msToS;
    const int64_t release =
        std::max<int64_t>(1, std::llround(std::max(MIN_RELEASE_MS, p.releaseMs) * msToS));
    // Envelope level i samples into the gate: a line up to 1, a line down to the sustain level,
    // then flat. With attack 5, decay 60 and sustain 0.7, the level at 35 ms is 1 - 0.3 * 0.5 =
    // 0.85. The minimum attack keeps the first divisor above 0, and a zero decay never reaches the
    // second division.
    auto held = [&](double i) {
        if (i < attack) return i / attack;
        if (i < attack + decay) return 1 - (1 - p.sustain) * (i - attack) / decay;
        return p.sustain;
    };
    // The release falls from the level actually reached, not from the sustain level, so a short
    // note doesn't jump: a gate of half the attack releases from about 0.5.
    const double gateLevel = held(static_cast<double>(gate));
    const int64_t total = gate + release;
    if (static_cast<int64_t>(buf.size()) < start + total)
        buf.resize(static_cast<size_t>(start + total), 0.0f);

    // The pitch is multiplied by the same factor at each sample, so a slide covers equal musical
    // intervals in equal times: 440>880 passes 622 Hz halfway. Without a slide the ratio is 1.
    const double ratio = std::pow(n.f1 / n.f0, 1.0 / static_cast<double>(gate));
    const double level = p.vol * n.vol;
    const double vibStep = TWO_PI * p.vibratoHz / rate;
    // Depth in octaves: 100 cents swing the frequency by a factor of up to 2^(1/12), about 1.059,
    // either way.
    const double vibDepth = p.vibratoCents / 1200.0;
    // One noise value is drawn for each note whatever its wave, so adding a note also changes the
    // noise of later notes in the voice.
    double f = n.f0, phase = 0, held0 = noise.next(), vibFactor = 1;
    // Taken after the resize above, which may move the buffer.
    float* out = buf.data() + start;
    for (int64_t i = 0; i < total; ++i) {
        double e = i < gate ? held(static_cast<double>(i))
                            : gateLevel * (1 - static_cast<double>(i - gate) / release);
        double freq = f;
        // The wobble is slow (50 Hz at most), so its factor is worked out every few samples.
        if (vibDepth > 0 && (i % VIBRATO_STEP) == 0)
            vibFactor = std::exp2(vibDepth * std::sin(vibStep * double(i)));
        freq *= vibFactor;
        // Phase advance in periods per sample: 440 Hz at rate 22050 is about 0.02.
        double dt = freq / rate;
        double s;
        switch (p.wave) {
            case Wave::Sine:
                s = sineAt(phase);
                break;
            case Wave::Square:
                // A square has two steps, up at phase 0 and down at the duty point. The second
                // correction uses a phase shifted so that the fall lies at 0; with duty 0.25 and
                // phase 0.25, s is -1 + 0 + 1 = 0, the middle of the fall.
                s = (phase < p.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                    polyBlep(std::fmod(phase + 1 - p.duty, 1.0), dt);
                break;
            case Wave::Triangle:
                // Runs from 1 down to -1 at half the period and back, with no jump to correct.
                s = 4 * std::fabs(phase - 0.5) - 1;
                break;
            case Wave::Saw:
                // The plain saw drops from 1 to -1 at the wrap; the correction is close to 1 just
                // before it and -1 just after, so both sides meet near 0.
                s = 2 * phase - 1 - polyBlep(phase, dt);
                break;
            case Wave::Noise:
            default:
                // The value is held for a whole period, so the pitch sets how coarse the noise is:
                // 440 Hz at rate 22050 changes it about every 50 samples.
                s = held0;
                break;
        }
        out[i] += static_cast<float>(s * e * level);
        phase += dt;
        if (phase >= 1) {
            // Subtracting 1 would not be enough when dt is above 1: 100000 Hz at rate 8000
            // advances 12.5 periods per sample.
            phase -= std::floor(phase);
            if (p.wave == Wave::Noise) held0 = noise.next();
        }
        // The pitch stops sliding when the gate ends, so the release stays at the end pitch.
        if (i < gate) f *= ratio;
    }
}

/// Samples in the synthesised sound: what synthesize() makes, worked out without it.
size_t frameCount(const Def& d) {
    // Follows the rounding and minimums of renderNote and synthesize step by step, so a change to
    // lengths there must be made here too. The silence that synthesize trims from the end is still
    // counted.
    const double msToS = d.rate / 1000.0;
    const size_t lead = static_cast<size_t>(std::llround(d.leadMs * msToS));
    // A set length cuts or pads the mix, so the notes don't matter here.
    if (d.lengthMs > 0) return lead + std::max<size_t>(1, std::llround(d.lengthMs * msToS));
    size_t mix = 0;
    for (const Voice& v : d.voices) {
        size_t buf = 0;
        for (const Note& n : v.notes) {
            const int64_t start = static_cast<int64_t>(std::llround(n.startMs * msToS));
            const int64_t gate = std::max<int64_t>(1, std::llround(n.gateMs * msToS));
            const int64_t release = std::max<int64_t>(
                1, std::llround(std::max(MIN_RELEASE_MS, n.patch.releaseMs) * msToS));
            buf = std::max(buf, static_cast<size_t>(start + gate + release));
        }
        if (buf == 0) continue;
        if (v.echoMs > 0 && v.echoFeedback > 0) {
            size_t delay = std::max<size_t>(1, std::llround(v.echoMs * msToS));
            // The number of delays until the echo falls to 1 %: feedback 0.5 gives 6.64, rounded
            // up to 7, where 0.5^7 is about 0.008.
            int tails = static_cast<int>(std::ceil(std::log(0.01) / std::log(v.echoFeedback)));
            buf += delay * static_cast<size_t>(std::max(1, tails));
        }
        mix = std::max(mix, lead + buf);
    }
    return mix == 0 ? lead + 1 : mix;
}

std::vector<int16_t> synthesize(const Def& d) {
    const double msToS = d.rate / 1000.0;
    const size_t lead = static_cast<size_t>(std::llround(d.leadMs * msToS));

    std::vector<float> mix;
    for (size_t vi = 0; vi < d.voices.size(); ++vi) {
        const Voice& v = d.voices[vi];
        std::vector<float> buf;
        // The seed depends on the voice's index alone, so two noise voices differ, yet making the
        // samples again after a release gives the same sound.
        Noise noise{0x9E3779B9u ^ static_cast<uint32_t>(vi * 2654435761u + 1)};
        for (const Note& n : v.notes) renderNote(n, d.rate, noise, buf);
        if (buf.empty()) continue;
        if (v.lowpassHz > 0) {
            // Share of the distance to the input that a one-pole filter covers per sample: 1000 Hz
            // at rate 22050 gives about 0.25. Filtering comes before the echo, so the repeats are
            // not dulled further each time.
            double a = 1 - std::exp(-TWO_PI * v.lowpassHz / d.rate);
            double y = 0;
            for (float& s : buf) {
                y += a * (s - y);
                s = static_cast<float>(y);
            }
        }
        if (v.echoMs > 0 && v.echoFeedback > 0) {
            size_t delay = std::max<size_t>(1, std::llround(v.echoMs * msToS));
            // Room for the echoes to die away (to 1 % of the sound).
            int tails = static_cast<int>(std::ceil(std::log(0.01) / std::log(v.echoFeedback)));
            buf.resize(buf.size() + delay * static_cast<size_t>(std::max(1, tails)), 0.0f);
            // Works in place and upwards, so buf[i - delay] already contains its own echoes and
            // each repeat feeds the next: feedback 0.5 gives 1, 0.5, 0.25 and so on.
            for (size_t i = delay; i < buf.size(); ++i)
                buf[i] += static_cast<float>(v.echoFeedback * buf[i - delay]);
        }
        if (mix.size() < lead + buf.size()) mix.resize(lead + buf.size(), 0.0f);
        for (size_t i = 0; i < buf.size(); ++i) mix[lead + i] += buf[i];
    }

    if (d.lengthMs > 0) {
        size_t body = std::max<size_t>(1, std::llround(d.lengthMs * msToS));
        size_t total = lead + body;
        if (mix.size() < total) mix.resize(total, 0.0f);
        // The modulo lets a tail longer than the body wrap more than once: with lead 100 and body
        // 1000, sample 2150 is added to 100 + 1050 % 1000 = 150.
        if (d.loop) {
            // What sounds past the end is heard again right after the lead, where every
            // repeat starts: the tails of the last notes ring into the first ones.
            for (size_t i = total; i < mix.size(); ++i) mix[lead + (i - total) % body] += mix[i];
        } else if (mix.size() > total) {
            // Cutting a sound that still rings would click, so the last 10 ms (220 samples at rate
            // 22050) fall to 0 at the final sample. The limit to the body keeps the fade out of
            // the lead.
            size_t fade = std::min<size_t>(body, static_cast<size_t>(10 * msToS));
            for (size_t k = 0; k < fade; ++k) mix[total - 1 - k] *= static_cast<float>(k) / fade;
        }
        mix.resize(total);
    } else if (mix.empty()) {
        mix.resize(lead + 1, 0.0f);
    }
    std::vector<int16_t> out(mix.size());
    // The voices are summed as floats, so the mix may pass 1 until here; the gain is applied
    // before quantise clips it.
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = Pcm::quantise(mix[i] * static_cast<float>(d.gain));
    // The silence a sound ends in (a fanfare held to its length) is not kept: past the
    // samples, a sound is silent until its length.
    size_t heard = out.size();
    while (heard > 1 && out[heard - 1] == 0) --heard;
    // At least one sample stays, even in a silent sound. Resizing alone would keep the memory,
    // hence the shrink that follows.
    out.resize(heard);
    out.shrink_to_fit();
    return out;
}

}  // namespace

int16_t Pcm::quantise(float level) {
    // Clamped before the conversion, so a level beyond 1 clips at full scale instead of
    // overflowing the 16-bit type.
    return static_cast<int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * kFullScale));
}

const std::vector<int16_t>& Pcm::samples() const {
    // Once the samples are made, callers take no lock. The reference returned is to storage that
    // release() empties, so it must not be used across a release.
    if (ready()) return samples_;
    std::lock_guard<std::mutex> g(making_);
    // Asked again under the lock, since another thread may have made the samples while this one
    // waited.
    if (!ready_.load(std::memory_order_relaxed)) {
        if (make_) samples_ = make_();
        // Set after the samples are in place, so a thread that sees the flag also sees them. If
        // make_ throws, the flag stays false and a later call tries again.
        ready_.store(true, std::memory_order_release);
    }
    return samples_;
}

bool Pcm::release() const {
    // Without a maker the samples could not be rebuilt, so they are kept.
    if (!make_) return false;
    // Doesn't wait: if another thread holds the lock, perhaps in a long synthesis, the release is
    // given up and returns false.
    std::unique_lock<std::mutex> g(making_, std::try_to_lock);
    if (!g.owns_lock() || !ready_.load(std::memory_order_relaxed)) return false;
    // Cleared before the samples go, so a new caller of samples() heads for the lock and makes
    // them again.
    ready_.store(false, std::memory_order_release);
    // Swapping with an empty vector frees the memory, which clear() would not.
    std::vector<int16_t>().swap(samples_);
    return true;
}

// Wraps samples that exist already. No maker is set, so release() refuses them and they stay for
// the life of the object.
std::shared_ptr<Pcm> Pcm::of(int rate, const std::vector<float>& samples) {
    auto p = std::make_shared<Pcm>();
    p->rate = rate;
    p->frames = samples.size();
    p->samples_.reserve(samples.size());
    for (float v : samples) p->samples_.push_back(quantise(v));
    p->ready_.store(true, std::memory_order_release);
    return p;
}

std::shared_ptr<Pcm> Synth::prepare(const SoundDef& sd) {
    Parser parser(sd);
    // The whole text is checked here, so a malformed definition throws AssetError now and not when
    // the samples are first needed.
    auto d = std::make_shared<const Def>(parser.parse());
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = d->rate;
    pcm->frames = frameCount(*d);
    // The closure shares ownership of the parsed Def, which therefore outlives this call and the
    // SoundDef; being const, it can serve again after each release.
    pcm->make_ = [d] { return synthesize(*d); };
    return pcm;
}

std::shared_ptr<Pcm> Synth::render(const SoundDef& sd) {
    auto pcm = prepare(sd);
    // Makes the samples at once, on the calling thread, in place of waiting for first use.
    pcm->samples();
    return pcm;
}

}  // namespace rt
