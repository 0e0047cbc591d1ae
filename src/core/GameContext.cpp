#include "core/GameContext.h"

GameContext::GameContext(GameOptions o, const SceneConfig& sceneConfig, const Strings& texts, engine::PlayerPrefs store)
    : options(std::move(o)), config(sceneConfig), strings(texts), prefs(std::move(store)), scene(options.seed) {
    camera.position = {0, config.camera.height, 0};
    camera.orthographicSize = config.camera.startSize;
    // The diagnostic log is for development: a player only hears about real failures.
    logger.enabled = options.verbose;
}
