/*
 * Turns lists of argument strings into options or an error and checks both outcomes. Each command
 * line goes through the local Parse, which passes app::Parse the arguments with a lookup function
 * in place of the real environment, so the variables set on the machine cannot change a default
 * folder. A good line has to fill in options, which are compared field by field; a bad one has to
 * leave them empty and explain itself in a single line. Dates are tried directly on
 * app::ParseIsoDateTime first and then through --now.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

std::optional<std::string> NoEnv(const char*) { return std::nullopt; }
std::optional<std::string> HomeOnly(const char* name) {
    if (std::string_view(name) == "HOME") return std::string("/home/player");
    return std::nullopt;
}
// Both variables have a value here, so a result under /data shows that XDG_DATA_HOME wins over
// HOME and not merely that it is read.
std::optional<std::string> WithXdg(const char* name) {
    if (std::string_view(name) == "XDG_DATA_HOME") return std::string("/data");
    return HomeOnly(name);
}

app::ParseResult Parse(std::vector<std::string_view> args, std::optional<std::string> (*env)(const char*) = NoEnv) {
    return app::Parse(args, env);
}

TEST(CommandLine, GoodLines) {
    auto r = Parse({"--headless", "--seconds", "12.5", "--seed", "77", "--data-dir", "/tmp/q", "--mode", "duel"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->run, app::RunMode::Headless);
    EXPECT_DOUBLE_EQ(r.options->seconds, 12.5);
    EXPECT_EQ(r.options->seed, 77u);
    EXPECT_EQ(r.options->dataDir, "/tmp/q");
    EXPECT_EQ(r.options->mode, "duel");

    r = Parse({"--screenshot", "shot.png", "--frames", "10", "--size", "800x600", "--mode", "team3"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->run, app::RunMode::Screenshot);
    EXPECT_EQ(r.options->frames, 10);
    EXPECT_EQ(r.options->width, 800);
    EXPECT_EQ(r.options->height, 600);

    // An empty command line is valid and opens the window.
    r = Parse({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->run, app::RunMode::Window);
    EXPECT_EQ(Parse({"--version"}).options->run, app::RunMode::Version);
    // Help wins even when a way of running was named before it.
    EXPECT_EQ(Parse({"--headless", "--help"}).options->run, app::RunMode::Help);

    // A language goes with every way of running; a name the game does not know is taken, and plays English.
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"--lang", "korean"}, {"--headless", "--lang", "korean"}, {"--screenshot", "a.png", "--lang", "korean"},
             {"--script", "s.txt", "--lang", "korean"}}) {
        r = Parse(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->language, "korean");
    }
    EXPECT_EQ(Parse({"--lang", "klingon"}).options->language, "klingon");
}

TEST(CommandLine, DefaultDataFolder) {
    // The XDG folder gets only the game's own folder added, while HOME first gets .local/share.
    EXPECT_EQ(Parse({}, WithXdg).options->dataDir, "/data/quillorn");
    EXPECT_EQ(Parse({}, HomeOnly).options->dataDir, "/home/player/.local/share/quillorn");
}

TEST(CommandLine, NowTakesAnIsoDateAndTimeInAnyZone) {
    // Seconds since the Unix epoch, scaled to the tick count that DateTime holds.
    const auto utc = [](long long seconds) { return DateTime(Ticks(seconds * kTicksPerSecond)); };
    // 2026-12-24 10:00:00 UTC
    const long long eve = 1'798'106'400;
    // An offset is taken off to reach UTC: 12:00 at +02:00 and 05:30 at -04:30 are both 10:00. 29
    // February passes for 2024, a leap year, and fails for 2025. An empty result marks text that
    // must be refused whole, even when only its end is wrong, as with letters after the Z.
    const struct {
        const char* text;
        std::optional<DateTime> is;
    } cases[] = {
        {"2026-12-24T10:00:00Z", utc(eve)},
        {"2026-12-24T10:00Z", utc(eve)},
        {"2026-12-24 10:00:30Z", utc(eve + 30)},
        {"2026-12-24T12:00:00+02:00", utc(eve)},
        {"2026-12-24T05:30:00-04:30", utc(eve)},
        {"2024-02-29T00:00:00Z", utc(1'709'164'800)},
        {"2026-12-24T24:00:00Z", std::nullopt},
        {"2026-13-01T10:00Z", std::nullopt},
        {"2025-02-29T10:00Z", std::nullopt},
        {"2026-12-24T10:00:00+2", std::nullopt},
        {"2026-12-24T10", std::nullopt},
        {"2026-12-24T10:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::ParseIsoDateTime(c.text), c.is) << c.text;
    // Without a zone it is the local clock's: a date alone is its midnight.
    const std::optional<DateTime> local = app::ParseIsoDateTime("2026-12-24T10:00:00");
    ASSERT_TRUE(local);
    // The zone is the machine's, so the exact moment is unknown. Real zones lie within 14 hours of
    // UTC, and 15 leaves a margin.
    EXPECT_LE(std::chrono::abs(*local - utc(eve)), std::chrono::duration_cast<Ticks>(std::chrono::hours(15)));
    EXPECT_EQ(*app::ParseIsoDateTime("2026-12-24"), *local - std::chrono::duration_cast<Ticks>(std::chrono::hours(10)));
    EXPECT_EQ(Parse({"--headless", "--now", "2026-12-24T10:00:00Z"}).options->now, utc(eve));
    EXPECT_FALSE(Parse({"--headless"}).options->now);
}

TEST(CommandLine, BadLinesGiveOneClearLine) {
    // `mentions` is a piece of text the error must contain: the rejected value where there is one,
    // otherwise the option at fault or the one it needs beside it. An option that follows --lang
    // is not taken for its name.
    const struct {
        std::vector<std::string_view> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--seconds"}, "--seconds"},
        {{"--headless", "--seconds", "ten"}, "ten"},
        {{"--headless", "--seconds", "-1"}, "-1"},
        {{"--headless", "--seconds", "nan"}, "nan"},
        {{"--seed", "-5"}, "-5"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--screenshot", "shot.jpg"}, ".png"},
        {{"--screenshot", "a.png", "--size", "800"}, "800"},
        {{"--screenshot", "a.png", "--size", "10x10"}, "10x10"},
        {{"--screenshot", "a.png", "--frames", "-3"}, "-3"},
        {{"--mode", "arcade"}, "arcade"},
        {{"--data-dir"}, "--data-dir"},
        {{"--lang"}, "--lang needs a language name"},
        {{"--lang", "--headless"}, "--lang needs a language name"},
        {{"--headless", "--screenshot", "a.png"}, "together"},
        {{"--seconds", "5"}, "--headless"},
        {{"--frames", "5"}, "--screenshot"},
        {{"--mode", "duel"}, "--headless or --screenshot"},
        {{"--now"}, "--now"},
        {{"--now", "tomorrow"}, "tomorrow"},
        {{"--now", "2026-02-30T10:00"}, "2026-02-30T10:00"},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.mentions;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

} // namespace
