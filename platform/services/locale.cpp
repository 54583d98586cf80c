/*
 * Turns SDL's list of preferred locales into strings such as "de_CH", keeping its order.
 */
#include "platform/services/locale.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string code = l->language;
    if (l->country) code += std::string("_") + l->country;
    out.push_back(std::move(code));
  }
  // The strings were copied into out, so SDL's list can go.
  SDL_free(locales);
  return out;
}

}  // namespace engine
