/*
 * Checks which directory is chosen for user data from the environment variables, and that asking
 * for it creates it. Each case sets the variables through a scoped helper and works under a
 * temporary directory.
 */
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "platform/settings/DataDirectory.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// Sets or clears a variable for the test's duration and puts the old value back.
class ScopedEnvironment {
 public:
  // The old value is copied before Apply, since changing the environment can invalidate the
  // pointer from getenv. If there was none, old_ stays empty and the destructor unsets the
  // variable.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedEnvironment() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Not copied, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectoryTest, XdgDataHomeComesFirstThenHomeAndTheDirectoryIsCreated) {
  TempDirectory root;
  const std::filesystem::path xdg = root.path() / "xdg";
  const std::filesystem::path home = root.path() / "home";
  struct Case {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"absolute XDG_DATA_HOME", xdg.string(), xdg / "chimera"},
      {"no XDG_DATA_HOME", std::nullopt, home / ".local" / "share" / "chimera"},
      {"a relative XDG_DATA_HOME is ignored", std::string("relative/data"), home / ".local" / "share" / "chimera"},
  };
  ScopedEnvironment homeVariable("HOME", home.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends with each pass of the loop, so every row starts from the original value.
    ScopedEnvironment xdgVariable("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(DefaultDataDirectory(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

}  // namespace
}  // namespace chimera::testing
