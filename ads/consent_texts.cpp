/*
 * Keeps the consent wording in one constant table, a row per language, and hands out references
 * into it rather than copies. A lookup cuts each preferred locale down to its lower-case language
 * code and compares that with the rows' codes, so a row can be found only if its own code is lower
 * case. The first row also answers when nothing matches, so a new language goes after it.
 */
#include "ads/consent_texts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
// English first: it is the fallback. Texts stay within Latin-1, which the game's font draws.
const std::array<ConsentTexts, 4> kTexts{{
    {"en", "A note for parents",
     "This game is free because it shows ads. Should the ads be picked to suit how this device "
     "is used (personalised ads)? If you say no, your child sees general ads that use no such "
     "information. You can change your answer at any time in the settings.",
     "Yes, personalised ads", "No, general ads only",
     "This game is free because it shows ads. It only shows general ads that are suitable for "
     "children and use no information about how this device is used.",
     "OK"},
    {"fr", "Un mot pour les parents",
     "Ce jeu est gratuit grâce à la publicité. Les publicités doivent-elles être choisies "
     "selon l'utilisation de cet appareil (publicités personnalisées) ? Si vous répondez non, "
     "votre enfant voit des publicités générales, sans ces informations. Vous pouvez changer "
     "d'avis à tout moment dans les réglages.",
     "Oui, publicités personnalisées", "Non, publicités générales",
     "Ce jeu est gratuit grâce à la publicité. Il ne montre que des publicités générales, "
     "adaptées aux enfants, qui n'utilisent aucune information sur l'utilisation de cet "
     "appareil.",
     "OK"},
    {"de", "Ein Hinweis für Eltern",
     "Dieses Spiel ist kostenlos, weil es Werbung zeigt. Soll die Werbung danach ausgewählt "
     "werden, wie dieses Gerät genutzt wird (personalisierte Werbung)? Wenn Sie Nein sagen, "
     "sieht Ihr Kind allgemeine Werbung ohne diese Angaben. Sie können Ihre Antwort jederzeit "
     "in den Einstellungen ändern.",
     "Ja, personalisierte Werbung", "Nein, nur allgemeine Werbung",
     "Dieses Spiel ist kostenlos, weil es Werbung zeigt. Es zeigt nur allgemeine Werbung, die "
     "für Kinder geeignet ist und keine Angaben darüber verwendet, wie dieses Gerät genutzt wird.",
     "OK"},
    {"es", "Una nota para madres y padres",
     "Este juego es gratuito porque muestra anuncios. ¿Quiere que los anuncios se elijan según "
     "el uso de este dispositivo (anuncios personalizados)? Si responde que no, su hijo o hija "
     "verá anuncios generales que no usan esa información. Puede cambiar su respuesta en "
     "cualquier momento en los ajustes.",
     "Sí, anuncios personalizados", "No, solo anuncios generales",
     "Este juego es gratuito porque muestra anuncios. Solo muestra anuncios generales, aptos "
     "para niños, que no usan ninguna información sobre el uso de este dispositivo.",
     "Aceptar"},
}};

// "de-AT" and "DE_at" both give "de".
std::string LanguageOf(const std::string& locale) {
  // The cut is at whichever separator comes first: "fr_CA.UTF-8" has one at index 2 and gives
  // "fr". Without one, find_first_of returns npos and substr keeps the whole string, so "es" stays
  // "es".
  std::string language = locale.substr(0, locale.find_first_of("_-.@"));
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for a non-ASCII byte.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return language;
}
}  // namespace

const ConsentTexts& ConsentTextsFor(const std::vector<std::string>& preferredLocales) {
  // The caller's order wins over the table's: {"it-IT", "de-AT", "fr"} finds no row for "it", then
  // returns the German one without reaching "fr".
  for (const std::string& locale : preferredLocales) {
    const std::string language = LanguageOf(locale);
    // Bound by reference, since the row itself is returned: a copy would be gone once the function
    // ends. Codes must be equal in full, so "deu" or an empty locale matches no row.
    for (const ConsentTexts& t : kTexts)
      if (t.language == language) return t;
  }
  // Also reached when the list of locales is empty.
  return kTexts.front();
}

// The span views the table itself, so it stays valid after the call.
std::span<const ConsentTexts> AllConsentTexts() {
  return kTexts;
}
