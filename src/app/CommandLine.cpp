/*
 * Turns the program's arguments into one checked Options value or one error message, and builds
 * the help text. Parse walks the arguments once, checking each value as it is read, then refuses
 * options that do not go together, and last picks the run mode and fills in the data folder. The
 * environment is reached only through the function passed in, so a caller decides what it holds.
 * The date reader for --now stands apart and can be used without Parse.
 */
#include "app/CommandLine.h"

#include "engine/Numbers.h"
#include "app/Script.h"
#include "game/screens/ModeStart.h"
#include "progress/LanguageController.h"

#include <charconv>
#include <type_traits>
#include <chrono>
#include <ctime>
#include <cstdlib>

namespace app {
namespace {

// The whole text must be the number: for whole numbers "12x" fails because the conversion stops
// before the end, and empty or out-of-range text fails through the error code. On "12x" the 12 has
// already been written to out, so a caller must not use out after false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        if (!engine::ParseDouble(text, value)) return false;
        out = static_cast<T>(value);
        return true;
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

// Splits at the first lower-case x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails
// because "720x2" is not a whole number. The limits are inclusive, and w and h may already be
// changed when it returns false.
bool ParseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 8192 && h <= 8192;
}

// A variable that is set but empty counts as unset; otherwise the path would begin at the current
// folder without notice. The last resort is relative, so it depends on where the program is
// started.
std::filesystem::path DefaultDataDir(std::optional<std::string> (*env)(const char*)) {
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return std::filesystem::path(*xdg) / "quillorn";
    if (auto home = env("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".local" / "share" / "quillorn";
    return std::filesystem::path(".quillorn");
}

} // namespace

// Reads strictly from left to right with one position, at, shared by the two helpers below. A date
// alone means midnight, and seconds may be left out. With Z or an offset the result does not
// depend on the machine; without one the system's time zone decides.
std::optional<DateTime> ParseIsoDateTime(std::string_view text) {
    std::size_t at = 0;
    // Takes exactly count digits, so "2026-1-5" is refused. The length is checked before the loop,
    // which keeps text[at] inside the text.
    const auto digits = [&](int count, int& out) {
        if (at + static_cast<std::size_t>(count) > text.size()) return false;
        out = 0;
        for (int k = 0; k < count; ++k) {
            const char c = text[at++];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    // Moves on only when the character matches, so a failed take leaves the position alone and can
    // be used to test for an optional part.
    const auto take = [&](char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(4, year) || !take('-') || !digits(2, month) || !take('-') || !digits(2, day)) return std::nullopt;
    if (at < text.size()) {
        if (!take('T') && !take(' ')) return std::nullopt;
        if (!digits(2, hour) || !take(':') || !digits(2, minute)) return std::nullopt;
        // A colon here promises seconds: "10:00" passes, "10:00:" does not.
        if (take(':') && !digits(2, second)) return std::nullopt;
    }
    std::optional<int> offsetMinutes;  // east of UTC; empty: local time
    if (take('Z')) {
        offsetMinutes = 0;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at++] == '+' ? 1 : -1;
        int oh = 0, om = 0;
        if (!digits(2, oh) || !take(':') || !digits(2, om) || oh > 23 || om > 59) return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
    }
    // Anything left over is an error, so fractions of a second such as "10:00:00.5" are refused.
    if (at != text.size()) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // These ranges must be checked before any conversion: mktime would quietly turn 30 February
    // into a day in March instead of failing. A leap second (60) and hour 24 are refused too.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const auto wall = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                      std::chrono::seconds(second);
    std::int64_t seconds = wall.time_since_epoch().count();
    if (offsetMinutes) {
        // Local time east of UTC is ahead of it, so the offset is taken away: 10:00 at +02:00 has
        // an offset of 120 minutes, loses 7200 seconds and becomes 08:00 UTC.
        seconds -= static_cast<std::int64_t>(*offsetMinutes) * 60;
    } else {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative value makes mktime work out for itself whether summer time applies on that
        // date; 0 would declare that it does not.
        local.tm_isdst = -1;
        const std::time_t t = std::mktime(&local);
        // mktime returns -1 for failure, but -1 is also the real second before the epoch, 23:59:59
        // on 31 December 1969 in UTC. On that date the value is therefore accepted.
        if (t == static_cast<std::time_t>(-1) && !(year == 1969 && month == 12 && day == 31)) return std::nullopt;
        seconds = static_cast<std::int64_t>(t);
    }
    return DateTime(Ticks(seconds * kTicksPerSecond));
}

std::string HelpText() {
    std::string steps;
    const std::string forms = ScriptHelp();
    // Indents each line of the script help under its option. The last line may lack a newline:
    // substr then takes everything up to the end and rest becomes empty, which ends the loop.
    for (std::string_view rest = forms; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        steps += "                        " + std::string(rest.substr(0, end)) + "\n";
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::string text = "Quillorn: a snake arena game.\n"
           "\n"
           "usage: quillorn [options]\n"
           "\n"
           "  (no options)            play in a window\n"
           "  --headless              the autopilot plays without a window; one JSON line per match\n"
           "                          and one at the end\n"
           "    --seconds N           simulated seconds to play (default 60)\n"
           "    --mode M              classic, duel, team2 or team3 (default classic)\n"
           "    --dump FILE.json      write the world as JSON at the end\n"
           "  --screenshot FILE.png   draw offscreen after some frames and save the picture\n"
           "    --frames N            simulated frames before drawing (default 90)\n"
           "    --size WxH            picture size (default 1280x720)\n"
           "    --mode M              picture a match of that mode instead of the home screen\n"
           "  --script FILE           follow a scripted session offscreen (with --headless, drawn only\n"
           "                          for its shots; --size WxH sets the window), one step a line:\n"
           "%STEPS%"
           "                          exit 1 when an expect step or a press fails, 2 for a bad line\n"
           "  --seed S                seed of the random draws (default 1)\n"
           "  --data-dir DIR          where progress is kept (default $XDG_DATA_HOME/quillorn,\n"
           "                          else ~/.local/share/quillorn)\n"

           "  --lang NAME             play in that language this run, without storing it: a name\n"
           "%LANGUAGES%"
           "                          or a code (en, ko, zh-CHT, ...); any other name plays English\n"
           "  --no-ads                no advertising: no panels, rewarded videos pay at once\n"
           "  --ad-panels             with --script or --screenshot: show where the advertising would\n"
           "                          be, as the window does\n"
           "  --now ISO-8601          the game's date and time at start (2026-12-24T10:00:00, local\n"
           "                          unless Z or +HH:MM follows); default the system's\n"
           "  --verbose               keep the diagnostic log on\n"
           "  --help                  show this text\n"
           "  --version               show the version\n";
    // The count must equal the marker's length, and the marker must be present in the text, since
    // replace throws when find returns npos. The inserted lines bring their own newlines, so the
    // marker has none after it.
    text.replace(text.find("%STEPS%"), 7, steps);
    std::string languages, line;
    for (const std::string_view name : LanguageController::Names()) {
        // Wraps the names at 54 characters, counting the space after each; with the indent of 26 a
        // line stays within 80 columns.
        if (line.size() + name.size() + 1 > 54) {
            languages += "                          " + line + "\n";
            line.clear();
        }
        line += std::string(name) + " ";
    }
    if (!line.empty()) languages += "                          " + line + "\n";
    text.replace(text.find("%LANGUAGES%"), 11, languages);
    return text;
}

// Stops at the first error and returns its message with no options. A repeated option overwrites
// the earlier value. Asking for help does not excuse mistakes elsewhere on the line, because the
// run mode is chosen only after every check.
ParseResult Parse(const std::vector<std::string_view>& args, std::optional<std::string> (*env)(const char*)) {
    Options o;
    // These remember that an option was given, which its value cannot show: --frames 90 without
    // --screenshot is refused even though 90 is the default.
    bool headless = false, screenshot = false, script = false, help = false, version = false;
    bool secondsGiven = false, framesGiven = false, sizeGiven = false, dumpGiven = false;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // Text starting with "--" is not taken, so "--dump --verbose" reports a missing file name;
        // "-5" is taken and left to the range check.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (flag == "--help" || flag == "-h") {
            help = true;
        } else if (flag == "--version") {
            version = true;
        } else if (flag == "--headless") {
            headless = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--no-ads") {
            o.noAds = true;
        } else if (flag == "--ad-panels") {
            o.adPanels = true;
        } else if (flag == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number of seconds");
            // Written as !(>= 0) because NaN fails every comparison and would slip past a plain "<
            // 0" test.
            if (!ParseNumber(v, o.seconds) || !(o.seconds >= 0) || o.seconds > 1e7)
                return fail("--seconds: '" + std::string(v) + "' is not a number of seconds from 0 to 10000000");
            secondsGiven = true;
        } else if (flag == "--seed") {
            if (!value(v)) return fail("--seed needs a whole number");
            if (!ParseNumber(v, o.seed)) return fail("--seed: '" + std::string(v) + "' is not a whole number from 0 up");
            o.seedGiven = true;
        } else if (flag == "--now") {
            if (!value(v)) return fail("--now needs a date and time like 2026-12-24T10:00:00");
            o.now = ParseIsoDateTime(v);
            if (!o.now) return fail("--now: '" + std::string(v) + "' is not a date and time like 2026-12-24T10:00:00");
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = std::filesystem::path(std::string(v));
        } else if (flag == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs a file name ending in .png");
            o.screenshot = std::filesystem::path(std::string(v));
            // The comparison is case-sensitive, so "a.PNG" is refused, as is a bare ".png", which
            // the library treats as a name without an extension.
            if (o.screenshot.extension() != ".png")
                return fail("--screenshot: '" + std::string(v) + "' must end in .png");
            screenshot = true;
        } else if (flag == "--frames") {
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseNumber(v, o.frames) || o.frames < 0 || o.frames > 10000000)
                return fail("--frames: '" + std::string(v) + "' is not a number of frames from 0 up");
            framesGiven = true;
        } else if (flag == "--size") {
            if (!value(v)) return fail("--size needs WIDTHxHEIGHT, for example 1280x720");
            if (!ParseSize(v, o.width, o.height))
                return fail("--size: '" + std::string(v) + "' is not WIDTHxHEIGHT from 64x64 to 8192x8192");
            sizeGiven = true;
        } else if (flag == "--mode") {
            if (!value(v)) return fail("--mode needs classic, duel, team2 or team3");
            if (!ModeNamed(v))
                return fail("--mode: '" + std::string(v) + "' is not one of classic, duel, team2, team3");
            o.mode = std::string(v);
        } else if (flag == "--lang") {
            if (!value(v) || v.empty()) return fail("--lang needs a language name such as korean, or a code such as ko");
            o.language = std::string(v);
        } else if (flag == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file of steps");
            o.script = std::filesystem::path(std::string(v));
            script = true;
        } else if (flag == "--dump") {
            if (!value(v) || v.empty()) return fail("--dump needs a file name");
            o.dump = std::filesystem::path(std::string(v));
            dumpGiven = true;
        } else {
            return fail("unknown option '" + std::string(flag) + "' (try --help)");
        }
    }

    if (headless && screenshot) return fail("--headless and --screenshot cannot be used together");
    if (script && screenshot) return fail("--script and --screenshot cannot be used together");
    // --script with --headless is allowed, but the script then sets the course of the run, so the
    // options of a plain headless run are refused with it.
    if (secondsGiven && (!headless || script)) return fail("--seconds only goes with --headless");
    if (dumpGiven && (!headless || script)) return fail("--dump only goes with --headless (a script has its dump step)");
    if (!o.mode.empty() && ((!headless && !screenshot) || script))
        return fail("--mode only goes with --headless or --screenshot");
    if (framesGiven && !screenshot) return fail("--frames only goes with --screenshot");
    if (sizeGiven && !screenshot && !script) return fail("--size only goes with --screenshot or --script");
    // Kept apart from the run mode, since a headless script runs as Script and the mode alone
    // would lose this.
    o.headless = headless;

    // The order decides when several are given: help wins over version, and script must come
    // before headless because the two may be combined. With none of them, run keeps its default.
    if (help) o.run = RunMode::Help;
    else if (version) o.run = RunMode::Version;
    else if (script) o.run = RunMode::Script;
    else if (headless) o.run = RunMode::Headless;
    else if (screenshot) o.run = RunMode::Screenshot;
    // An empty path can only mean the option was not given, as --data-dir refuses empty text.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir(env);
    return {o, {}};
}

} // namespace app
