// What keeping the reminders costs the frame that changes them, in a data folder in the system's
// temporary folder:
//
//   ScheduleWrite  a boot's schedule written: the channel's reminders cancelled, seven posted and
//                  the come-back reminder kept, then the file written beside the old one, flushed to
//                  the disk and renamed over it (the boot's first frame, a claim, a due reminder)
//   CheckNothing   the once-a-frame look at a schedule with nothing due
//
// Compare the medians of one run: the machine is shared.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "publisher/DesktopNotifier.h"
#include "publisher/Notifications.h"
#include "publisher/ReminderBook.h"

namespace {

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillorn-bench-reminders-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const DateTime kNow = DateTime(std::chrono::hours(24 * 365 * 56));

void Boot(ReminderBook& book) {
    book.RegisterChannel({.id = "channel_id", .name = "Default Channel", .description = "Generic notifications", .importance = 4});
    book.CancelAll();
    for (int day = 1; day <= 7; ++day)
        book.Schedule("channel_id", "You friends are waiting in Duels!", "Don't miss out our new Snake Masks!",
                      kNow + std::chrono::hours(24 * day));
}

void ScheduleWrite(benchmark::State& state) {
    const BenchFolder folder;
    ReminderBook book(folder.path / ReminderBook::kFileName);
    book.Send(1, "Quillorn", "Hi there, come back and beat your record", kNow + std::chrono::hours(23));
    for (auto _ : state) {
        Boot(book);
        if (!book.Flush()) state.SkipWithError("the schedule could not be written");
    }
}
BENCHMARK(ScheduleWrite)->Unit(benchmark::kMicrosecond);

void CheckNothing(benchmark::State& state) {
    const BenchFolder folder;
    Notifications notifications(folder.path / ReminderBook::kFileName, nullptr);
    notifications.CreateNotificationChannel({.id = "channel_id", .name = "n", .description = "d", .importance = 4});
    for (int day = 1; day <= 7; ++day)
        notifications.SendNotification("channel_id", "t", "x", kNow + std::chrono::hours(24 * day));
    notifications.Check(kNow);
    for (auto _ : state) notifications.Check(kNow);
}
BENCHMARK(CheckNothing)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
