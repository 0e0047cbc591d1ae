#include "render/GameRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "controls/CameraManager.h"
#include "customisation/SkinManager.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/DuelModeController.h"
#include "game/Game.h"
#include "render/Pictures.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "core/Material.h"
#include "snake/SnakeSpawner.h"

namespace render {
namespace {

// Layers of the arena batch, bottom first. Within the body layer the balls go by their height (each
// piece a little below the one ahead of it); within the head layer by snake, each head's ball, then
// its mask or eyes, then the pupils.
enum Layer : std::uint64_t { kOrbLayer, kGlowLayer, kBodyLayer, kHeadLayer, kCrownLayer, kLabelLayer };

std::uint64_t Order(Layer layer, float height, int snake, int sub) {
    // Heights are thousandths of a unit apart; keep five decimals.
    const auto h = static_cast<std::int64_t>(std::lround(static_cast<double>(height) * 100000.0));
    const auto biased = static_cast<std::uint64_t>(std::clamp<std::int64_t>(h + (1LL << 30), 0, (1LL << 31) - 1));
    return (static_cast<std::uint64_t>(layer) << 60) | (biased << 20) |
           (static_cast<std::uint64_t>(snake & 0xff) << 4) | static_cast<std::uint64_t>(sub & 0xf);
}

std::uint32_t Pack(const Color& c) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

Color Unpack(std::uint32_t p) {
    return {((p >> 24) & 0xff) / 255.0f, ((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f};
}

SDL_Color ToSdl(const Color& c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

constexpr int kLargestExact = 200;

// The picture size for something drawn `pixels` across: small pictures for small sprites, so the
// scaling never has to shrink a picture by much more than half.
int SizeClass(float pixels) {
    if (pixels <= 34) return 32;
    if (pixels <= 68) return 64;
    return 128;
}

// The picture size for a ball or glow drawn `pixels` across: its own size, to the pixel, up to the
// largest class (the many balls of a snake then go to the screen unscaled); larger ones scaled.
int BallSize(float pixels) {
    // Larger ones in steps of two or four pixels, drawn at their picture's size (a pixel or two
    // off, unseen), so that fewer sizes come and go as the view zooms.
    const int step = pixels > 128 ? 4 : pixels > 64 ? 2 : 1;
    const int exact = static_cast<int>(std::lround(pixels / static_cast<float>(step))) * step;
    return exact >= 4 && exact <= kLargestExact ? exact : SizeClass(pixels);
}

// How far a sprite's size may be from its picture's and still be drawn at the picture's size.
float SnapReach(float pixels) { return pixels > 128 ? 2.01f : pixels > 64 ? 1.01f : 0.5f; }

const Material* MaterialOf(const engine::World& world, const MaterialTable& table, engine::Entity visual) {
    const auto* look = world.TryGet<RenderMaterial>(visual);
    return look != nullptr ? table.Get(look->material) : nullptr;
}

const ECSSnake* SnakeOf(const SnakeSpawner& spawner, int snakeId, engine::Entity head) {
    if (snakeId < 0 || snakeId >= SnakeSpawner::kSnakeSlots) return nullptr;
    const auto& snake = spawner.snakes[static_cast<std::size_t>(snakeId)];
    return snake && snake->snakeHead == head ? snake.get() : nullptr;
}

// How much of an orb's picture is drawn, across: outside it the halo is under 1.5/255.
constexpr float kOrbShown = 0.8f;

// A steady pseudo-random phase for an entity, so that the orbs twinkle out of step.
float Phase(engine::Entity e) { return static_cast<float>(((e.index * 2654435761u) >> 16) & 0xffff) / 65536.0f * 6.2831853f; }

} // namespace

GameRenderer::GameRenderer(SDL_Renderer* renderer, TintMode tint, int atlasSize)
    : renderer_(renderer), tint_(tint), atlas_(renderer, atlasSize), masks_(MaskCatalog::LoadDefault()) {
    assert(renderer != nullptr && "the game renderer draws through an SDL renderer");
}

void GameRenderer::Forget() {
    history_.Clear();
    cameraBefore_ = {};
}

void GameRenderer::Remember(const Game& game) {
    history_.Remember(game.world);
    cameraBefore_ = {true, engine::XZ(game.camera.position), game.camera.orthographicSize};
}

View GameRenderer::ViewOf(const Game& game, int width, int height, float alpha) const {
    View view;
    view.width = width;
    view.height = height;
    view.center = engine::XZ(game.camera.position);
    view.halfSize = game.camera.orthographicSize;
    // A camera that jumped (a new match, the duel) is not swept across the arena.
    if (cameraBefore_.known && alpha < 1 &&
        engine::DistanceSq(cameraBefore_.center, view.center) < MotionHistory::kMaxStep * MotionHistory::kMaxStep) {
        view.center = engine::Lerp(cameraBefore_.center, view.center, alpha);
        view.halfSize = engine::Lerp(cameraBefore_.size, view.halfSize, alpha);
    }
    view.halfSize = std::max(view.halfSize, 1.0f);
    return view;
}

std::optional<GameRenderer::DrawnHead> GameRenderer::HeadOf(int snakeId) const {
    if (snakeId < 0 || snakeId >= static_cast<int>(heads_.size())) return std::nullopt;
    return heads_[static_cast<std::size_t>(snakeId)];
}

std::optional<SDL_Rect> GameRenderer::Tile(Picture picture, std::uint32_t param, int size) {
    const std::uint64_t key = (static_cast<std::uint64_t>(picture) << 56) | (static_cast<std::uint64_t>(size) << 40) |
                              static_cast<std::uint64_t>(param);
    if (const auto it = tiles_.find(key); it != tiles_.end()) return it->second;
    if (atlasFull_) return std::nullopt;

    SurfacePtr painted;
    switch (picture) {
        case Picture::Ball: painted = PaintBall(size, Unpack(param)); break;
        case Picture::WhiteBall: painted = PaintBall(size, Color::White(), false); break;
        case Picture::Glow: painted = PaintGlow(size); break;
        case Picture::Orb: painted = PaintOrb(size, Unpack(param)); break;
        case Picture::WhiteOrb: painted = PaintOrb(size, Color::White()); break;
        case Picture::Crown: painted = PaintCrown(size); break;
        case Picture::EyeWhite: painted = PaintEyeWhite(size); break;
        case Picture::Pupil: painted = PaintPupil(size); break;
        case Picture::Ring: painted = PaintRing(size); break;
        case Picture::Mask: {
            const std::string_view emoji = masks_.Emoji(static_cast<int>(param >> 16), static_cast<int>(param & 0xffff));
            painted = emoji_.Paint(emoji, size);
            break;
        }
    }
    if (!painted) {
        // Nothing to show (a mask the font lacks): remember that, so it is not tried every frame.
        tiles_[key] = SDL_Rect{0, 0, 0, 0};
        return tiles_[key];
    }
    const std::optional<SDL_Rect> place = atlas_.Add(*painted);
    if (!place) {
        atlasFull_ = true;
        return std::nullopt;
    }
    tiles_[key] = *place;
    return place;
}

std::optional<SDL_Rect> GameRenderer::SizedTile(Picture picture, std::uint32_t param, float pixels) {
    const int exact = BallSize(pixels);
    const std::uint64_t key = (static_cast<std::uint64_t>(picture) << 56) | (static_cast<std::uint64_t>(exact) << 40) |
                              static_cast<std::uint64_t>(param);
    // A few new sizes are painted a frame (the view zooms smoothly); until then the size class's
    // picture is scaled to it.
    if (tiles_.contains(key) || exactPaints_ > 0) {
        if (!tiles_.contains(key)) --exactPaints_;
        return Tile(picture, param, exact);
    }
    return Tile(picture, param, SizeClass(pixels));
}

std::optional<SDL_Rect> GameRenderer::Label(const std::string& text) {
    if (text.empty() || !labelPainter_) return std::nullopt;
    if (const auto it = labels_.find(text); it != labels_.end()) return it->second;
    if (atlasFull_) return std::nullopt;
    const SurfacePtr painted = labelPainter_->Paint(text);
    if (!painted) return std::nullopt;
    const std::optional<SDL_Rect> place = atlas_.Add(*painted);
    if (!place) {
        atlasFull_ = true;
        return std::nullopt;
    }
    labels_[text] = *place;
    return place;
}

void GameRenderer::AddSprite(std::uint64_t order, SDL_FPoint center, float w, float h, const SDL_Rect& src,
                             SDL_Color color, const View& view) {
    if (src.w <= 0 || color.a == 0) return;
    SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    // A picture painted at the size it is drawn goes to the screen a pixel to a texel, on whole
    // pixels: the software renderer then copies it instead of scaling it into a scratch picture
    // first.
    if (std::fabs(w - static_cast<float>(src.w)) < SnapReach(w) && std::fabs(h - static_cast<float>(src.h)) < SnapReach(h)) {
        dst = {std::floor(center.x - static_cast<float>(src.w) * 0.5f + 0.5f),
               std::floor(center.y - static_cast<float>(src.h) * 0.5f + 0.5f), static_cast<float>(src.w),
               static_cast<float>(src.h)};
    }
    if (dst.x + dst.w < 0 || dst.y + dst.h < 0 || dst.x > static_cast<float>(view.width) ||
        dst.y > static_cast<float>(view.height))
        return;
    sprites_.push_back({order, dst, src, color});
}

void GameRenderer::AddOrbs(const Game& game, const View& view, float alpha, double seconds) {
    const FoodSpawner* food = game.scene.Find<FoodSpawner>();
    const SnakeSpawner* spawner = game.scene.Find<SnakeSpawner>();
    if (spawner == nullptr || food == nullptr) return;
    const float ppu = view.PixelsPerUnit();
    // Cull in world space first: most of the field is off screen. The largest orb, a dropped one
    // of twice the field's largest size, twinkling, reaches this far from its middle.
    const float reach = kOrbSizePerScale * food->maxFoodSize * 1.1f;
    const float hw = view.HalfWidth() + reach, hh = view.HalfHeight() + reach;
    game.world.Each<const engine::Translation, const engine::NonUniformScale, const FoodData, const RenderMaterial>(
        [&](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s, const FoodData&,
            const RenderMaterial& look) {
            if (std::fabs(t.value.x - view.center.x) > hw || std::fabs(t.value.z - view.center.y) > hh) return;
            const Material* material = spawner->materials.Get(look.material);
            if (material == nullptr) return;
            const Pose pose = history_.Between(e, {engine::XZ(t.value), s.value.x, {0, 1}}, alpha);
            const float twinkle = 1 + 0.09f * static_cast<float>(std::sin(seconds * 1.9 + Phase(e)));
            const float px = kOrbSizePerScale * pose.size * ppu * twinkle;
            if (px < 1) return;
            const int size = SizeClass(px);
            const bool pretinted = tint_ == TintMode::Pretinted;
            const std::optional<SDL_Rect> tile =
                Tile(pretinted ? Picture::Orb : Picture::WhiteOrb, pretinted ? Pack(material->color) : 0, size);
            if (!tile) return;
            // Only the middle of the picture: the halo's outer ring is almost clear but would be
            // blended all the same, and the halos of a dead snake's orbs pile up many deep.
            const int inset = static_cast<int>(static_cast<float>(tile->w) * (1 - kOrbShown) * 0.5f);
            const SDL_Rect shown{tile->x + inset, tile->y + inset, tile->w - 2 * inset, tile->h - 2 * inset};
            const float shownPx = px * static_cast<float>(shown.w) / static_cast<float>(tile->w);
            const engine::float2 c = view.ToScreen(pose.position);
            AddSprite(Order(kOrbLayer, 0, 0, 0), {c.x, c.y}, shownPx, shownPx, shown,
                      pretinted ? kWhite : ToSdl(material->color), view);
            ++stats_.orbs;
        });
}

void GameRenderer::AddSnakes(const Game& game, const View& view, float alpha) {
    const SnakeSpawner* spawner = game.scene.Find<SnakeSpawner>();
    if (spawner == nullptr) return;
    const engine::World& world = game.world;
    const MaterialTable& table = spawner->materials;
    const float ppu = view.PixelsPerUnit();
    const bool pretinted = tint_ == TintMode::Pretinted;
    // Cull generously in world space: a big snake's balls reach far from their centres.
    const float hw = view.HalfWidth(), hh = view.HalfHeight();

    // A dead snake's body flashes while it dissolves.
    const auto Flash = [&](int snakeId) {
        const ECSSnake* snake = snakeId >= 0 && snakeId < SnakeSpawner::kSnakeSlots
                                    ? spawner->snakes[static_cast<std::size_t>(snakeId)].get()
                                    : nullptr;
        if (snake == nullptr || !snake->isDestroyed) return 0.0f;
        return 0.55f * static_cast<float>(0.5 + 0.5 * std::sin(seconds_ * 22.0));
    };
    // A meal (the points going up) swells the head for a moment.
    const auto Pulse = [&](int snakeId, engine::Entity head, const engine::World& w) {
        if (snakeId < 0 || snakeId >= static_cast<int>(looks_.size())) return 0.0f;
        SnakeLook& look = looks_[static_cast<std::size_t>(snakeId)];
        const auto* points = w.TryGet<SnakePointsData>(head);
        const int now = points != nullptr ? points->points : 0;
        if (look.head != head) {
            look = {head, now, -1};
        } else if (now > look.points) {
            look.pulseStart = seconds_;
        }
        look.points = now;
        if (look.pulseStart < 0) return 0.0f;
        const float t = static_cast<float>(seconds_ - look.pulseStart) / kEatPulseSeconds;
        return t >= 1 || t < 0 ? 0.0f : kEatPulse * std::sin(t * engine::kPi);
    };

    // One ball with its glow; `layer` and `sub` place it in the batch.
    const auto ball = [&](const Pose& pose, engine::Entity ballVisual, engine::Entity glowVisual, Layer layer, int snake,
                          float scaleY, float flash) -> std::optional<SDL_FPoint> {
        const float reach = kGlowDiameter * pose.size;
        if (std::fabs(pose.position.x - view.center.x) > hw + reach ||
            std::fabs(pose.position.y - view.center.y) > hh + reach)
            return std::nullopt;
        const engine::float2 c = view.ToScreen(pose.position);
        const SDL_FPoint center{c.x, c.y};
        if (const Material* glow = MaterialOf(world, table, glowVisual); glow != nullptr && glow->color.a > 0.01f) {
            const float px = kGlowDiameter * pose.size * ppu;
            if (const auto tile = SizedTile(Picture::Glow, 0, px))
                AddSprite(Order(kGlowLayer, 0, snake, 0), center, px, px, *tile,
                          SDL_Color{255, 255, 255, static_cast<Uint8>(std::lround(glow->color.a * 230))}, view);
        }
        const Material* color = MaterialOf(world, table, ballVisual);
        if (color == nullptr) return center;
        const float px = kBallDiameter * pose.size * ppu;
        const auto tile = SizedTile(pretinted ? Picture::Ball : Picture::WhiteBall, pretinted ? Pack(color->color) : 0, px);
        if (!tile) return center;
        const auto* local = world.TryGet<engine::Translation>(ballVisual);
        const float height = (local != nullptr ? local->value.y : 0) * scaleY;
        const bool head = layer == kHeadLayer;
        const std::uint64_t order = head ? Order(kHeadLayer, 0, snake, 1) : Order(kBodyLayer, height, snake, 0);
        AddSprite(order, center, px, px, *tile, pretinted ? kWhite : ToSdl(color->color), view);
        ++stats_.balls;
        if (flash > 0) {
            if (const auto white = SizedTile(Picture::WhiteBall, 0, px))
                AddSprite(head ? Order(kHeadLayer, 0, snake, 2) : Order(kBodyLayer, height, snake, 1), center, px, px,
                          *white, SDL_Color{255, 255, 255, static_cast<Uint8>(flash * 255)}, view);
        }
        return center;
    };

    world.Each<const engine::Translation, const engine::NonUniformScale, const PieceData, const SnakeBallColorData,
               const SnakeGlowData>([&](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s,
                                        const PieceData& piece, const SnakeBallColorData& b, const SnakeGlowData& g) {
        const Pose pose = history_.Between(e, {engine::XZ(t.value), s.value.x, {0, 1}}, alpha);
        ball(pose, b.snakeBallEntity, g.glowEntity, kBodyLayer, piece.snakeId, s.value.y, Flash(piece.snakeId));
    });

    heads_.fill(std::nullopt);
    names_.clear();
    const float labelOffset = static_cast<float>(labelPainter_ ? labelPainter_->PixelHeight() : 0);
    world.Each<const engine::Translation, const engine::NonUniformScale, const engine::Rotation, const SnakeHeadData,
               const SnakeBallColorData, const SnakeGlowData>(
        [&](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s, const engine::Rotation& r,
            const SnakeHeadData& head, const SnakeBallColorData& b, const SnakeGlowData& g) {
            const engine::float3 f = r.value.Forward();
            const engine::float2 heading =
                engine::LengthSq(engine::XZ(f)) > 1e-8f ? engine::Normalize(engine::XZ(f)) : engine::float2{0, 1};
            Pose pose = history_.Between(e, {engine::XZ(t.value), s.value.x, heading}, alpha);
            pose.size *= 1 + Pulse(head.snakeId, e, world);
            const std::optional<SDL_FPoint> at =
                ball(pose, b.snakeBallEntity, g.glowEntity, kHeadLayer, head.snakeId, s.value.y, Flash(head.snakeId));
            if (!at) return;
            const SDL_FPoint center = *at;
            const float diameter = kBallDiameter * pose.size * ppu;
            const ECSSnake* snake = SnakeOf(*spawner, head.snakeId, e);
            const bool mine = world.Has<PlayerData>(e);
            if (mine) {
                const float px = diameter * kPlayerRing;
                if (const auto tile = Tile(Picture::Ring, 0, SizeClass(px)))
                    AddSprite(Order(kHeadLayer, 0, head.snakeId, 0), center, px, px, *tile, SDL_Color{255, 255, 255, 200}, view);
            }
            if (head.snakeId >= 0 && head.snakeId < static_cast<int>(heads_.size()))
                heads_[static_cast<std::size_t>(head.snakeId)] = DrawnHead{center, diameter};

            // The mask picture, or eyes looking along the heading.
            bool masked = false;
            if (const auto* link = world.TryGet<SnakeMaskData>(e)) {
                const Material* mask = MaterialOf(world, table, link->entityData);
                if (mask != nullptr && mask->mask) {
                    const float px = kMaskDiameter * pose.size * ppu;
                    const std::uint32_t id = (static_cast<std::uint32_t>(mask->mask->category) << 16) |
                                             static_cast<std::uint32_t>(mask->mask->number & 0xffff);
                    if (const auto tile = Tile(Picture::Mask, id, SizeClass(px)); tile && tile->w > 0) {
                        AddSprite(Order(kHeadLayer, 0, head.snakeId, 3), center, px, px, *tile, kWhite, view);
                        masked = true;
                    }
                }
            }
            if (!masked) {
                const engine::float2 forward{pose.heading.x, -pose.heading.y};  // screen y grows downwards
                const engine::float2 side{-forward.y, forward.x};
                const float radius = diameter * 0.5f;
                const float eye = radius * 0.72f, pupil = eye * 0.56f;
                const auto eyeTile = Tile(Picture::EyeWhite, 0, SizeClass(eye));
                const auto pupilTile = Tile(Picture::Pupil, 0, SizeClass(pupil));
                for (const float k : {-1.0f, 1.0f}) {
                    const engine::float2 c = engine::float2{center.x, center.y} + forward * (radius * 0.28f) + side * (k * radius * 0.43f);
                    const engine::float2 p = c + forward * (eye * 0.2f);
                    if (eyeTile) AddSprite(Order(kHeadLayer, 0, head.snakeId, 3), {c.x, c.y}, eye, eye, *eyeTile, kWhite, view);
                    if (pupilTile)
                        AddSprite(Order(kHeadLayer, 0, head.snakeId, 4), {p.x, p.y}, pupil, pupil, *pupilTile, kWhite, view);
                }
            }

            // The crown floats above the leader's head, upright whichever way the head turns.
            float crownReach = 0;  // how far the crown stands above the head's middle
            if (const auto* link = world.TryGet<SnakeCrownData>(e)) {
                const Material* crown = MaterialOf(world, table, link->crownEntity);
                if (crown != nullptr && crown->kind == MaterialKind::Crown && crown->color.a > 0) {
                    const float px = kCrownSize * pose.size * ppu;
                    crownReach = diameter * 0.78f + px * 0.5f;
                    if (const auto tile = Tile(Picture::Crown, 0, SizeClass(px)))
                        AddSprite(Order(kCrownLayer, 0, head.snakeId, 0), {center.x, center.y - diameter * 0.78f}, px, px,
                                  *tile, kWhite, view);
                }
            }

            // The name just below the head, the player's in gold; in a team match the team's badge
            // beside it. A name that would leave the picture goes above the head, and stays
            // inside the picture's sides.
            if (snake != nullptr && !snake->snakeName.empty()) {
                if (const auto tile = Label(snake->snakeName)) {
                    const float w = static_cast<float>(tile->w), h = static_cast<float>(tile->h);
                    const std::optional<TeamBadge> badge = BadgeOf(*snake);
                    const float badgeW = badge ? h * kBadgeShare + h * 0.2f : 0;
                    const float halfAll = (w + badgeW) * 0.5f;
                    float y = center.y + diameter * 0.5f + labelOffset * 0.2f + h * 0.5f;
                    if (y + h * 0.5f > static_cast<float>(view.height))
                        y = center.y - std::max(diameter * 0.5f, crownReach) - h * 0.5f;
                    const float mid = std::clamp(center.x, halfAll, std::max(halfAll, static_cast<float>(view.width) - halfAll));
                    const float nameX = mid - halfAll + badgeW + w * 0.5f;
                    AddSprite(Order(kLabelLayer, 0, head.snakeId, 1), {nameX, y}, w, h, *tile,
                              mine ? SDL_Color{255, 214, 90, 255} : kWhite, view);
                    ++stats_.labels;
                    names_.push_back({head.snakeId, SDL_FRect{mid - halfAll, y - h * 0.5f, 2 * halfAll, h}, badge.has_value()});
                    if (badge) {
                        const float px = h * kBadgeShare;
                        const SDL_FPoint spot{mid - halfAll + px * 0.5f, y};
                        if (const auto disc = Tile(Picture::Ball, Pack(badge->color), SizeClass(px)))
                            AddSprite(Order(kLabelLayer, 0, head.snakeId, 2), spot, px, px, *disc, kWhite, view);
                        if (const auto letter = Label(badge->letter)) {
                            const float lw = static_cast<float>(letter->w) * kBadgeLetter, lh = static_cast<float>(letter->h) * kBadgeLetter;
                            AddSprite(Order(kLabelLayer, 0, head.snakeId, 3), spot, lw, lh, *letter, kWhite, view);
                        }
                    }
                }
            }
        });
}

std::optional<GameRenderer::TeamBadge> GameRenderer::BadgeOf(const ECSSnake& snake) {
    if (snake.team.empty()) return std::nullopt;
    TeamBadge badge{snake.team.substr(0, 1), Color::White()};
    if (const SkinManager* skins = SkinManager::_instance) {
        const auto colors = skins->GetTeamBasedColorTemplate(badge.letter);
        if (colors && !colors->colors.empty()) badge.color = colors->colors.front();
    }
    badge.color.a = 1;
    return badge;
}

void GameRenderer::Build(const Game& game, const View& view, float alpha) {
    sprites_.clear();
    stats_.balls = stats_.orbs = stats_.labels = 0;
    const double seconds = game.scene.time.time + static_cast<double>(alpha) * game.FrameDelta();
    seconds_ = seconds;
    AddOrbs(game, view, alpha, seconds);
    AddSnakes(game, view, alpha);
}

namespace {

// One side of a sprite cut back to the picture's edge: `lo` and `hi` are its ends on the screen,
// `srcLo` and `srcHi` its ends in the picture. Whole texels only are cut, so that what remains is
// sampled as before; the part kept reaches past the edge by two pixels (the renderer rounds the
// quad's start and size down to whole pixels) and less than one texel more.
void CutToScreen(float& lo, float& hi, int& srcLo, int& srcHi, float screen) {
    constexpr float kPast = 2;
    const float perTexel = (hi - lo) / static_cast<float>(srcHi - srcLo);
    if (perTexel <= 0) return;
    if (lo < -kPast) {
        const int cut = std::min(static_cast<int>(std::floor((-kPast - lo) / perTexel)), srcHi - srcLo - 1);
        srcLo += cut;
        lo += static_cast<float>(cut) * perTexel;
    }
    if (hi > screen + kPast) {
        const int cut = std::min(static_cast<int>(std::floor((hi - screen - kPast) / perTexel)), srcHi - srcLo - 1);
        srcHi -= cut;
        hi -= static_cast<float>(cut) * perTexel;
    }
}

} // namespace

void GameRenderer::Submit(SDL_Renderer* renderer, const View& view) {
    std::stable_sort(sprites_.begin(), sprites_.end(), [](const Sprite& a, const Sprite& b) { return a.order < b.order; });
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(sprites_.size() * 4);
    indices_.reserve(sprites_.size() * 6);
    const float inv = 1.0f / static_cast<float>(atlas_.Size());
    const auto width = static_cast<float>(view.width), height = static_cast<float>(view.height);
    for (const Sprite& s : sprites_) {
        float x0 = s.dst.x, y0 = s.dst.y, x1 = s.dst.x + s.dst.w, y1 = s.dst.y + s.dst.h;
        int sx0 = s.src.x, sy0 = s.src.y, sx1 = s.src.x + s.src.w, sy1 = s.src.y + s.src.h;
        // A sprite across the screen's edge is cut back to it: the software renderer scales a
        // picture that sticks out in full before clipping it, and a big snake's balls near the edge
        // are mostly off screen.
        CutToScreen(x0, x1, sx0, sx1, width);
        CutToScreen(y0, y1, sy0, sy1, height);
        const double area = static_cast<double>(x1 - x0) * (y1 - y0);
        stats_.spritePixels += area;
        if (s.order >> 60 == kOrbLayer) stats_.orbPixels += area;
        if (s.order >> 60 == kGlowLayer) stats_.glowPixels += area;
        const float u0 = static_cast<float>(sx0) * inv, v0 = static_cast<float>(sy0) * inv;
        const float u1 = static_cast<float>(sx1) * inv, v1 = static_cast<float>(sy1) * inv;
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back({{x0, y0}, s.color, {u0, v0}});
        vertices_.push_back({{x1, y0}, s.color, {u1, v0}});
        vertices_.push_back({{x1, y1}, s.color, {u1, v1}});
        vertices_.push_back({{x0, y1}, s.color, {u0, v1}});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    stats_.sprites = static_cast<int>(sprites_.size());
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer, atlas_.Texture(), vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
}

void GameRenderer::Draw(SDL_Renderer* renderer, const Game& game, const View& view, float alpha) {
    assert(renderer == renderer_ && "a game renderer draws with the SDL renderer its pictures belong to");
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    stats_ = {};
    const double seconds = game.scene.time.unscaledTime;
    FloorStats floor = arena_.DrawFloor(renderer, view, seconds);
    // A duel's field has its border drawn a little outside the line its heads turn back at.
    if (const FoodSpawner* food = game.scene.Find<FoodSpawner>(); food != nullptr && food->foodSpawnType == FoodSpawnType::DuelMode) {
        const float edge = FoodSpawner::kDuelEdgeMargin * kDuelBorderShare;
        const FloorStats border = arena_.DrawFieldBorder(
            renderer, view, {food->duelModeSpawnSize.x + edge, -food->duelModeSpawnSize.z + edge}, seconds);
        floor.drawCalls += border.drawCalls;
        floor.quads += border.quads;
    }
    stats_.drawCalls = floor.drawCalls;

    // Labels are sized from the picture's shorter side (about 2.4 % of it, never below 12 px).
    const int labelHeight = std::clamp(static_cast<int>(std::lround(view.ShorterSide() * 0.024)), 12, 32);
    if (!labelPainter_ || labelPainter_->PixelHeight() != labelHeight) {
        labelPainter_ = std::make_unique<LabelPainter>(labelHeight);
        labels_.clear();
    }

    if (!atlas_.IsValid()) return;
    atlasFull_ = false;
    exactPaints_ = kExactPaintsPerFrame;
    Build(game, view, alpha);
    if (atlasFull_) {
        // Too many different pictures piled up (colours, names, sizes): start the atlas afresh
        // with what this frame needs.
        atlas_.Clear();
        tiles_.clear();
        labels_.clear();
        atlasFull_ = false;
        stats_.atlasRestarted = true;
        // This frame paints what it needs in the size classes only: one frame's hitch no larger
        // than before the balls had pictures to the pixel.
        exactPaints_ = 0;
        Build(game, view, alpha);
    }
    Submit(renderer, view);
    stats_.quads = floor.quads + stats_.sprites;
}

} // namespace render
