#pragma once
// Draws the arena as a player sees it: the floor, the glowing food orbs, the snakes as chains of
// shaded balls (each piece below the one ahead of it, the heads on top), their glow while sprinting
// or immune, eyes or the mask on each head, the crown on the leader and every snake's name.
//
// Feedback of its own: a meal swells the head for a moment, a dead snake's body flashes while it
// dissolves, and the player's own snake has a ring under its head and a golden name, so that colour
// is never the only cue.
//
// The renderer reads the game through const& and never changes it. Everything but the floor comes
// from one picture atlas and goes out in one SDL_RenderGeometry call of axis-aligned quads, after
// the floor's tiles and its edge. Pictures are made on first use: a ball and an orb pre-tinted for
// each colour (the software renderer blits untinted quads several times faster than tinted ones),
// balls and their glow at the size they are drawn (copied, not scaled), the masks from the emoji
// font, the name labels with SDL2_ttf.
//
// Smooth motion: the simulation runs at its fixed rate and the display at its own. Call Remember()
// right before each simulation frame; Draw() then places every head, piece, orb and the camera at
// `alpha` of the way from the previous simulation frame to the latest one.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ColorTemplate.h"
#include "render/ArenaRenderer.h"
#include "render/Atlas.h"
#include "render/MaskCatalog.h"
#include "render/MotionHistory.h"
#include "render/Text.h"
#include "render/View.h"

class ECSSnake;
class Game;

namespace render {

// How colour reaches a ball or orb: drawn from a picture painted in that colour, or from a white
// picture multiplied by the vertex colour (which loses the white highlight).
enum class TintMode : std::uint8_t { Pretinted, VertexColor };

// What the last frame drew.
struct FrameStats {
    int drawCalls = 0;
    int quads = 0;   // every quad sent: floor tiles, edge segments and sprites
    int sprites = 0;  // quads of the arena batch
    int balls = 0;
    int orbs = 0;
    int labels = 0;
    double spritePixels = 0;  // the area the sprites cover on the screen (to a texel), overlaps counted
    double orbPixels = 0;     // of which the orbs'
    double glowPixels = 0;    // and the glow's
    bool atlasRestarted = false;  // the atlas was full and started afresh for this frame
};

class GameRenderer {
public:
    // Sizes in world units at body scale 1. The balls overlap, so the body reads as one tube.
    static constexpr float kBallDiameter = 4.6f;
    static constexpr float kGlowDiameter = 8.4f;
    static constexpr float kMaskDiameter = 5.2f;
    static constexpr float kCrownSize = 4.6f;
    static constexpr float kOrbSizePerScale = 1.5f;  // an orb's drawn halo per unit of its scale
    static constexpr float kPlayerRing = 1.22f;       // the ring under the player's head, per head size
    static constexpr float kEatPulse = 0.14f;         // a meal swells the head by this much...
    static constexpr float kEatPulseSeconds = 0.22f;  // ...easing back over this long
    static constexpr int kAtlasSize = 2048;
    // A team badge beside a name: a disc this share of the name's height across, in the team's
    // colour, with the team's letter drawn at this share of its label size.
    static constexpr float kBadgeShare = 1.15f;
    static constexpr float kBadgeLetter = 0.8f;
    // A duel's border stands this share of the field's edge margin outside the line where heads
    // turn back, so a head there is drawn inside the border.
    static constexpr float kDuelBorderShare = 0.8f;

    // Makes the atlas (`atlasSize` pixels square) for `renderer`, which must outlive the renderer
    // object.
    explicit GameRenderer(SDL_Renderer* renderer, TintMode tint = TintMode::Pretinted, int atlasSize = kAtlasSize);
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    // Remembers where everything is now. Call right before each game.Frame().
    void Remember(const Game& game);
    // Forgets what was remembered (a new game).
    void Forget();

