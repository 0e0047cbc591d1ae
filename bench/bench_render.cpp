// Drawing one frame of a full classic arena at 1280x720, beside a clear and a bare
// SDL_RenderGeometry call of the same number of quads, so the ratio of the two is read from one run.
//
// Renderers: the software renderer into a surface of the window's pixel format, and OpenGL on a hidden window of
// SDL_VIDEODRIVER=offscreen (Mesa's llvmpipe on a machine without a GPU; left out when it cannot be
// made). Views: the player's camera, and a wide view over a quarter of the arena. Tints: balls
// and orbs pre-tinted per colour (the game's choice) and white pictures tinted per vertex.
//
// Each frame ends by reading one pixel back, so that the renderer has finished drawing it. The
// counters give the draw calls and quads of a frame; the closing lines give each frame's time as a
// multiple of the bare call's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/GameRenderer.h"
#include "render/Pictures.h"
#include "app/Screenshot.h"
#include "render/SdlHandles.h"
#include "render/ui/ScreenRenderer.h"
#include "core/ScreenStack.h"
#include "snake/SnakeSpawner.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kArenaFrames = 30 * 40;  // forty seconds: the population is complete
// A match in which the autopilot's snake is still alive then, long, with two other snakes in view.
constexpr std::uint64_t kArenaSeed = 2;

struct Backend {
    std::string name;
    render::SurfacePtr surface;
    render::WindowPtr window;
    render::RendererPtr renderer;
};

struct Bench {
    std::unique_ptr<render::ScreenshotSession> session;
    std::vector<std::unique_ptr<Backend>> backends;
};

// What the software renderer draws into in a window: the window's own pixels, which on a 24-bit
// display are XRGB8888 (blending into them costs more than into ARGB8888 pictures).
struct WindowLikeCanvas {
    render::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888)};
    render::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer.get(); }
};

Bench& State() {
    static Bench bench;
    return bench;
}

void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

render::View WideView(const render::View& camera) {
    render::View v = camera;
    v.halfSize = 100;
    return v;
}

// One arena frame through the game renderer.
void GameFrame(benchmark::State& state, Backend* backend, render::TintMode tint, bool wide) {
    const Game& game = State().session->GetGame();
    render::GameRenderer renderer(backend->renderer.get(), tint);
    render::View view = renderer.ViewOf(game, kWidth, kHeight);
    if (wide) view = WideView(view);
    renderer.Draw(backend->renderer.get(), game, view);  // paints the pictures it needs
    for (auto _ : state) {
        renderer.Draw(backend->renderer.get(), game, view);
        Finish(backend->renderer.get());
    }
    const render::FrameStats& s = renderer.Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["quads"] = s.quads;
    state.counters["balls"] = s.balls;
    state.counters["orbs"] = s.orbs;
    state.counters["screens_of_sprites"] = s.spritePixels / (kWidth * kHeight);
}

// The view the home screen follows in one game (seed 7, five seconds in): a giant bot, whose balls
// are some 170 pixels across and overlap many deep, its head and crown in the middle.
void GiantFrame(benchmark::State& state) {
    State().session.reset();
    GameOptions options;
    options.seed = 7;
    render::ScreenshotSession session(options, "");
    session.Play(150);
    WindowLikeCanvas canvas;
    render::GameRenderer renderer(canvas.Renderer());
    const Game& game = session.GetGame();
    const render::View view = renderer.ViewOf(game, kWidth, kHeight);
    renderer.Draw(canvas.Renderer(), game, view);
    for (auto _ : state) {
        renderer.Draw(canvas.Renderer(), game, view);
        Finish(canvas.Renderer());
    }
    const render::FrameStats& s = renderer.Stats();
    state.counters["quads"] = s.quads;
    state.counters["screens_of_sprites"] = s.spritePixels / (kWidth * kHeight);
}

