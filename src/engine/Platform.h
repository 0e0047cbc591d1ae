#pragma once
// What differs between the desktop build and the browser build (WebAssembly), behind one header:
// nothing else of the game includes the browser's own headers or asks which build it is in.
//
// The browser build runs on the page's one thread: work that the desktop hands to a thread of its
// own (the preference store's writer, the music's rendering, the desktop notifications) runs there
// on the game's thread, in small steps, and the page owns the frame loop.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif
// Whether the build can start threads of its own.
inline constexpr bool kWorkerThreads = !kBrowser;

// Runs `frame` once per display refresh until it returns false, then `end`. On the desktop it
// returns when the loop is over; in the browser it returns at once and the page calls `frame`
// from its own animation frames, so that the tab stays responsive.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> end);

// Gives freed heap pages back to the system where the allocator can (glibc); else nothing.
void TrimHeap();
// The bytes freed but still held by the heap (glibc's free total); 0 where it is not known, as
// there TrimHeap has nothing to give back.
[[nodiscard]] std::size_t FreeHeapBytes();

// Files in the data folder were written. In the browser the folder lives in memory over the
// page's lasting storage (IndexedDB): this asks the page to copy it there soon, once for any
// number of calls in one frame. Nothing on the desktop, where files last by themselves.
void DataFolderChanged();

// Why the browser's lasting storage for the data folder could not be opened (the page found no
// IndexedDB, or it refused), or nullopt when it opened; always nullopt on the desktop.
std::optional<std::string> StorageProblem();

// The browser's own clipboard: hands it `text` (it is written when the page may write it);
// false where there is none. The desktop's clipboard is SDL's.
bool CopyToBrowserClipboard(const std::string& text);

// Whether the browser says it is online; nullopt on the desktop (ask the interfaces).
std::optional<bool> BrowserOnline();

// Whether the device's main pointer is a finger: a phone's or a tablet's browser. Always false on
// the desktop, where a touch screen comes beside a mouse.
[[nodiscard]] bool TouchFirst();

// Hands the page a status line (JSON) for tools that drive it from outside; nothing on the desktop.
void PublishStatus(std::string_view json);

} // namespace engine::platform
