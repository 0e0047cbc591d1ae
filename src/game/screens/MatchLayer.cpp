/*
 * Works out each frame which match overlays are up, from the active flags of the screens and from
 * scene components. Shown is the single source for this: IsUp and Controls both build on it. The
 * text getters read the duel components, kill record and achievement effect directly, and give an
 * empty or zero value when an optional component was not found.
 */
#include "game/screens/MatchLayer.h"

#include "bots/Population.h"
#include "controls/JoyStickManager.h"
#include "game/DuelReadyCountdown.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/TimerCountdown.h"
#include "progress/AchievementManager.h"

MatchLayer::MatchLayer(Game& game, GameManager& gm)
    : Screen("match", 10, false),
      game_(game),
      gm_(gm),
      population_(game.scene.Find<Population>()),
      readyCount_(game.scene.Find<DuelReadyCountdown>()),
      clock_(game.scene.Find<TimerCountdown>()),
      achievements_(game.scene.Find<AchievementManager>()) {
    homeButton.onClick = [this] { gm_.LeaveMatch(); };
}

MatchLayer::Parts MatchLayer::Shown() const {
    const MatchScreens& s = game_.screens;
    Parts p;
    const bool inMatch = s.InGameCanvas.active;
    p.length = inMatch && s.InGameLenghtText.active && !s.InGameLenghtText.text.empty();
    p.scoreboard = inMatch && s.scoreboardCanvas.active;
    p.teamTotals = inMatch && s.scoreboardCanvas_Team.active;
    p.duelBoard = s.scoreboardCanvas_Duel.active;
    p.speed = inMatch && s.Speed.active;
    p.controls = s.InGameJoystickCanvas.active;
    // Reads p.controls, so it has to come after that assignment: the button never shows without
    // the steering controls.
    p.homeButton = s.inGameJoystickHomeButton.active && p.controls;
    p.babyBox = s.babyBox.active && inMatch;
    p.readyCount = s.duelReadyCount.active;
    p.clock = s.duelTimer.active;
    // The limit is exclusive and runs on the realtime clock: a kill at 10.0 is noticed until just
    // before 12.0.
    p.killNotice = inMatch && game_.scene.time.realtimeSinceStartup() - gm_.lastKill.realtime < kKillNoticeSeconds;
    // The controls are looked up only while their canvas is up, so the hint is also off when none
    // are found.
    const JoyStickManager* controls = p.controls ? SteeringControls() : nullptr;
    p.steeringHint = controls != nullptr && controls->steeringHint.Visible();
    p.killText = s.InGameCanvas.active && !KillTextKey().empty();
    return p;
}

bool MatchLayer::IsUp() const {
    const Parts p = Shown();
    // The other parts need no test here, since each already requires InGameCanvas or the controls.
    // The duel board, count and clock can keep the layer up without InGameCanvas.
    return game_.screens.InGameCanvas.active || p.controls || p.duelBoard || p.readyCount || p.clock;
}

void MatchLayer::Controls(std::vector<ScreenControl>& out) {
    if (Shown().homeButton) Add(out, "home", homeButton);
}

BackResult MatchLayer::Back() {
    gm_.LeaveMatch();
    return BackResult::Home;
}

const std::string& MatchLayer::LengthText() const { return game_.screens.InGameLenghtText.text; }

std::string_view MatchLayer::ReadyCountText() const {
    return readyCount_ != nullptr ? std::string_view(readyCount_->countdownText.text) : std::string_view();
}

std::string_view MatchLayer::ClockText() const {
    return clock_ != nullptr ? std::string_view(clock_->timerText.text) : std::string_view();
}

bool MatchLayer::Sprinting() const { return gm_.dev_SpeedUp; }

const std::string& MatchLayer::LastKillName() const { return gm_.lastKill.name; }

const JoyStickManager* MatchLayer::SteeringControls() const {
    // A failed search leaves the pointer null, so the next call searches again; a found object is
    // kept for good.
    if (controls_ == nullptr) controls_ = game_.scene.Find<JoyStickManager>();
    return controls_;
}

std::string_view MatchLayer::KillTextKey() const {
    if (achievements_ == nullptr) return {};
    const int shown = achievements_->textEffect.Shown();
    // A negative index means no text is showing, and must be caught before the cast, which would
    // turn -1 into a huge index.
    return shown < 0 ? std::string_view{} : TextEffect::kTextKeys[static_cast<std::size_t>(shown)];
}

float MatchLayer::KillTextRotation() const {
    if (achievements_ == nullptr) return 0;
    // Takes the effect's age on scene time, the clock shownAt is compared with, not the realtime
    // clock of the kill notice.
    return achievements_->textEffect.Rotation(game_.scene.time.time - achievements_->textEffect.shownAt);
}
