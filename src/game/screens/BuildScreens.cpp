/*
 * Joins the finished game objects to their screens: it looks the components up, hooks the menu's
 * services to the publisher, makes a card for what is present and registers the whole list on the
 * stack. The six objects asserted at the top are required; a component tested for null may be
 * missing, and its card is then left out. Home is built early, because other screens need it, and
 * ends up first in the list. Many hooks hold raw pointers or references to the game, its
 * components or a card, so those must live as long as the hook can be called.
 */
#include "game/screens/BuildScreens.h"

#include <cassert>

#include "customisation/ColorSelectionManager.h"
#include "customisation/LooknFeelDisplay.h"
#include "customisation/MaskGUIScript.h"
#include "customisation/MaskManager.h"
#include "customisation/SkinManager.h"
#include "core/EventManager.h"
#include "game/DuelModeController.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MainMenuGUI.h"
#include "progress/PlayerStatsPanel.h"
#include "game/TeamModeWindow.h"
#include "controls/SettingsManager.h"
#include "progress/LeaderBoard.h"
#include "progress/LocalGameService.h"
#include "game/screens/AdPlaceholderCard.h"
#include "game/screens/BundleCard.h"
#include "game/screens/DailyCard.h"
#include "game/screens/DuelPrepCard.h"
#include "game/screens/DuelResultCard.h"
#include "game/screens/GameOverCard.h"
#include "game/screens/GiftLayer.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/LeaderBoardCard.h"
#include "game/screens/LoadingCard.h"
#include "game/screens/PublisherCards.h"
#include "game/UiCanvas_TipPanel.h"
#include "game/screens/MatchLayer.h"
#include "game/screens/MaskBuyCard.h"
#include "game/screens/MasksScreen.h"
#include "game/screens/RecordsCard.h"
#include "game/screens/PromoCard.h"
#include "game/screens/MessageCard.h"
#include "game/screens/RewardPanelCard.h"
#include "game/screens/RingsScreen.h"
#include "game/screens/SettingsCard.h"
#include "game/screens/SkinsScreen.h"
#include "game/screens/ServiceBoardsCard.h"
#include "game/screens/TeamWindowCard.h"
#include "game/screens/ToastLayer.h"
#include "core/PrefKeys.h"
#include "publisher/PublisherServices.h"
#include "publisher/SDKManager.h"
#include "publisher/UiCanvas_RewardPanel.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyTimer.h"
#include "rewards/EggsManager.h"
#include "rewards/FreeDaily.h"
#include "publisher/UiCanvas_SkinPanel.h"
#include "rewards/RandomReward.h"

