/*
 * Turns the scene's JSON document into a checked SceneConfig, or into one line of error text.
 * Load() passes the values through a Reader, which finds each by its key path, tests type and
 * range, and writes it only when it passes. A bad value does not stop the run: the Reader keeps
 * the first problem, Load() carries on, and Error() is consulted at the end to choose between the
 * config and the error. Default() holds the one shared result.
 */
#include "core/SceneConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Assets.h"

using nlohmann::json;

namespace {

// Walks a JSON document and remembers the first problem, named by its key path.
class Reader {
public:
    Reader(const json& root, std::string file) : root_(root), file_(std::move(file)) {}

    // Follows the path one key at a time through objects only, so "camera.height" works but an
    // index into a list does not; paths such as "food.foodColors.0" serve just to name the entry
    // in an error. A missing key is itself a failure, so each key asked for is a required one.
    [[nodiscard]] const json* Find(const std::string& path) {
        const json* node = &root_;
        std::stringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '.')) {
            // Asks contains() first because operator[] on a const json has undefined behaviour for
            // an absent key.
            if (!node->is_object() || !node->contains(part)) return Fail(path, "is missing");
            node = &(*node)[part];
        }
        return node;
    }

    void Number(const std::string& path, float& out, float lo, float hi) {
        const json* n = Find(path);
        if (!n) return;
        if (!n->is_number()) return (void)Fail(path, "must be a number");
        const double v = n->get<double>();
        // Negated so that a NaN, for which both comparisons are false, is refused as well.
        if (!(v >= lo && v <= hi)) return (void)Fail(path, OutOfRange(lo, hi));
        out = static_cast<float>(v);
    }

    void Integer(const std::string& path, int& out, int lo, int hi) {
        const json* n = Find(path);
        if (!n) return;
        // JSON tells 12 from 12.0, and the latter is refused here although Number() would take it.
        if (!n->is_number_integer()) return (void)Fail(path, "must be a whole number");
        // Compared as a double, so that a huge unsigned value cannot wrap into the range.
        const double v = n->get<double>();
        if (!(v >= lo && v <= hi)) return (void)Fail(path, OutOfRange(lo, hi));
        out = static_cast<int>(v);
    }

    void Bool(const std::string& path, bool& out) {
        const json* n = Find(path);
        if (!n) return;
        if (!n->is_boolean()) return (void)Fail(path, "must be true or false");
        out = n->get<bool>();
    }

    // A point whose coordinates each lie within ±`limit`.
    bool Vec3(const json& n, const std::string& path, engine::float3& out, float limit) {
        // Fail() returns null, so comparing its result with nullptr yields the false this method
        // must return.
        if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number() || !n[2].is_number())
            return Fail(path, "must be [x, y, z]") != nullptr;
        double v[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = n[static_cast<std::size_t>(i)].get<double>();
            if (!(std::abs(v[i]) <= limit)) return Fail(path, OutOfRange(-limit, limit)) != nullptr;
        }
        out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        return true;
    }

    // A place on the floor of the field: inside its edge and on the ground.
    bool GroundPoint(const json& n, const std::string& path, engine::float3& out) {
        engine::float3 p;
        if (!Vec3(n, path, p, SceneConfig::kFieldRadius)) return false;
        // Vec3() limits each coordinate by itself, which admits the corners of a square. The point
        // (300, 0, 300) passes there, but its distance from the middle is about 424, beyond 340,
        // so it is refused here.
        if (p.y != 0 || std::hypot(p.x, p.z) > SceneConfig::kFieldRadius)
            return Fail(path, "must lie on the ground (y 0) within " +
                                  std::to_string(static_cast<int>(SceneConfig::kFieldRadius)) +
                                  " units of the middle of the field") != nullptr;
        out = p;
        return true;
    }

    bool Colour(const json& n, const std::string& path, Color& out) {
        if (!n.is_string()) return Fail(path, "must be a colour like \"#ff8800\"") != nullptr;
        const auto c = ParseColor(n.get<std::string>());
        if (!c) return Fail(path, "must be a colour like \"#ff8800\"") != nullptr;
        out = *c;
        return true;
    }

    [[nodiscard]] static std::string OutOfRange(double lo, double hi) {
        std::ostringstream text;
        text << "is out of range (" << lo << " to " << hi << ")";
        return text.str();
    }

    // Keeps the first problem alone and drops later ones. The null result lets Find() return the
    // failure directly.
    const json* Fail(const std::string& path, const std::string& why) {
        if (error_.empty()) error_ = file_ + ": \"" + path + "\" " + why;
        return nullptr;
    }

    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    // A reference, so the parsed document must outlive the Reader; in Load() both are locals and
    // the document is declared first.
    const json& root_;
    std::string file_;
    std::string error_;
};

} // namespace