    // The camera's view on a `width`x`height` picture, `alpha` of the way from the previous
    // simulation frame to the latest. The scene's start view over the centre when there is no camera.
    [[nodiscard]] View ViewOf(const Game& game, int width, int height, float alpha = 1) const;

    // Draws one picture of the arena through `view` (its size is the picture's). `alpha` in 0..1.
    void Draw(SDL_Renderer* renderer, const Game& game, const View& view, float alpha = 1);

    [[nodiscard]] const FrameStats& Stats() const { return stats_; }
    [[nodiscard]] TintMode Tint() const { return tint_; }
    // Where the last frame drew the head of snake `snakeId`, in pixels, and its ball's diameter;
    // nothing when it was not drawn.
    struct DrawnHead {
        SDL_FPoint center;
        float diameter = 0;
    };
    [[nodiscard]] std::optional<DrawnHead> HeadOf(int snakeId) const;
    // Where the last frame drew each snake's name (with its team badge), in pixels.
    struct DrawnName {
        int snakeId = -1;
        SDL_FRect rect;
        bool badge = false;
    };
    [[nodiscard]] const std::vector<DrawnName>& Names() const { return names_; }

private:
    enum class Picture : std::uint8_t { Ball, WhiteBall, Glow, Orb, WhiteOrb, Crown, EyeWhite, Pupil, Mask, Ring };
    struct Sprite {
        std::uint64_t order;
        SDL_FRect dst;
        SDL_Rect src;
        SDL_Color color;
    };
    // What the renderer remembers of each snake slot for its own effects: the eating pulse.
    struct SnakeLook {
        engine::Entity head;
        int points = 0;
        double pulseStart = -1;  // game time of the last meal
    };
    struct CameraPose {
        bool known = false;
        engine::float2 center;
        float size = 30;
    };

    // The team of a snake in a team match, as its badge shows it.
    struct TeamBadge {
        std::string letter;
        Color color;
    };
    [[nodiscard]] static std::optional<TeamBadge> BadgeOf(const ECSSnake& snake);

    // The atlas place of a picture at a size class, painted on first use; nothing when the atlas is
    // full (the frame is then built again on a fresh atlas).
    std::optional<SDL_Rect> Tile(Picture picture, std::uint32_t param, int size);
    // The atlas place of a ball's or glow's picture for `pixels` across: painted at that size, to
    // the pixel (up to kExactPaintsPerFrame new ones a frame), else its size class's.
    std::optional<SDL_Rect> SizedTile(Picture picture, std::uint32_t param, float pixels);
    std::optional<SDL_Rect> Label(const std::string& text);
    void Build(const Game& game, const View& view, float alpha);
    void AddSprite(std::uint64_t order, SDL_FPoint center, float w, float h, const SDL_Rect& src, SDL_Color color,
                   const View& view);
    void AddOrbs(const Game& game, const View& view, float alpha, double seconds);
    void AddSnakes(const Game& game, const View& view, float alpha);
    void Submit(SDL_Renderer* renderer, const View& view);

    SDL_Renderer* renderer_;
    TintMode tint_;
    Atlas atlas_;
    EmojiPainter emoji_;
    MaskCatalog masks_;
    std::unique_ptr<LabelPainter> labelPainter_;
    ArenaRenderer arena_;
    MotionHistory history_;
    CameraPose cameraBefore_;

    std::unordered_map<std::uint64_t, SDL_Rect> tiles_;
    std::unordered_map<std::string, SDL_Rect> labels_;
    bool atlasFull_ = false;
    static constexpr int kExactPaintsPerFrame = 8;
    int exactPaints_ = 0;  // new pictures painted to the pixel still allowed this frame

    std::vector<Sprite> sprites_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::array<std::optional<DrawnHead>, 40> heads_{};
    std::vector<DrawnName> names_;
    std::array<SnakeLook, 40> looks_{};
    double seconds_ = 0;  // game time of the picture being built
    FrameStats stats_;
};

} // namespace render
