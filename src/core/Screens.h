#pragma once
// The screens the match controller shows and hides: main menu, in-match layer, game-over panels,
// loading screen and the small dialogs around them. Plain state for the drawing layer to read.
#include "engine/Math.h"
#include "core/Widgets.h"

// The snake preview of the main menu, placed for the home screen or for the skins screen.
struct PreviewBoard : ui::Panel {
    engine::float3 position;
    engine::float3 scale{1, 1, 1};
    ui::Panel backgroundImage{true};
};

struct MatchScreens {
    ui::Panel mainMenuCanvas{true};
    ui::Panel teamModeCanvas;
    ui::Panel settingsCanvas;
    ui::Panel InGameCanvas;
    ui::Panel InGameJoystickCanvas;
    ui::Panel inGameJoystickHomeButton;
    ui::Panel gameOverCanvas;
    ui::Panel gameOverDuelCanvas;
    ui::Panel duelWonImage;
    ui::Panel gameOverImage{true};
    ui::Panel maskCanvas;
    ui::Panel skinsCanvas;
    ui::Panel scoreboardCanvas;
    ui::Panel scoreboardCanvas_Duel;
    ui::Panel scoreboardCanvas_Team;
    PreviewBoard snakeLooknFellBoard{{true}};
    ui::Panel loadingGUI;
    ui::Panel duelModeObject;
    ui::Panel BundleOfferPage;
    ui::Panel Speed;
    ui::Panel loadingOverlay{true};
    ui::Panel duelTimer;
    ui::Panel duelReadyCount;
    ui::Panel DB1, DB2, DB3, DB4;  // the steps of the review dialog
    ui::Panel dialogBox;
    ui::Panel babyBox;
    ui::Panel maskGUI;

    ui::Text InGameLenghtText;
    ui::Text GameOverLenghtText;
    ui::Text duelModeWinText;
    ui::Text duelModeLooseText;
    // What dialogBox says (a reward paid, eggs missing).
    ui::Text dialogMessage;

    // Where the preview board stands on the home screen and on the skins screen.
    engine::float3 snakeLooknFeel_DefaultPos{0, 0, 0};
    engine::float3 snakeLooknFeel_DefaultScale{1, 1, 1};
    engine::float3 snakeLooknFeel_SkinsPos{0, 0, 0};
    engine::float3 snakeLooknFeel_SkinsScale{1, 1, 1};
};
