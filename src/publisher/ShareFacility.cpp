/*
 * Tries to copy the kept text to the clipboard and raises a toast that tells the player whether it
 * worked.
 */
#include "publisher/ShareFacility.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Platform.h"

bool ShareFacility::Share(double realtime) {
    // Recorded before the copy is tried, so a failed share is counted too.
    lastShared_ = text_;
    ++shareCount_;
    bool copied = false;
    // Tested first because SDL's clipboard needs the video subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::Log("share: no clipboard in a game without a window; the text was: " + text_);
    } else if (engine::platform::kBrowser) {
        // The page's clipboard; SDL's own would keep the text inside the game.
        copied = engine::platform::CopyToBrowserClipboard(text_);
        if (!copied) engine::Warn("share: this browser gives the page no clipboard; the text was: " + text_);
    } else if (SDL_SetClipboardText(text_.c_str()) != 0) {
        engine::Warn(std::string("share: the clipboard did not take the text (") + SDL_GetError() + ")");
    } else {
        copied = true;
    }
    // Replaces a toast still up, and restarts its time.
    toast_ = {copied ? "toast.shared" : "toast.notShared", {}, realtime, kToastSeconds};
    return copied;
}
