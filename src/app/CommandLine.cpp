/*
 * Turns the command line's words into an AppOptions and a verdict on whether to go on. Two tables
 * drive it: one maps a plain flag to the bool it sets, the other maps an option with a value to a
 * setter and the words that describe a good value. A single loop walks the words from left to
 * right, looks each up and stops at the first problem. Setters write straight into the caller's
 * options, so a refused line can leave some fields already changed; read `run` in the outcome
 * before using them.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/WindowRenderer.h"

namespace zolvani {

const char* VersionText();

namespace {

// Over a billion frames (six months at 60 a second) is a typing slip, not a run.
constexpr long MAX_FRAMES = 1000000000L;

// Exit code 2 goes with this wording: `--fullscreen=1` gives "zolvani: --fullscreen takes no value
// (see --help)".
ParseOutcome Bad(const std::string& message) {
  return {false, 2, "zolvani: " + message + " (see --help)"};
}

// `out` is written only on success, so a refused value leaves the default in place.
template <class T>
bool ParseInteger(const std::string& text, T& out, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it can't use, so "12x" would pass as 12
  // without the end test. Empty text and numbers too big for T come back as an error in `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// stof reports text with no number, or one too large, by throwing; the catch turns that into an
// ordinary refusal.
bool ParseFraction(const std::string& text, float& out) {
  try {
    size_t used = 0;
    float v = std::stof(text, &used);
    // NaN compares false with both bounds, so the range test alone would let "nan" through. "0.5x"
    // fails because 3 of its 4 characters were used.
    if (used != text.size() || !std::isfinite(v) || v < 0 || v > 1) return false;
    out = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  // "720x1280" splits at index 3 into 720 and 1280; a second x stays in the height's text and
  // fails there. The width is stored before the height is read, so "720x0" returns false with `w`
  // already 720.
  return ParseInteger(text.substr(0, x), w, 1, 16384) && ParseInteger(text.substr(x + 1), h, 1, 16384);
}

}  // namespace

// The ranges here are typed by hand and appear again in the setters and their error words below;
// change them together.
std::string UsageText() {
  return "Usage: zolvani [options]\n"
         "A rhythm game that teaches chemistry vocabulary.\n"
         "\n"
         "  --data-dir DIR      keep progress and settings in DIR (default: the per-user data folder)\n"
         "  --assets DIR        read the game's content from DIR\n"
         "  --lang en|ja        play in English or Japanese from now on (as Settings -> language does)\n"
         "  --fullscreen        start full screen (F11 switches while playing)\n"
         "  --window WxH        open a window of W x H pixels, at least 360 x 640 (headless: draw\n"
         "                      frames of that size)\n"
         "  --headless          no window and no sound; a fixed time step of 1/60 s\n"
         "  --renderer KIND     how the window is drawn: gpu, software (on the CPU, into the window),\n"
         "                      or auto (default: gpu, unless OpenGL itself runs on the CPU;\n"
         "                      gpu there costs some 25 ms of CPU a frame, ten times software)\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write the last frame to FILE as PNG\n"
         "  --seed N            seed the random numbers (the same questions each run)\n"
         "  --scene NAME        start in scene NAME instead of Title\n"
         "  --autoplay          play stages by itself (with --music N, --quiz-type T, --accuracy P)\n"
         "  --from-title        with --autoplay: start on the title and go the player's way, through\n"
         "                      loading and music select into the stage and back to music select\n"
         "  --music N           the stage's piece, 0 to 13 (--autoplay or --scene ModeBScene)\n"
         "  --quiz-type T       the stage's question type, 1 to 4 (likewise)\n"
         "  --accuracy P        with --autoplay: fraction of beats answered right, 0 to 1 (default 1)\n"
         "  --check-bank FILE   check a question bank file (exit 0 usable, 1 not usable, 2 unreadable)\n"
         "  --bank FILE         play with a class's own question bank (default: questions.txt in the\n"
         "                      data folder, if there is one, else the shipped bank)\n"
         "  --report FILE       write the record (31 days, totals, words to practise) to FILE as a\n"
         "                      spreadsheet file (CSV) without opening a window, and exit\n"
         "  --help              show this text\n"
         "  --version           show the version\n";
}

// The setters hold references to `o` and live no longer than this call. In `test && (field = v,
// true)` the field is assigned only once the test has passed.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, AppOptions& o) {
  using Setter = std::function<bool(const std::string&)>;
  // Options with a value, and what a good value is (said when a value is bad).
  const std::map<std::string, std::pair<std::string, Setter>> valued = {
      {"--data-dir", {"a folder", [&](const std::string& v) { return !v.empty() && (o.dataDir = v, true); }}},
      {"--assets", {"a folder", [&](const std::string& v) { return !v.empty() && (o.assetsDir = v, true); }}},
      {"--window",
       {"WIDTHxHEIGHT, like 720x1280",
        [&](const std::string& v) { return ParseSize(v, o.windowWidth, o.windowHeight); }}},
      {"--renderer",
       {"auto, gpu or software",
        [&](const std::string& v) {
          // The parsed path is dropped: the call serves to check the name, and the option keeps
          // the text.
          platform::DrawPath path;
          return platform::ParseDrawPath(v, path) && (o.renderer = v, true);
        }}},
      {"--frames",
       {"a whole number from 1 to " + std::to_string(MAX_FRAMES),
        [&](const std::string& v) { return ParseInteger<long>(v, o.frames, 1, MAX_FRAMES); }}},
      {"--screenshot",
       {"a file name", [&](const std::string& v) { return !v.empty() && (o.screenshot = v, true); }}},
      {"--seed",
       {"a whole number from 0",
        [&](const std::string& v) {
          // The single `=` is meant: `hasSeed` records that a seed was given, which tells `--seed
          // 0` from no seed.
          return (o.hasSeed = ParseInteger<uint64_t>(v, o.seed, 0, UINT64_MAX));
        }}},
      {"--scene",
       {"a scene name",
        [&](const std::string& v) {
          if (v.empty()) return false;
          // The cast matters because isalnum is undefined for negative values, which bytes of
          // non-ASCII text can be where char is signed.
          for (char c : v)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
          o.scene = v;
          return true;
        }}},
      {"--music",
       {"a music number from 0 to 13",
        [&](const std::string& v) { return ParseInteger(v, o.music, 0, 13); }}},
      {"--quiz-type",
       {"a question type from 1 to 4",
        [&](const std::string& v) { return ParseInteger(v, o.quizType, 1, 4); }}},
      {"--accuracy",
       {"a fraction from 0 to 1", [&](const std::string& v) { return ParseFraction(v, o.accuracy); }}},
      {"--check-bank",
       {"a file name", [&](const std::string& v) { return !v.empty() && (o.checkBank = v, true); }}},
      {"--bank", {"a file name", [&](const std::string& v) { return !v.empty() && (o.bank = v, true); }}},
      {"--lang",
       {"en or ja",
        [&](const std::string& v) { return (v == "en" || v == "ja") && (o.language = v, true); }}},
      {"--report", {"a file name", [&](const std::string& v) { return !v.empty() && (o.report = v, true); }}},
  };
  const std::map<std::string, bool*> flags = {{"--fullscreen", &o.fullscreen},
                                              {"--headless", &o.headless},
                                              {"--autoplay", &o.autoplay},
                                              {"--from-title", &o.fromTitle}};

  // A repeated option overwrites the earlier one: `--music 3 --music 5` leaves 5.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") return {false, 0, UsageText()};
    if (arg == "--version") return {false, 0, std::string("zolvani ") + VersionText() + "\n"};
    std::string value;
    bool inlineValue = false;
    // The split is at the first '=', so `--bank=a=b.txt` keeps "a=b.txt" whole. `inlineValue`
    // tells `--bank=`, an empty value for the setter to refuse, from `--bank`, which takes the
    // next word.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (auto f = flags.find(arg); f != flags.end()) {
      if (inlineValue) return Bad(arg + " takes no value");
      *f->second = true;
      continue;
    }
    auto v = valued.find(arg);
    if (v == valued.end()) {
      if (arg.rfind('-', 0) == 0) return Bad("unknown option " + arg);
      return Bad("unexpected argument \"" + arg + "\"");
    }
    if (!inlineValue) {
      // A next word starting with "--" counts as a forgotten value, so a value that begins that
      // way has to be joined with '='. A single dash passes: `--frames -5` reaches the setter and
      // fails on its range.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
        return Bad(arg + " needs " + v->second.first);
      // Advancing `i` keeps the value from being read as an option on the next turn.
      value = args[++i];
    }
    if (!v->second.second(value)) return Bad(arg + " wants " + v->second.first + ", not \"" + value + "\"");
  }
  // Checked after the loop because the options may come in either order. An explicit `--scene
  // Title` equals the default and is accepted.
  if (o.fromTitle && !o.autoplay) return Bad("--from-title goes with --autoplay");
  if (o.fromTitle && o.scene != "Title") return Bad("--from-title starts on the title, not with --scene");
  return {};
}

}  // namespace zolvani
