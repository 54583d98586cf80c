#include "ads/consent_texts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
// English first: it is the fallback. Texts stay within Latin-1, which the game's font draws.
const std::array<ConsentTexts, 4> kTexts{{
    {"en", "A note for parents",
     "This game is free because it shows ads. May they be personalised, that is chosen from how "
     "this device is used? If not, the ads are general ones and do not use that information. You "
     "can change this at any time in the settings.",
     "Yes, personalised ads", "No, general ads only"},
    {"fr", "Un mot pour les parents",
     "Ce jeu est gratuit parce qu'il affiche des publicités. Peuvent-elles être personnalisées, "
     "c'est-à-dire choisies selon l'utilisation de cet appareil ? Sinon, ce sont des publicités "
     "générales qui n'utilisent pas ces informations. Vous pouvez changer ce choix à tout moment "
     "dans les réglages.",
     "Oui, publicités personnalisées", "Non, publicités générales"},
    {"de", "Ein Hinweis für Eltern",
     "Dieses Spiel ist kostenlos, weil es Werbung zeigt. Darf sie personalisiert sein, also "
     "danach ausgewählt werden, wie dieses Gerät genutzt wird? Sonst ist es allgemeine Werbung, "
     "die diese Angaben nicht nutzt. Sie können diese Wahl jederzeit in den Einstellungen ändern.",
     "Ja, personalisierte Werbung", "Nein, nur allgemeine Werbung"},
    {"es", "Una nota para madres y padres",
     "Este juego es gratuito porque muestra anuncios. ¿Pueden ser personalizados, es decir, "
     "elegidos según el uso de este dispositivo? Si no, son anuncios generales que no usan esa "
     "información. Puede cambiar esta opción en cualquier momento en los ajustes.",
     "Sí, anuncios personalizados", "No, solo anuncios generales"},
}};

// "de-AT" and "DE_at" both give "de".
std::string LanguageOf(const std::string& locale) {
  std::string language = locale.substr(0, locale.find_first_of("_-.@"));
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return language;
}
}  // namespace

const ConsentTexts& ConsentTextsFor(const std::vector<std::string>& preferredLocales) {
  for (const std::string& locale : preferredLocales) {
    const std::string language = LanguageOf(locale);
    for (const ConsentTexts& t : kTexts)
      if (t.language == language) return t;
  }
  return kTexts.front();
}

std::span<const ConsentTexts> AllConsentTexts() {
  return kTexts;
}
