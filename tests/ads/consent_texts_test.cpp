// The consent panel's language follows the first preferred locale the game has a text for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/consent_texts.h"
#include "platform/ui/font.h"

TEST(ConsentTexts, FirstPreferredLanguageTheGameHasElseEnglish) {
  struct Case {
    std::vector<std::string> preferred;
    const char* language;
  };
  const std::vector<Case> cases = {
      {{}, "en"},
      {{"fr"}, "fr"},
      {{"de_CH"}, "de"},
      {{"es-MX"}, "es"},
      {{"FR_ca"}, "fr"},
      {{"pt_BR", "it", "de"}, "de"},  // the first language the game has, not the first listed
      {{"en_GB", "fr"}, "en"},
      {{"ja", "zh_TW"}, "en"},
      {{"", "x", "es"}, "es"},
  };
  for (const Case& c : cases) {
    std::string listed;
    for (const auto& p : c.preferred) listed += p + ",";
    EXPECT_EQ(ConsentTextsFor(c.preferred).language, c.language) << listed;
  }
}

TEST(ConsentTexts, EveryLanguageHasAllTextsInCharactersTheFontDraws) {
  for (const char* language : {"en", "fr", "de", "es"}) {
    const ConsentTexts& t = ConsentTextsFor({language});
    ASSERT_EQ(t.language, language);
    for (const std::string* text :
         {&t.title, &t.explanation, &t.personalised, &t.nonPersonalised, &t.notice, &t.ok}) {
      EXPECT_FALSE(text->empty()) << language;
      // The font draws '?' for what it lacks: only the texts' own question marks may show.
      const auto cps = engine::DecodeLatin1(*text);
      EXPECT_EQ(std::count(cps.begin(), cps.end(), unsigned('?')),
                std::count(text->begin(), text->end(), '?'))
          << language << ": " << *text;
    }
    EXPECT_NE(t.personalised, t.nonPersonalised) << language;
  }
}
