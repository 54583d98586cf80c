// What the consent panel says to a parent, in the languages the game has (English, French,
// German, Spanish): a title, a short plain explanation and the labels of the two choices; for
// an edition that never personalises ads, a notice saying so and the label of its one OK.
// The rest of the game speaks in pictures; this panel is the one place with words, because a
// parent has to know what each choice means.
#pragma once

#include <span>
#include <string>
#include <vector>

struct ConsentTexts {
  std::string language;  // ISO 639 code: "en", "fr", "de", "es"
  std::string title;
  std::string explanation;
  std::string personalised;     // the choice that allows personalised ads
  std::string nonPersonalised;  // the choice that declines them
  std::string notice;           // the explanation when ads are never personalised
  std::string ok;               // the notice's one button
};

// The texts of the first preferred locale ("fr_CA", "de-AT", "es") whose language the game
// has, compared without case and country; English when none matches.
const ConsentTexts& ConsentTextsFor(const std::vector<std::string>& preferredLocales);

// Every language's texts, English first.
std::span<const ConsentTexts> AllConsentTexts();
