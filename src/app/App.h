#pragma once
// The three ways to run the game: in a window, headless, or drawing one offscreen picture.
#include "app/CommandLine.h"

namespace app {

// Each returns the process exit code.
int RunWindow(const Options& options);
int RunHeadless(const Options& options);
int RunScreenshot(const Options& options);
int RunScriptFile(const Options& options);

} // namespace app
