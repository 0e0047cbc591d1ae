#include "publisher/ShareFacility.h"

#include <SDL.h>

#include "engine/Log.h"

bool ShareFacility::Share(double realtime) {
    lastShared_ = text_;
    ++shareCount_;
    bool copied = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::Log("share: no clipboard in a game without a window; the text was: " + text_);
    } else if (SDL_SetClipboardText(text_.c_str()) != 0) {
        engine::Warn(std::string("share: the clipboard did not take the text (") + SDL_GetError() + ")");
    } else {
        copied = true;
    }
    toast_ = {copied ? "toast.shared" : "toast.notShared", {}, realtime, kToastSeconds};
    return copied;
}