std::vector<std::unique_ptr<Screen>> BuildScreens(Game& game) {
    GameManager* gm = game.scene.Find<GameManager>();
    DuelModeController* duel = game.scene.Find<DuelModeController>();
    TeamModeWindow* teams = game.scene.Find<TeamModeWindow>();
    SettingsManager* settings = game.scene.Find<SettingsManager>();
    MainMenuGUI* menu = game.scene.Find<MainMenuGUI>();
    PlayerStatsPanel* stats = game.scene.Find<PlayerStatsPanel>();
    // The code below dereferences these without another test, and an assert checks nothing under
    // NDEBUG, so the caller has to create the match first.
    assert(gm != nullptr && duel != nullptr && teams != nullptr && settings != nullptr && menu != nullptr &&
           stats != nullptr && "the screens are built after the match");
    std::vector<std::unique_ptr<Screen>> screens;
    // Held in a local while the rewards are set and the gift layer takes a reference to it. Moving
    // the pointer later does not move the screen itself, so that reference stays good.
    auto home = std::make_unique<HomeScreen>(game.screens, *gm, *duel, game.prefs, *menu, game.services.sdk);
    LooknFeelDisplay* preview = game.scene.Find<LooknFeelDisplay>();
    home->preview = preview;
    // The menu's sharing and links go through the publisher's facilities, its analytics to the SDK.
    game.services.menu.ShareScore = [&game](std::string_view score) { game.Publisher().ShareScore(score, game.scene.time.unscaledTime); };
    // Asks the game for its publisher at the time of the call instead of keeping a pointer to the
    // rate object.
    game.services.menu.OpenLink = [&game](std::string_view url) { return game.Publisher().rate.OpenLink(url); };
    game.services.sdk.UmCustomeEvent = [](std::string_view event) { SDKManager::Instance().UmCustomeEvent(std::string(event)); };
    menu->androidNewAppLink = game.Publisher().rate.Links().androidNewAppLink;
    menu->zombieGameLink = game.Publisher().rate.Links().zombieGameLink;
    screens.push_back(std::make_unique<RecordsCard>(*stats, game.prefs));
    screens.push_back(std::make_unique<PromoCard>(*menu));
    // The local leaderboard (the menu's achievements button) and the game service's boards.
    if (LeaderBoard* board = game.scene.Find<LeaderBoard>()) {
        auto card = std::make_unique<LeaderBoardCard>(*board);
        // The pointer is copied into the opener because `board` is a local of this block; a
        // reference to it would dangle as soon as the block ends.
        card->OpensWith([board] { board->panel.Show(); });
        screens.push_back(std::move(card));
    }
    if (LocalGameService* service = game.scene.Find<LocalGameService>()) {
        auto card = std::make_unique<ServiceBoardsCard>(*service, game);
        // Here `game` can be captured by reference, being the caller's object, while `service` is
        // a local pointer and has to be copied.
        card->OpensWith([&game, service] { OpenServiceLeaderboards(game, *service); });
        screens.push_back(std::move(card));
    }
    // Each lookup may give null, which SetRewards accepts: without a DailyTimer, for instance,
    // home lists the menu's own daily button.
    home->SetRewards(game.scene.Find<DailyTimer>(), game.scene.Find<FreeDaily>(), game.scene.Find<EggsManager>());
    // The bundle offer: its page on the way home; the menu's bundle button asks for its video.
    screens.push_back(std::make_unique<BundleCard>(game.screens));
    // The gift items over the menu, and the panel a gift opens.
    if (RandomReward* gifts = game.scene.Find<RandomReward>()) screens.push_back(std::make_unique<GiftLayer>(*gifts, *home));
    if (UiCanvas_RewardPanel* panel = game.scene.Find<UiCanvas_RewardPanel>())
        screens.push_back(std::make_unique<RewardPanelCard>(*panel));
    // This has to follow the gift layer, which dereferences `home`: after the move the local is
    // null. Inserting at the front puts home before the cards already pushed, and screens.front()
    // below depends on it.
    screens.insert(screens.begin(), std::move(home));
    screens.push_back(std::make_unique<MatchLayer>(game, *gm));
    screens.push_back(std::make_unique<DuelPrepCard>(*gm, *duel));
    screens.push_back(std::make_unique<TeamWindowCard>(game.screens, *teams));
    screens.push_back(std::make_unique<GameOverCard>(game, *gm));
    auto duelResult = std::make_unique<DuelResultCard>(game.screens, *duel, game.prefs);
    // The box is borrowed from the eggs manager, not copied. Without a manager the card keeps its
    // null box and ShowsEgg answers false.
    if (const EggsManager* eggs = game.scene.Find<EggsManager>()) duelResult->SetEggBox(&eggs->duelEggBox);
    screens.push_back(std::move(duelResult));
    screens.push_back(std::make_unique<SettingsCard>(*settings));
    // back() is the card just pushed, so the opener has to be set before another screen joins the
    // list.
    screens.back()->OpensWith([settings] { settings->Open(); });
    screens.push_back(std::make_unique<LoadingCard>(game));
    // The customisation screen's skins and the colour rings, beside the preview.
    const SkinManager* skins = game.scene.Find<SkinManager>();
    // The skins and rings screens both need the preview, and the skins list feeds the first. If
    // either is missing, the whole block is skipped, masks and egg payment included, and
    // SetMaskTab is left as it was.
    if (preview != nullptr && skins != nullptr) {
        // One ring selection is shared by the skins screen and the rings screen, so both act on
        // the same object.
        auto& rings = game.scene.Add<ColorSelectionManager>(game.prefs, *preview, game.screens.maskCanvas);
        auto& looks = game.scene.Add<MaskGUIScript>(game.prefs, *skins, *preview, game.screens.maskCanvas,
                                                    game.screens.mainMenuCanvas);
        screens.push_back(std::make_unique<SkinsScreen>(game.screens, looks, rings, *preview));
        screens.back()->OpensWith([gm] { gm->OnSkinsClick(); });
        // Its masks half, and the egg payment for a locked mask.
        if (MaskManager* masks = game.scene.Find<MaskManager>()) {
            looks.SetMasks(game, *masks, gm->playerMaskNo);
            // Set only when there are masks, after SetMasks has handed them to `looks`, so a tab
            // change finds them in place.
            game.services.menu.SetMaskTab = [&looks](int tab) { looks.SetMaskTab(tab); };
            auto masksScreen = std::make_unique<MasksScreen>(game.screens, looks, *preview);
            masksScreen->SetEggs(game.scene.Find<EggsManager>());
            screens.push_back(std::move(masksScreen));
            if (EggsManager* eggs = game.scene.Find<EggsManager>()) {
                auto buy = std::make_unique<MaskBuyCard>(*eggs);
                // The raw pointer is taken before the next line moves `buy` away. It points at the
                // card itself, which stays where it is when the list grows, and is good for as
                // long as the card lives.
                looks.onBuyRequest = [card = buy.get()](MaskSelector& icon) { card->Ask(icon); };
                screens.push_back(std::move(buy));
            }
        }
        // Outside the masks test, since the rings need only the preview and the ring selection.
        screens.push_back(std::make_unique<RingsScreen>(game.screens, rings, *preview));
    }
    screens.push_back(std::make_unique<ToastLayer>(game.Publisher().share, game.scene.time));
    // The publisher's panels: the survival tip, the trial-skin offer, "not enough", its settings
    // pages and the button that opens them.
    auto& tip = game.scene.Add<UiCanvas_TipPanel>(game);
    // The panel can already be destroyed when Add returns, and then it gets no card.
    if (!tip.IsDestroyed()) screens.push_back(std::make_unique<TipCard>(tip));
    screens.push_back(std::make_unique<FreeSkinCard>(game.scene.Add<UiCanvas_SkinPanel>(game)));
    auto& pages = game.scene.Add<PublisherPanels>(game, game.Publisher().share, game.Publisher().rate, Version::Channel());
    game.scene.Add<CloseWithDelay>(pages.emailCopied);
    screens.push_back(std::make_unique<NotEnoughCard>(pages));
    for (const PublisherPanels::Page page : PublisherPanels::kPages)
        screens.push_back(std::make_unique<PublisherPageCard>(pages, page));
    // front() is home because of the insert above. Putting another screen before it would hand the
    // corner the wrong one.
    screens.push_back(std::make_unique<PublisherCorner>(pages, *screens.front(), game.screenStack));
    // Builds without the publisher's SDK show where its advertising would be.
    if (AdPlaceholders* panels = game.scene.Find<AdPlaceholders>(); panels != nullptr && game.options.adPanels)
        for (const AdPlaceholders::Kind kind : AdPlaceholders::kKinds)
            screens.push_back(std::make_unique<AdPlaceholderCard>(*panels, kind));
    if (DailyReward* daily = game.scene.Find<DailyReward>()) screens.push_back(std::make_unique<DailyCard>(*daily));
    screens.push_back(std::make_unique<MessageCard>(game.screens));
    // Registration waits for the full list, so home is registered first although it was inserted
    // late. The stack is given the screens themselves, not the pointers, so returning the list
    // does not disturb them; whoever receives it has to keep it while the stack is in use.
    for (const auto& s : screens) game.screenStack.Register(*s);
    return screens;
}
