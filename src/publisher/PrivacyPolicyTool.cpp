/*
 * Loads the two legal documents that suit a store channel and language from one JSON asset. The
 * channel's rules choose the resource suffix and the page heights, and Paragraphs() picks out and
 * checks each list.
 */
#include "publisher/PrivacyPolicyTool.h"

#include "core/Assets.h"
#include "engine/Log.h"

namespace {

constexpr std::string_view kFile = "publisher_texts.json";

// The paragraphs of `resource` in `language`, or none with `error` set.
std::vector<std::string> Paragraphs(const nlohmann::json& texts, const std::string& resource, const char* language,
                                    std::string& error) {
    const auto it = texts.find(resource);
    if (it == texts.end() || !it->is_object()) {
        error = std::string(kFile) + ": no text \"" + resource + "\"";
        return {};
    }
    const auto lang = it->find(language);
    if (lang == it->end() || !lang->is_array()) {
        error = std::string(kFile) + ": \"" + resource + "\" has no \"" + language + "\" list of paragraphs";
        return {};
    }
    std::vector<std::string> out;
    for (const auto& p : *lang) {
        if (!p.is_string()) {
            error = std::string(kFile) + ": \"" + resource + "\" holds something other than text";
            // One bad entry discards the whole list, so a document is never shown with a gap.
            return {};
        }
        out.push_back(p.get<std::string>());
    }
    return out;
}

} // namespace

void PrivacyPolicyTool::LoadUserAgreement(StoreChannel channel, std::string_view languageCode) {
    const AgreementTexts which = RulesOf(channel).agreementTexts;
    // loaded stays false here, so a later call takes this same short way out.
    if (which == AgreementTexts::None) return;
    const char* suffix = which == AgreementTexts::Orvex ? "_Orvex" : "_Dastrel";
    // Any code that begins with "zh", such as "zh-TW", selects the Chinese text.
    const char* language = languageCode.starts_with("zh") ? "zh" : "en";
    std::string error;
    const std::optional<nlohmann::json> texts = LoadAssetJson(kFile, error);
    if (texts) {
        // Both calls share one error text: a failure here survives a success below, and if both
        // fail the second message is the one logged.
        PrivacyPolicyContent = Paragraphs(*texts, std::string("隐私政策") + suffix, language, error);
        UserAgreementContent = Paragraphs(*texts, std::string("用户协议") + suffix, language, error);
    }
    if (!error.empty()) engine::Warn(error);
    if (which == AgreementTexts::Orvex) {
        UserAgreementHeight = 28000;
        PrivacyPolicyHeight = 31000;
    } else {
        UserAgreementHeight = 16100;
        PrivacyPolicyHeight = 3300;
    }
    // Set after a failed read too, so PublisherPanels::Open() does not read the file and warn
    // again at each opening.
    loaded = true;
}