// Each pair of digits becomes a channel from 0 to 255, then a fraction of 1: "#ff8800" gives 255,
// 136, 0 and so 1, about 0.533, 0, with alpha 1.
std::optional<Color> ParseColor(const std::string& text) {
    // The two lengths allowed guarantee whole pairs, so the reads below stay inside the text: at 9
    // characters the last index is 8.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 255, opaque, and the loop replaces it only when the text has a fourth pair.
    int channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const int high = digit(text[1 + i * 2]);
        const int low = digit(text[2 + i * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = high * 16 + low;
    }
    return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

std::optional<SceneConfig> SceneConfig::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> document = ReadJsonFile(file, error);
    if (!document) return std::nullopt;
    const json& root = *document;

    // Starts from the defaults in the header, but none survives in a returned config, as each
    // field has to be found in the file.
    SceneConfig c;
    Reader r(root, file.string());
    r.Number("camera.height", c.camera.height, 1, 10000);
    r.Number("camera.startSize", c.camera.startSize, 1, 1000);
    r.Number("camera.duelSize", c.camera.duelSize, 1, 1000);
    if (const json* n = r.Find("camera.duelPosition")) r.Vec3(*n, "camera.duelPosition", c.camera.duelPosition, 1000);

    r.Number("colliders.head", c.colliders.head, 0.01f, 100);
    r.Number("colliders.piece", c.colliders.piece, 0.01f, 100);
    r.Number("colliders.orbPerScale", c.colliders.orbPerScale, 0.001f, 10);
    r.Number("colliders.foodDetector", c.colliders.foodDetector, 0.01f, 100);
    r.Number("colliders.botSensor", c.colliders.botSensor, 0.01f, 200);
    r.Number("colliders.botSensorGrowth", c.colliders.botSensorGrowth, 0, 1);
    // Compared only while no error is recorded, because after one either value may still be the
    // header's default. Equal radii are refused too.
    if (r.Error().empty() && c.colliders.foodDetector <= c.colliders.head)
        r.Fail("colliders.foodDetector", "must be larger than colliders.head, or no pull is ever seen");

    r.Number("snake.maxSnakeScale", c.snake.maxSnakeScale, 1, 100);
    r.Integer("snake.pointsForScale", c.snake.pointsForScale, 1, 1000000);
    r.Number("snake.scaleOffset", c.snake.scaleOffset, 0, 10);
    r.Bool("snake.useLastSnakePoints", c.snake.useLastSnakePoints);

    r.Integer("food.foodQuantity", c.food.foodQuantity, 0, 100000);
    r.Number("food.minFoodSize", c.food.minFoodSize, 0.01f, 100);
    r.Number("food.maxFoodSize", c.food.maxFoodSize, 0.01f, 100);
    if (r.Error().empty() && c.food.minFoodSize > c.food.maxFoodSize)
        r.Fail("food.minFoodSize", "must not be larger than food.maxFoodSize");
    if (const json* n = r.Find("food.foodColors")) {
        if (!n->is_array() || n->empty() || n->size() > 64)
            r.Fail("food.foodColors", "must be a list of 1 to 64 colours");
        else
            for (std::size_t i = 0; i < n->size(); ++i) {
                Color col;
                // A bad colour leaves the list short, but the recorded error makes Load() return
                // nothing in the end.
                if (r.Colour((*n)[i], "food.foodColors." + std::to_string(i), col)) c.food.foodColors.push_back(col);
            }
    }

    if (const json* n = r.Find("playerSpawnPoints")) {
        if (!n->is_array() || n->empty() || n->size() > 1000)
            r.Fail("playerSpawnPoints", "must be a list of 1 to 1000 points");
        else
            for (std::size_t i = 0; i < n->size(); ++i) {
                const std::string path = "playerSpawnPoints." + std::to_string(i);
                const json& p = (*n)[i];
                PlayerSpawnPointConfig sp;
                if (!p.is_object() || !p.contains("position") || !p.contains("baby")) {
                    r.Fail(path, "needs \"position\" and \"baby\"");
                    break;
                }
                if (r.GroundPoint(p["position"], path + ".position", sp.position) &&
                    r.GroundPoint(p["baby"], path + ".baby", sp.baby))
                    c.playerSpawnPoints.push_back(sp);
            }
    }
    if (const json* n = r.Find("aiSpawnPoints")) {
        // Unlike the player's list, this one may be empty.
        if (!n->is_array() || n->size() > 1000) r.Fail("aiSpawnPoints", "must be a list of at most 1000 points");
        else
            for (std::size_t i = 0; i < n->size(); ++i) {
                engine::float3 p;
                if (r.GroundPoint((*n)[i], "aiSpawnPoints." + std::to_string(i), p)) c.aiSpawnPoints.push_back(p);
            }
    }

    r.Integer("population.maxPopulation", c.population.maxPopulation, 1, 40);
    r.Integer("population.small", c.population.small, 0, 40);
    r.Integer("population.medium", c.population.medium, 0, 40);
    r.Integer("population.big", c.population.big, 0, 40);
    r.Integer("population.reallybig", c.population.reallybig, 0, 40);
    r.Integer("population.superbig", c.population.superbig, 0, 40);

    if (const json* n = r.Find("duel.positions")) {
        // The size must match the fixed array of four, which the loop below indexes without
        // further checks.
        if (!n->is_array() || n->size() != 4) r.Fail("duel.positions", "must hold exactly 4 points");
        else
            for (std::size_t i = 0; i < 4; ++i)
                r.GroundPoint((*n)[i], "duel.positions." + std::to_string(i), c.duel.positions[i]);
    }
    r.Number("duel.countdownValue", c.duel.countdownValue, 0, 60);
    r.Number("duel.timerCount", c.duel.timerCount, 1, 3600);

    r.Bool("achievements.ifAchievementReportingEnabled", c.achievements.ifAchievementReportingEnabled);

    if (!r.Error().empty()) {
        error = r.Error();
        return std::nullopt;
    }
    return c;
}

// The first call loads the file and later calls return the same object. C++ runs the initialiser
// of a local static once even if several threads arrive together.
const SceneConfig& SceneConfig::Default() {
    // Authored data never changes while the program runs, so loading it once is safe to share.
    static const SceneConfig scene = LoadRequiredAsset("scene.json", Load);
    return scene;
}
