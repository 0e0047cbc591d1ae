#pragma once
// Build flags: the store channel this build is made for (Xiaomi) and the platform it runs on.
// They are compile-time constants so that channel branches can be `if constexpr`.

class Version {
public:
    [[nodiscard]] static constexpr bool IsTest() { return false; }
    [[nodiscard]] static constexpr bool IsShowFPS() { return false; }

    [[nodiscard]] static constexpr bool IsXiaoMi() { return true; }
    [[nodiscard]] static constexpr bool IsOppo() { return false; }
    [[nodiscard]] static constexpr bool IsVivo() { return false; }
    [[nodiscard]] static constexpr bool IsDouYin() { return false; }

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