// The camera view of every frame of forty seconds of a classic match, from its tenth second on
// (fresh sessions, seeds 1 to 3, the autopilot playing; after the player's death the camera stays
// where it died): the frames whose picture is busiest, around a dying snake's orbs, are among them.
// Each frame's drawing alone is timed; the counters give the median, the 90th percentile and the
// worst frame in milliseconds, and the sprite area of the worst.
void MatchFrames(benchmark::State& state) {
    State().session.reset();
    std::vector<double> times;
    double worstScreens = 0, worst = 0;
    int restarts = 0, worstFrame = 0;
    bool worstRestarted = false;
    for (auto _ : state) {
        times.clear();
        for (const std::uint64_t seed : {1, 2, 3}) {
            GameOptions options;
            options.seed = seed;
            render::ScreenshotSession session(options, "classic");
            session.Play(30 * 10);
            WindowLikeCanvas canvas;
            render::GameRenderer renderer(canvas.Renderer());
            const Game& game = session.GetGame();
            for (int frame = 0; frame < 30 * 40; ++frame) {
                session.Play(1, [&renderer](const Game& g) { renderer.Remember(g); });
                const render::View view = renderer.ViewOf(game, kWidth, kHeight);
                const auto start = std::chrono::steady_clock::now();
                renderer.Draw(canvas.Renderer(), game, view);
                Finish(canvas.Renderer());
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                times.push_back(ms);
                if (renderer.Stats().atlasRestarted) ++restarts;
                if (ms > worst) {
                    worst = ms;
                    worstScreens = renderer.Stats().spritePixels / (kWidth * kHeight);
                    worstFrame = frame;
                    worstRestarted = renderer.Stats().atlasRestarted;
                }
            }
        }
    }
    std::sort(times.begin(), times.end());
    const auto At = [&times](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    state.counters["median_ms"] = At(0.5);
    state.counters["p90_ms"] = At(0.9);
    state.counters["p99_ms"] = At(0.99);
    state.counters["worst_ms"] = times.back();
    state.counters["worst_screens_of_sprites"] = worstScreens;
    state.counters["worst_frame"] = worstFrame;  // of its match's 1200
    state.counters["worst_restarted_atlas"] = worstRestarted ? 1 : 0;
    state.counters["atlas_restarts"] = restarts;
}

// The floor alone (pattern tiles and edge), the part of a frame that every view pays in full.
void Floor(benchmark::State& state, Backend* backend, bool wide) {
    const Game& game = State().session->GetGame();
    render::GameRenderer probe(backend->renderer.get());
    render::View view = probe.ViewOf(game, kWidth, kHeight);
    if (wide) view = WideView(view);
    render::ArenaRenderer arena;
    render::FloorStats stats;
    for (auto _ : state) {
        stats = arena.DrawFloor(backend->renderer.get(), view);
        Finish(backend->renderer.get());
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
}

// The floor where the camera looks across the arena's edge (at `angle` degrees round it, the
// player's camera size): the edge's bands and the dark outside are drawn over the pattern.
void FloorAtEdge(benchmark::State& state, Backend* backend, float angle) {
    const Game& game = State().session->GetGame();
    render::GameRenderer probe(backend->renderer.get());
    render::View view = probe.ViewOf(game, kWidth, kHeight);
    const float a = angle * engine::kPi / 180;
    view.center = {std::cos(a) * render::ArenaRenderer::kArenaRadius, std::sin(a) * render::ArenaRenderer::kArenaRadius};
    render::ArenaRenderer arena;
    render::FloorStats stats;
    for (auto _ : state) {
        stats = arena.DrawFloor(backend->renderer.get(), view);
        Finish(backend->renderer.get());
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
}

// A clear and one call of as many quads as the frame sends, each the mean size of its sprites, all
// from one picture: the least that putting those quads on the screen can cost.
void BareQuads(benchmark::State& state, Backend* backend, bool wide) {
    const Game& game = State().session->GetGame();
    SDL_Renderer* r = backend->renderer.get();
    render::GameRenderer probe(r);
    render::View view = probe.ViewOf(game, kWidth, kHeight);
    if (wide) view = WideView(view);
    probe.Draw(r, game, view);
    const render::FrameStats& s = probe.Stats();
    const int quads = s.quads;
    const float side = static_cast<float>(std::sqrt(s.spritePixels / std::max(1, s.sprites)));

    const render::SurfacePtr ball = render::PaintBall(64, Color{0.3f, 0.8f, 0.7f, 1});
    render::TexturePtr texture(SDL_CreateTextureFromSurface(r, ball.get()));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-side * 0.5f, kWidth - side * 0.5f), y(-side * 0.5f, kHeight - side * 0.5f);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < quads; ++i) {
        const float x0 = x(random), y0 = y(random);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{x0, y0}, white, {0, 0}});
        vertices.push_back({{x0 + side, y0}, white, {1, 0}});
        vertices.push_back({{x0 + side, y0 + side}, white, {1, 1}});
        vertices.push_back({{x0, y0 + side}, white, {0, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 6, 8, 15, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, texture.get(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        Finish(r);
    }
    state.counters["draw_calls"] = 1;
    state.counters["quads"] = quads;
}

// A whole window frame as the player sees it on the software renderer: the arena, then a screen
// over it (the home screen, a card over it or over a match, the customisation screens). Each
// benchmark plays a game of its own, after the arena benchmarks are done with theirs, since the
// screens follow whichever game is current. A screen is reached as a player reaches it: from the
// home screen, through the presses listed.
struct ShownScreen {
    const char* benchmark;
    const char* screen;                     // the screen that must be current when measuring
    std::vector<std::string> presses;       // from the home screen
    bool overMatch = false;                 // the game-over card: a classic match, the player killed
};

const std::vector<ShownScreen>& ShownScreens() {
    static const std::vector<ShownScreen> screens = {
        {"screen/software/home", "home", {}},
        {"screen/software/game_over", "gameover", {}, true},
        {"screen/software/teams", "teams", {"home.team"}},
        {"screen/software/duel_prep", "duelprep", {"home.duel"}},
        {"screen/software/settings", "settings", {"home.settings"}},
        {"screen/software/skins", "skins", {"home.skins"}},
        {"screen/software/rings", "rings", {"home.skins", "skins.rings"}},
        {"screen/software/masks", "masks", {"home.skins", "skins.masks"}},
        {"screen/software/local_board", "leaderboard", {"home.achievements"}},
        {"screen/software/service_boards", "boards", {"home.leaderboard"}},
    };
    return screens;
}

void ScreenFrame(benchmark::State& state, const ShownScreen& shown) {
    State().session.reset();
    render::ScreenshotSession session(GameOptions{1}, shown.overMatch ? "classic" : "");
    session.Play(90);
    ScreenStack& stack = session.GetGame().screenStack;
    const auto Current = [&stack] {
        const Screen* s = stack.Current();
        return s != nullptr ? s->Name() : std::string("none");
    };
    if (shown.overMatch && SnakeSpawner::Instance != nullptr && SnakeSpawner::Instance->playerSnake)
        SnakeSpawner::Instance->DestroySnake(*SnakeSpawner::Instance->playerSnake);
    if (!shown.overMatch) {
        for (int i = 0; i < 30 * 5 && Current() != "home"; ++i) session.Play(1);
    }
    for (const std::string& press : shown.presses) {
        if (!stack.Press(press)) {
            state.SkipWithError(("cannot press " + press + " on " + Current()).c_str());
            return;
        }
        session.Play(1);
    }
    for (int i = 0; i < 30 * 6 && Current() != shown.screen; ++i) session.Play(1);
    if (Current() != shown.screen) {
        state.SkipWithError(("the screen did not come up: " + Current()).c_str());
        return;
    }
    WindowLikeCanvas canvas;
    render::GameRenderer arena(canvas.Renderer());
    render::ui::ScreenRenderer screens(canvas.Renderer());
    const Game& game = session.GetGame();
    const render::View view = arena.ViewOf(game, kWidth, kHeight);
    // Layers ease in and new texts build their glyphs over the first frames.
    for (int i = 0; i < 30; ++i) {
        arena.Draw(canvas.Renderer(), game, view);
        screens.Draw(game, kWidth, kHeight, 1.0f / 60, nullptr);
    }
    // The arena and the screens are timed apart as well: what a card costs over its screen.
    using Clock = std::chrono::steady_clock;
    Clock::duration arenaTime{}, screensTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        arena.Draw(canvas.Renderer(), game, view);
        const Clock::time_point arenaDone = Clock::now();
        screens.Draw(game, kWidth, kHeight, 1.0f / 60, nullptr);
        Finish(canvas.Renderer());
        arenaTime += arenaDone - start;
        screensTime += Clock::now() - arenaDone;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["arena_ms"] = std::chrono::duration<double, std::milli>(arenaTime).count() / frames;
    state.counters["screens_ms"] = std::chrono::duration<double, std::milli>(screensTime).count() / frames;
    const render::FrameStats& s = arena.Stats();
    state.counters["quads"] = s.quads;
    state.counters["screens_of_sprites"] = s.spritePixels / (kWidth * kHeight);
    state.counters["of_orbs"] = s.orbPixels / (kWidth * kHeight);
    state.counters["of_glow"] = s.glowPixels / (kWidth * kHeight);
}

// Keeps every run's time by name, for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    Bench& bench = State();
    GameOptions options;
    options.seed = kArenaSeed;
    bench.session = std::make_unique<render::ScreenshotSession>(options, "classic");
    bench.session->Play(kArenaFrames);
    if (SnakeSpawner::Instance == nullptr || !SnakeSpawner::Instance->playerSnake ||
        SnakeSpawner::Instance->playerSnake->isDestroyed) {
        std::fprintf(stderr, "the player's snake died before the arena was full: the camera shows no snake\n");
        return 1;
    }

    auto software = std::make_unique<Backend>();
    software->name = "software";
    software->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
    software->renderer.reset(SDL_CreateSoftwareRenderer(software->surface.get()));
    bench.backends.push_back(std::move(software));

    auto gl = std::make_unique<Backend>();
    gl->name = "opengl";
    gl->window.reset(SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL));
    if (gl->window) gl->renderer.reset(SDL_CreateRenderer(gl->window.get(), -1, SDL_RENDERER_ACCELERATED));
    SDL_RendererInfo info{};
    if (gl->renderer && SDL_GetRendererInfo(gl->renderer.get(), &info) == 0 && std::string(info.name) == "opengl") {
        bench.backends.push_back(std::move(gl));
    } else {
        std::fprintf(stderr, "no OpenGL renderer here; measuring the software renderer only\n");
    }

    std::vector<std::pair<std::string, std::string>> pairs;  // game frame, its bare call
    for (const auto& backend : bench.backends) {
        Backend* b = backend.get();
        for (const bool wide : {false, true}) {
            const std::string view = wide ? "wide" : "camera";
            const std::string bare = "bare_quads/" + b->name + "/" + view;
            benchmark::RegisterBenchmark(bare.c_str(), [b, wide](benchmark::State& s) { BareQuads(s, b, wide); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("floor/" + b->name + "/" + view).c_str(),
                                         [b, wide](benchmark::State& s) { Floor(s, b, wide); })
                ->Unit(benchmark::kMillisecond);
            for (const render::TintMode tint : {render::TintMode::Pretinted, render::TintMode::VertexColor}) {
                const std::string name = "game_frame/" + b->name + "/" + view +
                                         (tint == render::TintMode::Pretinted ? "/pretinted" : "/vertex_colour");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [b, tint, wide](benchmark::State& s) { GameFrame(s, b, tint, wide); })
                    ->Unit(benchmark::kMillisecond);
                pairs.emplace_back(name, bare);
            }
        }
    }

    for (const float angle : {90.0f, 45.0f}) {
        Backend* first = bench.backends.front().get();
        benchmark::RegisterBenchmark(("floor/software/edge/" + std::to_string(static_cast<int>(angle))).c_str(),
                                     [first, angle](benchmark::State& s) { FloorAtEdge(s, first, angle); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("game_frame/software/giant", GiantFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("match/software/camera", MatchFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

    for (const ShownScreen& shown : ShownScreens()) {
        benchmark::RegisterBenchmark(shown.benchmark, [&shown](benchmark::State& s) { ScreenFrame(s, shown); })
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nframe time / bare call of the same quads:\n");
    for (const auto& [frame, bare] : pairs) {
        const auto f = reporter.times.find(frame), b = reporter.times.find(bare);
        if (f == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
        std::printf("  %-44s %6.2f ms  %6.2f ms bare  x%.2f\n", frame.c_str(), f->second, b->second, f->second / b->second);
    }

    bench.session.reset();
    bench.backends.clear();
    SDL_Quit();
    return 0;
}
