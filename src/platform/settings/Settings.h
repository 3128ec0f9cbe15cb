#pragma once
// The integer settings kept between runs: the level reached and the claimed parts. Values live
// in memory; Save makes every written value durable at once, so a value saved before a crash is
// there on the next start. A damaged file is moved aside and the game starts from defaults; a
// store that cannot be written keeps its values in memory. Each problem is one warning, never a
// crash.

#include <climits>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"

namespace chimera {

class SettingsFile;

class Settings : public Service {
 public:
  /// Opens settings.db in the data directory, creating both when missing.
  Settings(Engine& engine, const std::filesystem::path& dataDirectory);
  /// Saves what is unsaved, as a normal quit does.
  ~Settings() override;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  /// The value of the key, or defaultValue when it has none.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Sets the value in memory; Save makes it durable.
  void SetInt(const std::string& key, int value);
  /// Writes every unsaved value in one transaction, durable when it returns true; false when
  /// the values can only be kept in memory.
  bool Save();
  /// Adds amount to the value the file holds under the key, reading and writing it in one
  /// transaction so that what other copies of the game saved meanwhile counts, and saves it at
  /// once with every other unsaved value; the sum stops at the range of an int. Returns the
  /// value the key held before. A stored value below least counts as least, in the sum and in
  /// what is returned (a count that a damaged store holds negative starts again from 0). A store
  /// kept in memory adds to its own value.
  int Add(const std::string& key, int amount, int least = INT_MIN);
  /// Reads the stored values again, so that what other copies of the game saved is seen; values
  /// written here and not saved yet stay as they are.
  void Reload();
  /// Saves and lets go of the file, on quitting or going to the background; a later Save opens it again.
  void Close();

  /// False once the values can only be kept in memory.
  bool persistent() const { return persistent_; }
  /// The database file.
  const std::filesystem::path& filePath() const { return filePath_; }

 private:
  struct Entry {
    int value;
    bool unsaved;
  };

  bool OpenFile(bool readValues);
  void MarkUnsaved(Entry& entry);
  void KeepInMemory(const std::string& problem);

  Engine& engine_;
  std::filesystem::path filePath_;
  std::unique_ptr<SettingsFile> file_;
  std::unordered_map<std::string, Entry> values_;
  size_t unsavedCount_ = 0;
  bool persistent_ = true;
};

}  // namespace chimera
