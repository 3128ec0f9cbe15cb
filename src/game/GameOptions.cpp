/*
 * Turns the command-line words into a GameOptions, or into one error text. ParseGameOptions looks
 * each word up in a table of plain switches, then in a table of options that take a value, whose
 * handlers check the text and write straight into the caller's options. Once every word is read it
 * checks the combinations, so those checks do not depend on the order the options were given in.
 * GameUsage holds the help text, written by hand, so a new option needs an entry there as well as
 * in a table.
 */
#include "game/GameOptions.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace chimera {

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12a" leaves the pointer short of the end and fails, as do empty text, a leading space or plus
// sign, and a number too large for long long. Both limits are themselves allowed.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && out >= min && out <= max;
}

// from_chars also reads "inf" and "nan" as floats, so the finite check is what keeps them out.
// Zero passes here; a caller that cannot take it checks again, as --dt does.
bool ParseSeconds(const std::string& text, float& out) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out) && out >= 0;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. Each side must be 16 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), 16, 8192, w) || !ParseInt(text.substr(x + 1), 16, 8192, h))
    return false;
  // Written only once both halves are good, so a bad size leaves the earlier one in place.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// On failure the options may already hold values from the words before the bad one, so the caller
// should report the error and not run with them. An option given twice keeps its last value.
bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options, std::string& error) {
  using Handler = std::function<bool(const std::string&)>;
  // Options that take a value, and how each reads it.
  const std::map<std::string, Handler> valued = {
      {"--frames",
       [&](const std::string& v) {
         long long n;
         bool ok = ParseInt(v, 1, 100000000, n);
         options.frames = static_cast<int>(n);
         return ok;
       }},
      {"--dt",
       [&](const std::string& v) {
         float s;
         if (!ParseSeconds(v, s) || s <= 0 || s > 1) return false;
         options.dt = s;
         return true;
       }},
      {"--seed",
       [&](const std::string& v) {
         long long n;
         // The range stops at the largest signed 64-bit number because ParseInt reads a long long,
         // although the seed itself is unsigned.
         bool ok = ParseInt(v, 0, INT64_MAX, n);
         options.seed = static_cast<unsigned long long>(n);
         return ok;
       }},
      {"--data-dir",
       [&](const std::string& v) {
         options.dataDir = v;
         return !v.empty();
       }},
      {"--scene",
       [&](const std::string& v) {
         long long n;
         bool ok = ParseInt(v, 0, 1000, n);
         options.scene = static_cast<int>(n);
         return ok;
       }},
      {"--assets",
       [&](const std::string& v) {
         options.assets = v;
         return !v.empty();
       }},
      {"--font",
       [&](const std::string& v) {
         options.font = v;
         return !v.empty();
       }},
      {"--record",
       [&](const std::string& v) {
         options.record = v;
         return !v.empty();
       }},
      {"--replay",
       [&](const std::string& v) {
         options.replay = v;
         return !v.empty();
       }},
      {"--sdk-log",
       [&](const std::string& v) {
         options.sdkLog = v;
         return !v.empty();
       }},
      {"--frame-stats",
       [&](const std::string& v) {
         options.frameStats = v;
         return !v.empty();
       }},
      {"--sdk-delay",
       [&](const std::string& v) { return ParseSeconds(v, options.sdkDelay) && options.sdkDelay <= 600; }},
      {"--size", [&](const std::string& v) { return ParseSize(v, options.width, options.height); }},
      {"--screenshot",
       [&](const std::string& v) {
         // Splits at the first colon, so the path may hold colons of its own: "120:a:b.png" asks
         // for frame 120 in "a:b.png". An empty path is refused.
         size_t colon = v.find(':');
         long long frame = 0;
         if (colon == std::string::npos || colon + 1 >= v.size() || !ParseInt(v.substr(0, colon), 1, 100000000, frame))
           return false;
         // A second picture for the same frame replaces the first; other frames add up.
         options.screenshots[static_cast<int>(frame)] = v.substr(colon + 1);
         return true;
       }},
      {"--screenshots",
       [&](const std::string& v) {
         options.screenshotDir = v;
         return !v.empty();
       }},
      {"--every",
       [&](const std::string& v) {
         long long n;
         bool ok = ParseInt(v, 1, 1000000, n);
         options.every = static_cast<int>(n);
         return ok;
       }},
      {"--until",
       [&](const std::string& v) {
         options.until = v;
         return v == "torso" || v == "assembled" || v == "run" || v == "fight" || v == "outcome";
       }},
      {"--outcome",
       [&](const std::string& v) {
         options.outcome = v;
         return v == "win" || v == "lose" || v == "mixed";
       }},
      {"--attempts",
       [&](const std::string& v) {
         long long n;
         bool ok = ParseInt(v, 1, 100000, n);
         options.attempts = static_cast<int>(n);
         return ok;
       }},
      {"--policy",
       [&](const std::string& v) {
         options.policy = v;
         return v == "grow" || v == "shrink";
       }},
      {"--pace",
       [&](const std::string& v) {
         options.pace = v;
         return v == "person" || v == "fast";
       }},
  };
  const std::map<std::string, bool*> flags = {
      {"--help", &options.help},
      {"--headless", &options.headless},
      {"--null-renderer", &options.nullRenderer},
      {"--bake", &options.bake},
      {"--gizmos", &options.gizmos},
      {"--autoplay", &options.autoplay},
      {"--inspector", &options.inspector},
      {"--mute", &options.mute},
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (auto flag = flags.find(argument); flag != flags.end()) {
      *flag->second = true;
      continue;
    }
    auto option = valued.find(argument);
    if (option == valued.end()) {
      error = "unknown option " + argument;
      return false;
    }
    if (i + 1 >= arguments.size()) {
      error = argument + " needs a value";
      return false;
    }
    // Takes the next word whatever it looks like, so "--font --mute" names a font file called
    // "--mute". Stepping i here keeps the loop from reading the value as an option.
    const std::string& value = arguments[++i];
    if (!option->second(value)) {
      error = "bad value for " + argument + ": " + value;
      return false;
    }
  }
  // Zero can only mean that --every was not given, since its handler accepts nothing below 1.
  if (!options.screenshotDir.empty() && options.every == 0) options.every = 60;
  if (options.every > 0 && options.screenshotDir.empty()) {
    error = "--every needs --screenshots DIR";
    return false;
  }
  // The map is sorted by frame, so its last entry is the latest picture: with --frames 100 a
  // picture at 120 is refused and one at 100 passes. Without a frame limit there is nothing to
  // compare.
  if (options.frames > 0 && !options.screenshots.empty() && options.screenshots.rbegin()->first > options.frames) {
    error = "--screenshot asks for frame " + std::to_string(options.screenshots.rbegin()->first) +
            ", beyond --frames " + std::to_string(options.frames);
    return false;
  }
  if (!options.record.empty() && !options.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return false;
  }
  if (options.attempts > 1 && options.until != "outcome") {
    error = "--attempts needs --until outcome: each attempt is played to its end";
    return false;
  }
  // Both would supply the run's input, and there is room for one source.
  if (options.autoplay && !options.replay.empty()) {
    error = "--autoplay and --replay cannot be used together";
    return false;
  }
  return true;
}

std::string GameUsage() {
  return "usage: chimera [--headless] [--frames N] [--dt SECONDS] [--seed N] [--size WxH] [--data-dir DIR] [--assets "
         "DIR]\n"
         "               [--font FILE] [--scene N] [--bake] [--record FILE | --replay FILE] [--sdk-log FILE] "
         "[--sdk-delay SECONDS]\n"
         "               [--frame-stats FILE]"
         "               [--screenshot FRAME:FILE]... [--screenshots DIR [--every N]] [--gizmos] [--inspector] "
         "[--mute] "
         "[--null-renderer]\n"
         "               [--autoplay [--until torso|assembled|run|fight|outcome] [--outcome win|lose|mixed]\n"
         "                [--policy grow|shrink] [--pace person|fast] [--attempts N]] [--help]\n";
}

}  // namespace chimera
