// The settings store in a browser: the same table of integers, kept in the page's local storage
// as one JSON object per settings file. Local storage is synchronous, so a Save that returns
// true is already durable when the tab is closed right after it, which the store promises; one
// setItem replaces the whole object, so a save is all or nothing like a transaction.
//
// A player cannot see the log, so the page is told (Module.onStorageProblem) whenever progress
// cannot be kept (storage blocked or full) or what was kept proves damaged. A damaged item is
// kept aside as on the desktop, but only the latest: a page's storage is a few megabytes, and
// each damaged load would otherwise leave one more copy that nothing removes.

#include "platform/settings/SettingsFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

#include <emscripten/emscripten.h>

namespace chimera {
namespace {

// The bodies are JavaScript, which C++ formatting would break.
// clang-format off
// Reads the item into "v\tkey\tvalue" and "r\tkey" lines (values that are not 32-bit integers
// are rejected), or "damaged\tmessage"; a last "unwritable\tmessage" line says the storage
// refuses writes (blocked, or full), after whatever could still be read. The caller frees it.
EM_JS(char*, chimera_storage_read, (const char* item), {
  var lines = [];
  var name = UTF8ToString(item);
  try {
    var stored = window.localStorage.getItem(name);
    if (stored !== null) {
      var values;
      try {
        values = JSON.parse(stored);
      } catch (e) {
        values = undefined;
      }
      if (values === null || typeof values !== "object" || Array.isArray(values)) {
        lines.push("damaged\tnot a settings object");
      } else {
        for (var key in values) {
          var value = values[key];
          if (key.indexOf("\t") >= 0 || key.indexOf("\n") >= 0) continue;
          var whole = Number.isInteger(value) && value >= -2147483648 && value <= 2147483647;
          lines.push(whole ? "v\t" + key + "\t" + value : "r\t" + key);
        }
      }
    }
    // Proves the storage can be written before the game relies on it.
    window.localStorage.setItem(name + ".probe", "1");
    window.localStorage.removeItem(name + ".probe");
  } catch (e) {
    lines.push("unwritable\t" + e);
  }
  var text = lines.join("\n");
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// Starts a write: the pending object is what is stored, so keys the game does not write stay.
EM_JS(void, chimera_storage_begin, (const char* item), {
  var name = UTF8ToString(item);
  var stored = null;
  try {
    stored = JSON.parse(window.localStorage.getItem(name));
  } catch (e) {
  }
  Module.chimeraPendingSettings = stored !== null && typeof stored === "object" ? stored : {};
});

// The pending object's value of a key, or 0 when it holds no 32-bit integer there.
EM_JS(int, chimera_storage_get, (const char* key), {
  var value = Module.chimeraPendingSettings[UTF8ToString(key)];
  return Number.isInteger(value) && value >= -2147483648 && value <= 2147483647 ? value : 0;
});

EM_JS(void, chimera_storage_set, (const char* key, int value), {
  Module.chimeraPendingSettings[UTF8ToString(key)] = value;
});

// Stores the pending object in one step; the error's text, or null when it is stored.
EM_JS(char*, chimera_storage_commit, (const char* item), {
  var text = null;
  try {
    window.localStorage.setItem(UTF8ToString(item), JSON.stringify(Module.chimeraPendingSettings));
  } catch (e) {
    text = "" + e;
  }
  Module.chimeraPendingSettings = undefined;
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// Renames the item to the damaged copy's name, in place of the copies kept before; the error's
// text, or null when it is moved.
EM_JS(char*, chimera_storage_move_aside, (const char* from, const char* to), {
  var text = null;
  try {
    var source = UTF8ToString(from), target = UTF8ToString(to);
    var copies = source + ".damaged-";
    var older = [];
    for (var i = 0; i < window.localStorage.length; ++i) {
      var name = window.localStorage.key(i);
      if (name !== null && name.indexOf(copies) === 0) older.push(name);
    }
    older.forEach(function (name) { window.localStorage.removeItem(name); });
    var value = window.localStorage.getItem(source);
    if (value !== null) window.localStorage.setItem(target, value);
    window.localStorage.removeItem(source);
  } catch (e) {
    text = "" + e;
  }
  if (text === null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// kind is "unkept" (progress will not be saved) or "damaged" (what was saved could not be read).
EM_JS(void, chimera_storage_tell_page, (const char* kind), {
  if (Module.onStorageProblem) Module.onStorageProblem(UTF8ToString(kind));
});

// clang-format on

std::string TakeText(char* text) {
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

// Reads the item's lines into opening; false, with the state and the error, when it cannot be used.
bool ReadItem(const std::string& item, SettingsFileOpening& opening) {
  std::istringstream lines(TakeText(chimera_storage_read(item.c_str())));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    const std::string kind = line.substr(0, tab);
    const std::string rest = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (kind == "damaged") {
      opening.state = SettingsFileState::Damaged;
      opening.error = "local storage: " + rest;
      opening.values.clear();
      opening.rejectedKeys.clear();
      return false;
    }
    // What was read still tells the player's progress; only saving is refused.
    if (kind == "unwritable") {
      opening.state = SettingsFileState::Unwritable;
      opening.error = "local storage: " + rest;
      return false;
    }
    if (kind == "r") {
      opening.rejectedKeys.push_back(rest);
    } else if (kind == "v") {
      const size_t split = rest.rfind('\t');
      opening.values[rest.substr(0, split)] = std::atoi(rest.c_str() + split + 1);
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<SettingsFile> SettingsFile::Open(const std::filesystem::path& path, SettingsFileOpening& opening) {
  opening = {};
  const std::string item = path.string();
  if (!ReadItem(item, opening)) {
    chimera_storage_tell_page(opening.state == SettingsFileState::Damaged ? "damaged" : "unkept");
    return nullptr;
  }
  opening.state = SettingsFileState::Open;
  return std::unique_ptr<SettingsFile>(new SettingsFile(item));
}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::Write(const std::vector<std::pair<std::string, int>>& values, std::string& error) {
  chimera_storage_begin(key_.c_str());
  for (const auto& [key, value] : values) chimera_storage_set(key.c_str(), value);
  error = TakeText(chimera_storage_commit(key_.c_str()));
  if (!error.empty()) chimera_storage_tell_page("unkept");
  return error.empty();
}

// The page runs the read, the sum and the write in one go, so no other page writes in between.
bool SettingsFile::Add(const std::string& key, int amount, int least, int& before, std::string& error) {
  chimera_storage_begin(key_.c_str());
  before = std::max(chimera_storage_get(key.c_str()), least);
  chimera_storage_set(key.c_str(), SaturatingAdd(before, amount));
  error = TakeText(chimera_storage_commit(key_.c_str()));
  return error.empty();
}

bool SettingsFile::ReadAll(std::map<std::string, int>& values, std::string& error) {
  SettingsFileOpening read;
  // Storage that refuses writes is still read.
  if (!ReadItem(key_, read) && read.state == SettingsFileState::Damaged) {
    error = read.error;
    return false;
  }
  values = std::move(read.values);
  return true;
}

// A page's storage has no directory to lock, and each write replaces the whole item at once, so
// pages open at the same time cannot leave it half written; the lock holds nothing here.
DirectoryLock::DirectoryLock(const std::filesystem::path&) {}
DirectoryLock::~DirectoryLock() = default;

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error) {
  const std::string target = DamagedCopyName(path);
  error = TakeText(chimera_storage_move_aside(path.string().c_str(), target.c_str()));
  if (error.empty()) return std::filesystem::path(target);
  error = "local storage refuses to keep a copy: " + error;
  chimera_storage_tell_page("unkept");
  return std::nullopt;
}

}  // namespace chimera
