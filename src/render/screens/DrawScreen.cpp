/*
 * Picks the drawing function for a screen from the object's runtime type. DrawScreen offers the
 * screen to each function in turn, and As calls the one whose parameter type the screen can be
 * cast to. The headers are all needed because a dynamic_cast wants the complete class, where
 * DrawScreen.h only declares the names. A new kind of screen needs its header and its line here,
 * or it draws nothing.
 */
#include "render/screens/DrawScreen.h"

#include "game/screens/AdPlaceholderCard.h"
#include "game/screens/BundleCard.h"
#include "game/screens/GiftLayer.h"
#include "game/screens/RewardPanelCard.h"
#include "game/screens/DailyCard.h"
#include "game/screens/DuelPrepCard.h"
#include "game/screens/DuelResultCard.h"
#include "game/screens/GameOverCard.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/LeaderBoardCard.h"
#include "game/screens/LoadingCard.h"
#include "game/screens/MatchLayer.h"
#include "game/screens/PublisherCards.h"
#include "game/screens/SettingsCard.h"
#include "game/screens/RingsScreen.h"
#include "game/screens/SkinsScreen.h"
#include "game/screens/ServiceBoardsCard.h"
#include "game/screens/MaskBuyCard.h"
#include "game/screens/MasksScreen.h"
#include "game/screens/MessageCard.h"
#include "game/screens/RecordsCard.h"
#include "game/screens/PromoCard.h"
#include "game/screens/TeamWindowCard.h"
#include "game/screens/ToastLayer.h"

namespace render::screens {
namespace {

// T is deduced from the drawing function alone, so a line below names no type. The pointer form of
// dynamic_cast gives null on a mismatch, which makes the call do nothing.
template <class T>
void As(ScreenRenderer& r, const Screen& screen, void (*draw)(ScreenRenderer&, const T&)) {
    if (const auto* s = dynamic_cast<const T*>(&screen)) draw(r, *s);
}

} // namespace

// There is no early return: a class derived from two of the listed types would be drawn by both
// functions, in this order.
void DrawScreen(ScreenRenderer& r, const Screen& screen) {
    As(r, screen, DrawHome);
    As(r, screen, DrawMatchLayer);
    As(r, screen, DrawDuelPrep);
    As(r, screen, DrawTeamWindow);
    As(r, screen, DrawGameOver);
    As(r, screen, DrawDuelResult);
    As(r, screen, DrawLoading);
    As(r, screen, DrawSettings);
    As(r, screen, DrawSkins);
    As(r, screen, DrawRings);
    As(r, screen, DrawMasks);
    As(r, screen, DrawMaskBuy);
    As(r, screen, DrawToast);
    As(r, screen, DrawLeaderBoard);
    As(r, screen, DrawServiceBoards);
    As(r, screen, DrawAdPlaceholder);
    As(r, screen, DrawGifts);
    As(r, screen, DrawRewardPanel);
    As(r, screen, DrawBundle);
    As(r, screen, DrawDaily);
    As(r, screen, DrawMessage);
    As(r, screen, DrawRecords);
    As(r, screen, DrawPromo);
    As(r, screen, DrawTipPanel);
    As(r, screen, DrawFreeSkin);
    As(r, screen, DrawNotEnough);
    As(r, screen, DrawPublisherPage);
    As(r, screen, DrawPublisherCorner);
}

} // namespace render::screens
