/*
 * Keeps the pending reminders in one vector sorted by due time and mirrors them, with the
 * channels, to a JSON file. The constructor loads and checks that file whole before taking
 * anything from it, so a book holds either all of a schedule or none of it. Each new reminder goes
 * in through Insert(), which keeps the order that TakeDue() relies on to cut the due ones off the
 * front. Edits only touch memory and set changed_; Flush() turns the whole book into text and
 * hands it to WriteReplacing(), and clears the mark only on success.
 */
#include "publisher/ReminderBook.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "core/Assets.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

using nlohmann::json;

constexpr int kFormat = 1;

json ToJson(const NotificationChannel& c) {
    return {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}};
}

// Writes only the field that tells the kind of reminder, a number or a channel, because
// ReminderFrom() refuses an item that has both or neither.
json ToJson(const Reminder& r) {
    // The due time is stored as its raw tick count, which ReminderFrom() turns back into a
    // DateTime; changing the unit would shift every schedule already on disk.
    json out = {{"title", r.title}, {"text", r.text}, {"due", r.due.time_since_epoch().count()}};
    if (r.id != 0) out["id"] = r.id;
    if (!r.channel.empty()) out["channel"] = r.channel;
    return out;
}

// Reads a text field of `item`; false when it is missing or not text.
bool Text(const json& item, const char* key, std::string& out, bool required = true) {
    const auto at = item.find(key);
    // A missing optional field counts as read and leaves `out` untouched, but one that is present
    // with another type fails even when optional.
    if (at == item.end()) return !required;
    if (!at->is_string()) return false;
    out = at->get<std::string>();
    return true;
}

std::optional<NotificationChannel> ChannelFrom(const json& item) {
    if (!item.is_object()) return std::nullopt;
    NotificationChannel c;
    if (!Text(item, "id", c.id) || c.id.empty() || !Text(item, "name", c.name) || !Text(item, "description", c.description))
        return std::nullopt;
    const auto importance = item.find("importance");
    if (importance == item.end() || !importance->is_number_integer()) return std::nullopt;
    c.importance = importance->get<int>();
    return c;
}

std::optional<Reminder> ReminderFrom(const json& item) {
    if (!item.is_object()) return std::nullopt;
    Reminder r;
    if (!Text(item, "title", r.title) || !Text(item, "text", r.text) || !Text(item, "channel", r.channel, false))
        return std::nullopt;
    const auto due = item.find("due");
    if (due == item.end() || !due->is_number_integer()) return std::nullopt;
    r.due = DateTime(Ticks(due->get<std::int64_t>()));
    if (const auto id = item.find("id"); id != item.end()) {
        // Read as 64 bits first, so a number too large for an int is refused here instead of being
        // cut down to some other valid id.
        if (!id->is_number_integer() || id->get<std::int64_t>() <= 0 || id->get<std::int64_t>() > INT32_MAX)
            return std::nullopt;
        r.id = id->get<int>();
    }
    // Exactly one of the two: a number or a channel.
    if ((r.id == 0) == r.channel.empty()) return std::nullopt;
    return r;
}

// Writes `text` to `file` through a file beside it that is flushed to the disk and renamed over it.
bool WriteReplacing(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    // The result is not checked here because a folder that could not be made shows up as the open
    // below failing, with its own message.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Staying in the same folder keeps the rename within one file system, which it needs in order
    // to replace the file in one step.
    const std::filesystem::path part = file.string() + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    std::size_t written = 0;
    // write() may take fewer bytes than asked: if 4096 of 5000 go through, the next turn sends the
    // remaining 904. A call interrupted by a signal is simply repeated.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The flush must come before the rename, or a power cut could leave the final name on contents
    // that never reached the disk. After a failed write fsync is skipped, so errno still tells of
    // that write.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    // Read before close(), which may overwrite errno.
    if (!ok) error = std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    if (ok && std::rename(part.c_str(), file.c_str()) == 0) {
        engine::platform::DataFolderChanged();
        return true;
    }
    if (ok) error = std::error_code(errno, std::generic_category()).message();
    std::filesystem::remove(part, ec);
    return false;
}

} // namespace

