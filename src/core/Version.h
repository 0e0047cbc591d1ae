#pragma once
// Build flags: the store channel this build is made for and the platform it runs on. They are
// compile-time constants so that channel branches can be `if constexpr`.
//
// The channel is chosen when the build is configured (`-DQUILLORN_CHANNEL=XiaoMi|Oppo|Vivo|DouYin|None`,
// XiaoMi by default, the desktop build's). What each channel selects is in StoreChannelRules below.
#include <array>
#include <string_view>

enum class StoreChannel { None, XiaoMi, Oppo, Vivo, DouYin };

inline constexpr std::array<StoreChannel, 5> kStoreChannels = {
    StoreChannel::None, StoreChannel::XiaoMi, StoreChannel::Oppo, StoreChannel::Vivo, StoreChannel::DouYin};

// Which first-show flag of the timed tasks a return to the game from a video clears.
enum class ReturnGameClears { Nothing, IsFirstShowInters, IsFirstShowSplash };

// Which publisher's agreement and privacy texts a channel loads.
enum class AgreementTexts { None, Orvex, Dastrel };

// Everything the store channel decides in the publisher layer.
struct StoreChannelRules {
    bool setsAdOffsets = false;         // false: the offsets keep their defaults
    float bannerOffset = 0;             // seconds a banner request is blocked after one passed
    float intersOffset = 0;             // the same for interstitials
    ReturnGameClears returnGame = ReturnGameClears::Nothing;
    bool showsEmailButton = false;
    AgreementTexts agreementTexts = AgreementTexts::None;
};

[[nodiscard]] constexpr StoreChannelRules RulesOf(StoreChannel channel) {
    switch (channel) {
        case StoreChannel::DouYin:
            return {true, 15, 15, ReturnGameClears::IsFirstShowInters, false, AgreementTexts::None};
        case StoreChannel::XiaoMi:
            return {true, 0, 0, ReturnGameClears::IsFirstShowInters, false, AgreementTexts::Orvex};
        case StoreChannel::Oppo:
        case StoreChannel::Vivo:
            return {true, 0, 0, ReturnGameClears::IsFirstShowSplash, true, AgreementTexts::Dastrel};
        case StoreChannel::None:
            break;
    }
    return {};
}

[[nodiscard]] constexpr std::string_view StoreChannelName(StoreChannel channel) {
    switch (channel) {
        case StoreChannel::XiaoMi: return "XiaoMi";
        case StoreChannel::Oppo: return "Oppo";
        case StoreChannel::Vivo: return "Vivo";
        case StoreChannel::DouYin: return "DouYin";
        case StoreChannel::None: break;
    }
    return "None";
}

#if defined(QUILLORN_CHANNEL_NONE)
inline constexpr StoreChannel kBuildChannel = StoreChannel::None;
#elif defined(QUILLORN_CHANNEL_OPPO)
inline constexpr StoreChannel kBuildChannel = StoreChannel::Oppo;
#elif defined(QUILLORN_CHANNEL_VIVO)
inline constexpr StoreChannel kBuildChannel = StoreChannel::Vivo;
#elif defined(QUILLORN_CHANNEL_DOUYIN)
inline constexpr StoreChannel kBuildChannel = StoreChannel::DouYin;
#else
inline constexpr StoreChannel kBuildChannel = StoreChannel::XiaoMi;
#endif

class Version {
public:
    [[nodiscard]] static constexpr bool IsTest() { return false; }
    [[nodiscard]] static constexpr bool IsShowFPS() { return false; }

    [[nodiscard]] static constexpr StoreChannel Channel() { return kBuildChannel; }
    [[nodiscard]] static constexpr bool IsXiaoMi() { return kBuildChannel == StoreChannel::XiaoMi; }
    [[nodiscard]] static constexpr bool IsOppo() { return kBuildChannel == StoreChannel::Oppo; }
    [[nodiscard]] static constexpr bool IsVivo() { return kBuildChannel == StoreChannel::Vivo; }
    [[nodiscard]] static constexpr bool IsDouYin() { return kBuildChannel == StoreChannel::DouYin; }

    // There is no editor build of this game.
    [[nodiscard]] static constexpr bool IsEditor() { return false; }
    [[nodiscard]] static constexpr bool IsAndroid() {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }
    [[nodiscard]] static constexpr bool IsIPhone() {
#if defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
        return true;
#else
        return false;
#endif
    }
};

static_assert(Version::IsXiaoMi() + Version::IsOppo() + Version::IsVivo() + Version::IsDouYin() <= 1,
              "a build is made for one store channel at most");
