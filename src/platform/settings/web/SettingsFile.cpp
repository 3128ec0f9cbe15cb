// The settings store in a browser: the same table of integers, kept in the page's local storage
// as one JSON object per settings file. Local storage is synchronous, so a Save that returns
// true is already durable when the tab is closed right after it, which the store promises; one
// setItem replaces the whole object, so a save is all or nothing like a transaction.

#include "platform/settings/SettingsFile.h"

#include <climits>
#include <cstdlib>
#include <sstream>

#include <emscripten/emscripten.h>

namespace chimera {
namespace {

// The bodies are JavaScript, which C++ formatting would break.
// clang-format off
// Reads the item into "v\tkey\tvalue" and "r\tkey" lines (values that are not 32-bit integers
// are rejected), or "damaged\tmessage" / "unwritable\tmessage". The caller frees the result.
EM_JS(char*, chimera_storage_read, (const char* item), {
  var text;
  try {
    var name = UTF8ToString(item);
    var stored = window.localStorage.getItem(name);
    // Proves the storage can be written before the game relies on it.
    window.localStorage.setItem(name + ".probe", "1");
    window.localStorage.removeItem(name + ".probe");
    if (stored === null) {
      text = "";
    } else {
      var values;
      try {
        values = JSON.parse(stored);
      } catch (e) {
        values = undefined;
      }
      if (values === null || typeof values !== "object" || Array.isArray(values)) {
        text = "damaged\tnot a settings object";
      } else {
        var lines = [];
        for (var key in values) {
          var value = values[key];
          if (key.indexOf("\t") >= 0 || key.indexOf("\n") >= 0) continue;
          var whole = Number.isInteger(value) && value >= -2147483648 && value <= 2147483647;
          lines.push(whole ? "v\t" + key + "\t" + value : "r\t" + key);
        }
        text = lines.join("\n");
      }
    }
  } catch (e) {
    text = "unwritable\t" + e;
  }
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

// Renames the item; false when the target name is taken or storage refuses.
EM_JS(int, chimera_storage_move, (const char* from, const char* to), {
  try {
    var source = UTF8ToString(from), target = UTF8ToString(to);
    if (window.localStorage.getItem(target) !== null) return 0;
    var value = window.localStorage.getItem(source);
    if (value !== null) window.localStorage.setItem(target, value);
    window.localStorage.removeItem(source);
    return 1;
  } catch (e) {
    return 0;
  }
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
    if (kind == "damaged" || kind == "unwritable") {
      opening.state = kind == "damaged" ? SettingsFileState::Damaged : SettingsFileState::Unwritable;
      opening.error = "local storage: " + rest;
      opening.values.clear();
      opening.rejectedKeys.clear();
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
  if (!ReadItem(item, opening)) return nullptr;
  opening.state = SettingsFileState::Open;
  return std::unique_ptr<SettingsFile>(new SettingsFile(item));
}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::Write(const std::vector<std::pair<std::string, int>>& values, std::string& error) {
  chimera_storage_begin(key_.c_str());
  for (const auto& [key, value] : values) chimera_storage_set(key.c_str(), value);
  error = TakeText(chimera_storage_commit(key_.c_str()));
  return error.empty();
}

// The page runs the read, the sum and the write in one go, so no other page writes in between.
bool SettingsFile::Add(const std::string& key, int amount, int& before, std::string& error) {
  chimera_storage_begin(key_.c_str());
  before = chimera_storage_get(key.c_str());
  chimera_storage_set(key.c_str(), SaturatingAdd(before, amount));
  error = TakeText(chimera_storage_commit(key_.c_str()));
  return error.empty();
}

bool SettingsFile::ReadAll(std::map<std::string, int>& values, std::string& error) {
  SettingsFileOpening read;
  if (!ReadItem(key_, read)) {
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
  const std::string base = DamagedCopyName(path);
  for (int n = 1; n < 100; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    if (chimera_storage_move(path.string().c_str(), target.c_str())) return std::filesystem::path(target);
  }
  error = "local storage refuses to keep a copy";
  return std::nullopt;
}

}  // namespace chimera
