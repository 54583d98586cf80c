// The languages the person using the device prefers, most preferred first, as the system
// reports them: an ISO 639 language code with an optional country ("fr", "de_CH", "en_US").
// On the desktop SDL asks the system; the SDL_PREFERRED_LOCALES environment variable
// ("fr_FR,en") overrides it, which is how tests and demos pick a language.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Empty when the system reports none.
std::vector<std::string> PreferredLocales();

}  // namespace engine
