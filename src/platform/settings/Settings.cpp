/*
 * Integer settings live in a map in memory, and the changed ones are copied to an SQLite file.
 * SetInt only flags an entry as unsaved; Save writes the flagged entries in one batch, while Add
 * does its sum inside the file so that writes by other processes count. The file is opened on
 * construction and, after Close, again when an operation needs it. A failed open or write that
 * cannot be recovered ends in KeepInMemory, and from then on the map alone serves.
 */
#include "platform/settings/Settings.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/OutputFile.h"
#include "platform/settings/SettingsFile.h"

namespace chimera {

Settings::Settings(Engine& engine, const std::filesystem::path& dataDirectory)
    : engine_(engine), filePath_(dataDirectory / "settings.db") {
  std::error_code error;
  // An empty path means the working directory, which needs no creating; create_directories would
  // report an error for it.
  if (!dataDirectory.empty()) std::filesystem::create_directories(dataDirectory, error);
  if (error) {
    KeepInMemory("cannot use the directory " + dataDirectory.string() + " (" + error.message() + ")");
    return;
  }
  OpenFile(true);
}

Settings::~Settings() { Close(); }

int Settings::GetInt(const std::string& key, int defaultValue) const {
  auto found = values_.find(key);
  return found == values_.end() ? defaultValue : found->second.value;
}

void Settings::SetInt(const std::string& key, int value) {
  // A new entry starts with its flag false so that MarkUnsaved below counts it; a new key is
  // therefore saved whatever its value.
  auto [entry, added] = values_.try_emplace(key, Entry{value, false});
  if (!added && entry->second.value == value) return;
  entry->second.value = value;
  MarkUnsaved(entry->second);
}

bool Settings::Save() {
  if (!persistent_) return false;
  if (unsavedCount_ == 0) return true;
  // Opening comes before the batch is built: it may replace a damaged file and flag every entry,
  // and those must all be in this batch.
  if (!file_ && !OpenFile(false)) return false;
  std::vector<std::pair<std::string, int>> batch;
  batch.reserve(unsavedCount_);
  for (const auto& [key, entry] : values_) {
    if (entry.unsaved) batch.emplace_back(key, entry.value);
  }
  std::string error;
  if (!file_->Write(batch, error)) {
    KeepInMemory("saving to " + filePath_.string() + " failed (" + error + ")");
    return false;
  }
  // Flags are cleared only after the write succeeded.
  for (auto& [key, entry] : values_) entry.unsaved = false;
  unsavedCount_ = 0;
  return true;
}

int Settings::Add(const std::string& key, int amount, int least) {
  auto [entry, added] = values_.try_emplace(key, Entry{0, false});
  std::string error;
  // Save runs first so that the file holds this key's newest value before the sum: with 3 stored
  // and 5 unsaved here, adding 2 returns 5 and leaves 7. OpenFile gets false, so it inserts
  // nothing into the map and entry stays valid.
  if (Save() && (file_ || OpenFile(false))) {
    int before = 0;
    if (file_->Add(key, amount, least, before, error)) {
      if (entry->second.unsaved) --unsavedCount_;
      entry->second = Entry{SaturatingAdd(before, amount), false};
      return before;
    }
    KeepInMemory("saving to " + filePath_.string() + " failed (" + error + ")");
  }
  // The same rule as in the file: a value of -3 with least 0 and amount 5 returns 0 and becomes 5.
  const int before = std::max(entry->second.value, least);
  entry->second.value = SaturatingAdd(before, amount);
  MarkUnsaved(entry->second);
  return before;
}

void Settings::Reload() {
  if (!persistent_ || (!file_ && !OpenFile(false))) return;
  std::map<std::string, int> stored;
  std::string error;
  if (!file_->ReadAll(stored, error)) {
    engine_.log().Warning("settings: cannot read " + filePath_.string() + " again (" + error + ")");
    return;
  }
  for (const auto& [key, value] : stored) {
    auto [entry, added] = values_.try_emplace(key, Entry{value, false});
    // A key missing from the file keeps its value in memory.
    if (!entry->second.unsaved) entry->second.value = value;
  }
}

void Settings::Close() {
  Save();
  file_.reset();
}

bool Settings::OpenFile(bool readValues) {
  // Held until the function returns, so it also covers moving a damaged file aside and making the
  // fresh one.
  DirectoryLock lock(filePath_.parent_path());
  // SQLite would wait for ever on a FIFO in the file's place (or its log's).
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string path = filePath_.string() + suffix;
    // Only a problem text starting with "a " stops here; any other is left for SettingsFile::Open
    // to meet.
    if (const std::string problem = NotARegularFile(path, true); problem.starts_with("a ")) {
      KeepInMemory("cannot use " + path + " (" + problem + ", not a regular file)");
      return false;
    }
  }
  SettingsFileOpening opening;
  file_ = SettingsFile::Open(filePath_, opening);
  // Stored values fill only the keys the game has not set yet: memory is newer than the file. A
  // file that cannot be written still tells the player's progress.
  if (readValues) {
    for (auto& [key, value] : opening.values) values_.try_emplace(key, Entry{value, false});
  }
  if (file_) {
    if (!readValues) return true;
    if (!opening.rejectedKeys.empty()) {
      std::string keys;
      for (const std::string& key : opening.rejectedKeys) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
      engine_.log().Warning("settings: ignored the stored values of " + keys + " in " + filePath_.string() +
                            ": they are not 32-bit integers");
    }
    return true;
  }
  // This must come before the move below, which is meant for damaged files only.
  if (opening.state == SettingsFileState::Unwritable) {
    KeepInMemory("cannot write " + filePath_.string() + " (" + opening.error + ")");
    return false;
  }

  std::string moveError;
  const std::optional<std::filesystem::path> moved = MoveAside(filePath_, moveError);
  if (!moved) {
    KeepInMemory(filePath_.string() + " is damaged (" + opening.error + ") and cannot be moved aside (" + moveError +
                 ")");
    return false;
  }
  SettingsFileOpening fresh;
  file_ = SettingsFile::Open(filePath_, fresh);
  if (!file_) {
    KeepInMemory(filePath_.string() + " is damaged (" + opening.error + "); moved it to " + moved->string() +
                 " but cannot make a fresh file (" + fresh.error + ")");
    return false;
  }
  engine_.log().Warning("settings: " + filePath_.string() + " is damaged (" + opening.error + "); moved it to " +
                        moved->string() + " and started a fresh one");
  // The fresh file must end up holding everything the game has, not only the latest writes.
  for (auto& [key, entry] : values_) MarkUnsaved(entry);
  return true;
}

// Keeps unsavedCount_ equal to the number of flagged entries, however often one changes between
// saves.
void Settings::MarkUnsaved(Entry& entry) {
  if (entry.unsaved) return;
  entry.unsaved = true;
  ++unsavedCount_;
}

void Settings::KeepInMemory(const std::string& problem) {
  engine_.log().Warning("settings: " + problem + "; progress will not be kept: settings are kept in memory only");
  // Nothing sets this back to true, so Save and Reload return early and the warning is not
  // repeated.
  persistent_ = false;
  file_.reset();
}

}  // namespace chimera
