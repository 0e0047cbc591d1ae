/*
 * Turns escaped line breaks into real ones in a single pass.
 */
#include "customisation/NorvaTextLineFeed.h"

void NorvaTextLineFeed::OnEnable() {
    if (done_) return;
    done_ = true;
    myText = WithLineBreaks(myText);
}

std::string NorvaTextLineFeed::WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length is tested first, so a backslash ending the text is copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Steps past the n too.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
