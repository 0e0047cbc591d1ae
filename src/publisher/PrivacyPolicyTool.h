#pragma once
// The texts of the publisher's user agreement and privacy policy, by store channel: authored in
// assets/publisher_texts.json, one text resource per channel family and document, each in Chinese
// ("zh") and English ("en"), a list of paragraphs. A channel without such texts loads nothing.
#include <string>
#include <string_view>
#include <vector>

#include "core/Version.h"

struct PrivacyPolicyTool {
    std::vector<std::string> UserAgreementContent;  // paragraphs; empty until loaded
    std::vector<std::string> PrivacyPolicyContent;
    int UserAgreementHeight = 0;
    int PrivacyPolicyHeight = 0;
    bool loaded = false;

    // Fills the texts for `channel` in the language of string table `languageCode` (Chinese for
    // the Chinese tables, English otherwise). A missing or broken file leaves them empty and logs
    // one line naming it; the panels then say the text could not be read.
    void LoadUserAgreement(StoreChannel channel, std::string_view languageCode);
};
