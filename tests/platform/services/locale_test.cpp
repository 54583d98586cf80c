// The preferred locales come from the system, or from SDL_PREFERRED_LOCALES when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services/locale.h"

TEST(Locale, PreferredLocalesFollowTheOverrideInOrder) {
  setenv("SDL_PREFERRED_LOCALES", "fr_CA,de,en_US", 1);
  EXPECT_EQ(engine::PreferredLocales(), (std::vector<std::string>{"fr_CA", "de", "en_US"}));
  unsetenv("SDL_PREFERRED_LOCALES");
}
