// How the bots fight: plays headless matches with the autopilot at the controls (as
// `quillorn --headless` does) over several seeds and counts what comes of the bots' orders.
//
//   bot_fights [--minutes M] [--seeds N] [--mode classic|team2|team3]
//
// plays M minutes of game time (default 10) for each seed 1 ... N (default 5) and prints one line
// per seed and one for them all:
//   deaths/min        bots dead on a body per minute of play
//   alive             bots alive, on average over the frames
//   after chase       share of those deaths that came within 3 s of the victim being ordered to
//                     chase the snake whose body killed it
//   chases            chase orders turned into a heading
//   chaser dead       share of chases that end with the chaser dead: it dies within 3 s of the order
//   chase kill        share of chases that end with the prey dead on the chaser's body within 3 s
//                     (a chase that ends one way does not count the other)
//   bot kills         deaths of bots on another bot's body, and of the player on a bot's body
//   teammate orders   share of flee and chase orders about a teammate (team matches)
// Counts are taken through the watchers' hooks (SnakeCollisionSystem::onKill,
// AIDetectSystem::onOrder); nothing in the game changes for them.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "bots/AIDetectSystem.h"
#include "engine/World.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/SnakeSpawner.h"

namespace {

constexpr double kWindow = 3;  // seconds within which a death is put down to an order

struct Counts {
    double seconds = 0;
    double aliveFrames = 0;  // bots alive, summed over frames
    long frames = 0;
    long botDeaths = 0, deathsAfterChase = 0;
    long chases = 0, chasesDead = 0, chasesKill = 0;
    long botKillsBot = 0, botKillsPlayer = 0;
    long orders = 0, teammateOrders = 0;

    void Add(const Counts& o) {
        seconds += o.seconds;
        aliveFrames += o.aliveFrames;
        frames += o.frames;
        botDeaths += o.botDeaths;
        deathsAfterChase += o.deathsAfterChase;
        chases += o.chases;
        chasesDead += o.chasesDead;
        chasesKill += o.chasesKill;
        botKillsBot += o.botKillsBot;
        botKillsPlayer += o.botKillsPlayer;
        orders += o.orders;
        teammateOrders += o.teammateOrders;
    }
};

double Share(long part, long whole) { return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0; }

void Print(const char* label, const Counts& c) {
    const double minutes = c.seconds / 60;
    std::printf("%-8s deaths/min %5.1f  alive %4.1f  after chase %4.1f %%  chases %5ld  chaser dead %4.1f %%  "
                "chase kill %4.1f %%  bot kills %ld bots, %ld player  teammate orders %4.1f %%\n",
                label, static_cast<double>(c.botDeaths) / minutes,
                c.frames > 0 ? c.aliveFrames / static_cast<double>(c.frames) : 0, Share(c.deathsAfterChase, c.botDeaths),
                c.chases, Share(c.chasesDead, c.chases), Share(c.chasesKill, c.chases), c.botKillsBot, c.botKillsPlayer,
                Share(c.teammateOrders, c.orders));
}

// Watches one game.
class Watcher {
public:
    explicit Watcher(Counts& counts) : counts_(counts) {}

    void Attach(Game& game) {
        game_ = &game;
        game.systems.Get<SnakeCollisionSystem>()->onKill = [this](int victim, int killer) { Kill(victim, killer); };
        game.systems.Get<AIDetectSystem>()->onOrder = [this](int bot, int other, bool chase) { Order(bot, other, chase); };
    }

    void Frame(Game& game) {
        int alive = 0;
        game.world.View<const SnakeHeadData>().Each([&game, &alive](engine::Entity head, const SnakeHeadData& data) {
            if (!data.isDead && !game.world.Has<PlayerData>(head)) ++alive;
        });
        counts_.aliveFrames += alive;
        ++counts_.frames;
    }

private:
    struct Chase {
        double time = 0;
        int prey = -1;
    };

    [[nodiscard]] double Now() const { return game_->scene.time.time; }
    [[nodiscard]] const ECSSnake* Snake(int slot) const {
        if (slot < 0 || slot >= SnakeSpawner::kSnakeSlots) return nullptr;
        return SnakeSpawner::Instance->snakes[static_cast<std::size_t>(slot)].get();
    }
    [[nodiscard]] bool IsPlayer(int slot) const {
        const ECSSnake* s = Snake(slot);
        return s != nullptr && s->isPlayerSnake;
    }
    // The chases of `slot` of the last 3 s.
    std::vector<Chase>& Recent(int slot) {
        std::vector<Chase>& list = chases_[static_cast<std::size_t>(slot)];
        std::erase_if(list, [this](const Chase& c) { return Now() - c.time > kWindow; });
        return list;
    }

    void Order(int bot, int other, bool chase) {
        ++counts_.orders;
        const ECSSnake* a = Snake(bot);
        const ECSSnake* b = Snake(other);
        if (a != nullptr && b != nullptr && a->teamId >= 0 && a->teamId == b->teamId) ++counts_.teammateOrders;
        if (!chase) return;
        ++counts_.chases;
        Recent(bot).push_back({Now(), other});
    }

    void Kill(int victim, int killer) {
        const bool playerDied = IsPlayer(victim);
        if (!playerDied) {
            ++counts_.botDeaths;
            std::vector<Chase>& own = Recent(victim);
            if (std::any_of(own.begin(), own.end(), [killer](const Chase& c) { return c.prey == killer; }))
                ++counts_.deathsAfterChase;
            counts_.chasesDead += static_cast<long>(own.size());
            own.clear();
        }
        if (!IsPlayer(killer)) {
            if (playerDied) ++counts_.botKillsPlayer; else ++counts_.botKillsBot;
            counts_.chasesKill += std::erase_if(Recent(killer), [victim](const Chase& c) { return c.prey == victim; });
        }
        // Whoever chased the dead snake chases nobody now (its slot may be taken by a new snake).
        for (std::vector<Chase>& list : chases_) std::erase_if(list, [victim](const Chase& c) { return c.prey == victim; });
    }

    Counts& counts_;
    Game* game_ = nullptr;
    std::array<std::vector<Chase>, SnakeSpawner::kSnakeSlots> chases_{};
};

} // namespace

int main(int argc, char** argv) {
    double minutes = 10;
    int seeds = 5;
    std::string mode = "classic";
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--minutes") == 0 && hasValue) {
            minutes = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--seeds") == 0 && hasValue) {
            seeds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--mode") == 0 && hasValue) {
            mode = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bot_fights [--minutes M] [--seeds N] [--mode classic|team2|team3]\n");
            return 2;
        }
    }
    Counts all;
    for (int seed = 1; seed <= seeds; ++seed) {
        Counts counts;
        Watcher watcher(counts);
        HeadlessOptions options;
        options.seconds = minutes * 60;
        options.mode = mode;
        options.seed = static_cast<std::uint64_t>(seed);
        options.onStart = [&watcher](Game& game) { watcher.Attach(game); };
        options.onFrame = [&watcher](Game& game) { watcher.Frame(game); };
        RunHeadlessMatches(options, [](const std::string&) {});
        counts.seconds = options.seconds;
        const std::string label = "seed " + std::to_string(seed);
        Print(label.c_str(), counts);
        all.Add(counts);
    }
    Print("all", all);
    return 0;
}
