/*
 * Implements each platform call twice, with __EMSCRIPTEN__ choosing the set at compile time. The
 * browser set talks to the page through inline JavaScript and keeps its loop state on the heap
 * between animation frames. The desktop set loops in place, uses glibc for the heap calls and
 * gives the rest fixed answers or empty bodies.
 */
#include "engine/Platform.h"

#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <malloc.h>
#endif

namespace engine::platform {

#if defined(__EMSCRIPTEN__)

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> end;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    // Cancelled before the Loop is freed, so that no later animation frame calls Step with a
    // dangling pointer; the Loop lives until end has run.
    emscripten_cancel_main_loop();
    const std::unique_ptr<Loop> owned(loop);
    if (owned->end) owned->end();
}

} // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()> end) {
    // On the heap because this function returns while the page still needs it; Step deletes it.
    auto* loop = new Loop{std::move(frame), std::move(end)};
    // 0: at the browser's animation frames; false: return now and leave the loop to the page.
    emscripten_set_main_loop_arg(&Step, loop, 0, false);
}

void TrimHeap() {}

std::size_t FreeHeapBytes() { return 0; }

void DataFolderChanged() {
    EM_ASM({
        if (typeof Module.quillornDataChanged === 'function') Module.quillornDataChanged();
    });
}

std::optional<std::string> StorageProblem() {
    char text[512];
    // -1 means no problem and leaves text unwritten. Otherwise this is the full byte length, even
    // when the copy was cut: a 600-byte reason leaves at most 511 bytes and the terminator.
    const int length = EM_ASM_INT({
        var problem = Module.quillornStorageProblem;
        if (!problem) return -1;
        stringToUTF8(problem, $0, $1);
        return lengthBytesUTF8(problem);
    }, text, static_cast<int>(sizeof text));
    if (length < 0) return std::nullopt;
    return std::string(text);
}

bool CopyToBrowserClipboard(const std::string& text) {
    // True means only that the write was started; a later refusal just reaches the console.
    return EM_ASM_INT({
        if (typeof navigator === 'undefined' || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
        navigator.clipboard.writeText(UTF8ToString($0)).catch(function(e) {
            console.warn('quillorn: the clipboard did not take the text (' + e + ')');
        });
        return 1;
    }, text.c_str()) != 0;
}

std::optional<bool> BrowserOnline() {
    // Under node (the tests) there is no navigator: counted as online.
    return EM_ASM_INT({ return typeof navigator === 'undefined' || navigator.onLine ? 1 : 0; }) != 0;
}

bool TouchFirst() {
    return EM_ASM_INT({ return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
}

void PublishStatus(std::string_view json) {
    // The length goes along because a string_view need not end in a zero byte.
    EM_ASM({ Module.quillornStatus = UTF8ToString($0, $1); }, json.data(), static_cast<int>(json.size()));
}

#else

void RunFrameLoop(std::function<bool()> frame, std::function<void()> end) {
    while (frame()) {
    }
    if (end) end();
}

void TrimHeap() { malloc_trim(0); }

std::size_t FreeHeapBytes() { return mallinfo2().fordblks; }

void DataFolderChanged() {}

std::optional<std::string> StorageProblem() { return std::nullopt; }

bool CopyToBrowserClipboard(const std::string&) { return false; }

std::optional<bool> BrowserOnline() { return std::nullopt; }

bool TouchFirst() { return false; }

void PublishStatus(std::string_view) {}

#endif

} // namespace engine::platform
