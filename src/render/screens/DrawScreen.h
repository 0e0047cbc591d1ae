#pragma once
// The drawing function of every screen and card, one a file in this folder, each reading its screen
// through a const reference and drawing with the screen renderer's primitives.
#include <imgui.h>

#include "render/ui/ScreenRenderer.h"
#include "render/ui/UiFonts.h"

namespace render::ui {
class ScreenRenderer;
}
class AdPlaceholderCard;
class BundleCard;
class GiftLayer;
class RewardPanelCard;
class DailyCard;
class DuelPrepCard;
class DuelResultCard;
class GameOverCard;
class HomeScreen;
class LeaderBoardCard;
class LoadingCard;
class LooknFeelDisplay;
class RingsScreen;
class SkinsScreen;
class MasksScreen;
class MaskBuyCard;
class MatchLayer;
class MessageCard;
class SettingsCard;
class RecordsCard;
class PromoCard;
class Screen;
class ServiceBoardsCard;
class TeamWindowCard;
class ToastLayer;
class TipCard;
class FreeSkinCard;
class NotEnoughCard;
class PublisherPageCard;
class PublisherCorner;

namespace render::screens {

using ui::FontSize;
using ui::ScreenRenderer;

// Draws `screen` with the function of its kind; a screen without one draws nothing.
void DrawScreen(ScreenRenderer& r, const Screen& screen);

void DrawHome(ScreenRenderer& r, const HomeScreen& home);
void DrawMatchLayer(ScreenRenderer& r, const MatchLayer& layer);
void DrawDuelPrep(ScreenRenderer& r, const DuelPrepCard& card);
void DrawTeamWindow(ScreenRenderer& r, const TeamWindowCard& card);
void DrawGameOver(ScreenRenderer& r, const GameOverCard& card);
void DrawDuelResult(ScreenRenderer& r, const DuelResultCard& card);
void DrawLoading(ScreenRenderer& r, const LoadingCard& card);
void DrawSettings(ScreenRenderer& r, const SettingsCard& card);
void DrawSkins(ScreenRenderer& r, const SkinsScreen& screen);
void DrawRings(ScreenRenderer& r, const RingsScreen& screen);
void DrawAdPlaceholder(ScreenRenderer& r, const AdPlaceholderCard& card);
void DrawMasks(ScreenRenderer& r, const MasksScreen& screen);
void DrawMaskBuy(ScreenRenderer& r, const MaskBuyCard& card);
void DrawTipPanel(ScreenRenderer& r, const TipCard& card);
void DrawFreeSkin(ScreenRenderer& r, const FreeSkinCard& card);
void DrawNotEnough(ScreenRenderer& r, const NotEnoughCard& card);
void DrawPublisherPage(ScreenRenderer& r, const PublisherPageCard& card);
void DrawPublisherCorner(ScreenRenderer& r, const PublisherCorner& corner);
void DrawGifts(ScreenRenderer& r, const GiftLayer& layer);
void DrawRewardPanel(ScreenRenderer& r, const RewardPanelCard& card);
void DrawBundle(ScreenRenderer& r, const BundleCard& card);

// The snake preview with its head at `head` and balls `ball` pixels across, trailing to the left.
void DrawPreview(ScreenRenderer& r, const LooknFeelDisplay& preview, ImVec2 head, float ball);
void DrawToast(ScreenRenderer& r, const ToastLayer& toast);
void DrawLeaderBoard(ScreenRenderer& r, const LeaderBoardCard& card);
void DrawServiceBoards(ScreenRenderer& r, const ServiceBoardsCard& card);
// The balance, the daily button and the free gift, over the home screen.
// Where the home screen places the rewards: the egg balance's right edge and top, the daily
// button and the free gift.
struct HomeRewardPlaces {
    float eggsRight = 0, eggsTop = 0;
    ui::Rect daily, gift;
};
void DrawHomeRewards(ScreenRenderer& r, const HomeScreen& home, const HomeRewardPlaces& places);
void DrawDaily(ScreenRenderer& r, const DailyCard& card);
void DrawMessage(ScreenRenderer& r, const MessageCard& card);
void DrawRecords(ScreenRenderer& r, const RecordsCard& card);
void DrawPromo(ScreenRenderer& r, const PromoCard& card);

} // namespace render::screens