ReminderBook::ReminderBook(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void ReminderBook::Load() {
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;

    std::string problem;
    std::optional<json> doc;
    // The size is checked before reading, so an oversized file is never pulled into memory.
    // Exactly kMaxFileBytes still passes.
    if (std::filesystem::is_regular_file(file_, ec) && std::filesystem::file_size(file_, ec) > kMaxFileBytes) {
        problem = "bigger than a schedule can be";
    } else if (std::optional<std::string> text = ReadTextFile(file_, problem)) {
        // The last argument turns exceptions off; bad input comes back as a discarded value
        // instead.
        doc = json::parse(*text, nullptr, false);
        if (doc->is_discarded()) problem = "not JSON";
    }

    std::vector<NotificationChannel> channels;
    std::vector<Reminder> reminders;
    if (problem.empty()) {
        const json& d = *doc;
        // The lookups are made only on an object, since find() has no keys to search in other JSON
        // values; the end iterator then stands for "not found".
        const auto format = d.is_object() ? d.find("format") : d.end();
        const auto cs = d.is_object() ? d.find("channels") : d.end();
        const auto rs = d.is_object() ? d.find("reminders") : d.end();
        if (!d.is_object()) {
            problem = "not a JSON object";
        } else if (format == d.end() || *format != kFormat) {
            problem = "not a schedule this game writes";
        } else if (cs == d.end() || !cs->is_array() || rs == d.end() || !rs->is_array()) {
            problem = "the channels or the reminders are not lists";
        } else {
            for (const json& item : *cs) {
                std::optional<NotificationChannel> c = ChannelFrom(item);
                if (!c) {
                    problem = "a channel is not one";
                    break;
                }
                channels.push_back(std::move(*c));
            }
            for (const json& item : *rs) {
                // After a bad channel no reminder is parsed, and the first problem stays the one
                // reported.
                std::optional<Reminder> r = problem.empty() ? ReminderFrom(item) : std::nullopt;
                if (!r) {
                    if (problem.empty()) problem = "a reminder is not one";
                    break;
                }
                reminders.push_back(std::move(*r));
            }
        }
    }

    if (!problem.empty()) {
        // Kept aside for whoever wants to look; the next write starts a new file.
        const std::filesystem::path aside = file_.string() + ".damaged";
        std::filesystem::rename(file_, aside, ec);
        engine::Warn(file_.string() + ": " + problem + "; no reminder is pending (the file is kept as " +
                     aside.filename().string() + ")");
        return;
    }
    // Reached only when every item was valid. Going through Insert() sorts the reminders whatever
    // their order in the file, and equal due times keep their file order.
    channels_ = std::move(channels);
    for (Reminder& r : reminders) Insert(std::move(r));
}

void ReminderBook::RegisterChannel(NotificationChannel channel) {
    for (NotificationChannel& c : channels_) {
        if (c.id != channel.id) continue;
        // Registering an identical channel again leaves the mark alone, so repeating it at each
        // start causes no write.
        if (c.name != channel.name || c.description != channel.description || c.importance != channel.importance) {
            c = std::move(channel);
            changed_ = true;
        }
        return;
    }
    channels_.push_back(std::move(channel));
    changed_ = true;
}

void ReminderBook::CancelAll() {
    const auto removed = std::erase_if(reminders_, [](const Reminder& r) { return !r.channel.empty(); });
    if (removed > 0) changed_ = true;
}

bool ReminderBook::Schedule(std::string_view channel, std::string_view title, std::string_view text, DateTime when) {
    const bool known = std::any_of(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == channel; });
    if (!known) {
        engine::Log("reminder \"" + std::string(title) + "\" not scheduled: no channel \"" + std::string(channel) +
                    "\" is registered");
        return false;
    }
    Insert({.id = 0, .channel = std::string(channel), .title = std::string(title), .text = std::string(text), .due = when});
    return true;
}

void ReminderBook::Send(int id, std::string_view title, std::string_view text, DateTime when) {
    if (id <= 0) {
        engine::Log("reminder \"" + std::string(title) + "\" not scheduled: its number must be above 0");
        return;
    }
    // Only the old entry goes here; the mark is left to Insert(), which always sets it.
    std::erase_if(reminders_, [id](const Reminder& r) { return r.id == id; });
    Insert({.id = id, .channel = {}, .title = std::string(title), .text = std::string(text), .due = when});
}

void ReminderBook::Cancel(int id) {
    if (std::erase_if(reminders_, [id](const Reminder& r) { return r.id == id; }) > 0) changed_ = true;
}

void ReminderBook::Insert(Reminder reminder) {
    // upper_bound lands after equal due times, so reminders for the same moment stay in the order
    // they were posted.
    const auto at = std::upper_bound(reminders_.begin(), reminders_.end(), reminder.due,
                                     [](DateTime due, const Reminder& r) { return due < r.due; });
    reminders_.insert(at, std::move(reminder));
    changed_ = true;
}

std::vector<Reminder> ReminderBook::TakeDue(DateTime now) {
    // Finds the first reminder later than `now`: with dues 50, 100 and 120 and now at 100, it
    // points at 120, and the first two are moved out and erased.
    const auto end = std::upper_bound(reminders_.begin(), reminders_.end(), now,
                                      [](DateTime t, const Reminder& r) { return t < r.due; });
    std::vector<Reminder> due(std::make_move_iterator(reminders_.begin()), std::make_move_iterator(end));
    if (!due.empty()) {
        reminders_.erase(reminders_.begin(), end);
        changed_ = true;
    }
    return due;
}

bool ReminderBook::Flush() {
    if (!changed_) return true;
    // With no file to write, the mark is cleared as if the write had been done.
    if (file_.empty()) {
        changed_ = false;
        return true;
    }
    // The two lists are created explicitly so that an empty one is still written as a list, which
    // Load() insists on.
    json doc = {{"format", kFormat}, {"channels", json::array()}, {"reminders", json::array()}};
    for (const NotificationChannel& c : channels_) doc["channels"].push_back(ToJson(c));
    for (const Reminder& r : reminders_) doc["reminders"].push_back(ToJson(r));
    std::string error;
    if (!WriteReplacing(file_, doc.dump(2) + "\n", error)) {
        engine::Warn(file_.string() + ": the reminders cannot be written (" + error + ")");
        return false;
    }
    changed_ = false;
    return true;
}
