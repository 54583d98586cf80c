// Which addresses may leave the game, and that refused ones never reach the opener.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/open_url.h"

using namespace engine;

namespace {
constexpr const char* kStoreForm = "market://details?id={id}";

struct OpenUrl : ::testing::Test {
  void SetUp() override {
    Application::Configure({"Colour Book", "com.studio.colorbook", kStoreForm});
    ClearOpenedUrls();
    // The opener captures this fixture, so TearDown must take it out again before the fixture and
    // its list are destroyed.
    SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    SetLogEcho(false);
  }
  void TearDown() override {
    SetUrlOpener(nullptr);
    Application::Configure({});
    SetLogEcho(true);
  }
  std::vector<std::string> opened;
};
}  // namespace

TEST_F(OpenUrl, WebAndStoreAddressesAreAccepted) {
  // The last two addresses show that the identifier in a store address need not be the configured
  // one: another game's page passes as well.
  for (const char* url : {
           "https://example.com/privacy",
           "http://example.com:8080/a/b?c=d&e=%20f#top",
           "HTTPS://Shop.Example.COM",
           "https://[2001:db8::1]/x",
           "https://sub-domain.example.co.uk/path;p=1",
           "market://details?id=com.other.game",
           "market://details?id=com.studio.colorbook",
       })
    EXPECT_EQ(UrlRefusal(url, kStoreForm), "") << url;
}

TEST_F(OpenUrl, EverythingElseIsRefused) {
  for (const char* url : {
           "",
           "javascript:alert(1)",
           "JavaScript://example.com/%0Aalert(1)",
           "file:///etc/passwd",
           "data:text/html,hello",
           "vbscript:msgbox",
           "intent://scan/#Intent;scheme=zxing;end",
           "ftp://example.com/file",
           "mailto:someone@example.com",
           "example.com/no-scheme",
           "https://exa mple.com/",
           "https://example.com/a b",
           " https://example.com/",
           "https://example.com/\n",
           "https://example.com/\t",
           "https://example.com/\x7f",
           "https://example.com/\xc3\xa9",
           "https://example.com/<script>",
           "https://example.com/%2",
           "https://example.com/%zz",
           "http://",
           "https:example.com",
           "https:/example.com",
           "http:///path",
           "http://user@evil.example/",
           "http://shop.example.com@evil.example/",
           "http://example.com:/",
           "http://example.com:99999/",
           "http://example..com/",
           "http://-example.com/",
           "http://.example.com/",
           "market://details?id=",
           "market://details?id=com.x&referrer=y",
           "market://search?q=games",
       })
    EXPECT_NE(UrlRefusal(url, kStoreForm), "") << url;
  // The prefix is 20 characters, so this address has 3020, all of them allowed ones: only its
  // length can be the reason for refusal.
  EXPECT_NE(UrlRefusal(std::string(3000, 'a').insert(0, "https://example.com/"), kStoreForm), "");
}

TEST_F(OpenUrl, RefusedAddressesAreLoggedAndNeverOpened) {
  LogCapture log;
  EXPECT_FALSE(OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(OpenURL("https://example.com/a\nb"));
  EXPECT_TRUE(opened.empty());
  // OpenedUrls is kept apart from the fixture's own list, so a refusal has to leave both empty.
  EXPECT_TRUE(OpenedUrls().empty());
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.Contains("OpenURL refused"));
  // The newline between a and b is written as a question mark, so an address cannot break its log
  // line in two.
  EXPECT_TRUE(log.Contains("https://example.com/a?b")) << "control characters are not logged";

  // An accepted address after the refusals proves that the opener was in place all along, so the
  // empty lists above mean refusal and not a missing opener.
  EXPECT_TRUE(OpenURL("https://example.com/privacy"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
}

TEST_F(OpenUrl, StorePageUsesTheConfiguredFormAndIdentifier) {
  EXPECT_TRUE(OpenStorePage());
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.studio.colorbook"});

  Application::Configure(
      {"Colour Book", "com.studio.colorbook", "https://store.example.com/apps/details?id={id}"});
  // The address follows the configuration in force at the time of the call, so the new form
  // applies at once.
  EXPECT_EQ(StorePageAddress(), "https://store.example.com/apps/details?id=com.studio.colorbook");

  LogCapture log;
  // Each configuration spoils one part: no identifier, no form, and an identifier whose & and =
  // would add a parameter of its own to the address.
  for (ApplicationInfo broken : {ApplicationInfo{"Colour Book", "", kStoreForm},
                                 ApplicationInfo{"Colour Book", "com.studio.colorbook", ""},
                                 ApplicationInfo{"Colour Book", "com.x&y=1", kStoreForm}}) {
    Application::Configure(broken);
    EXPECT_FALSE(OpenStorePage()) << broken.identifier << " " << broken.storeAddressForm;
  }
  EXPECT_EQ(log.lines().size(), 3u);
  // The one entry is from the successful call at the top of the test; the three broken
  // configurations added nothing.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(OpenUrl, AStoreFormMustBeAWebPageOrAStoreScheme) {
  for (const char* form : {"javascript:{id}", "data:{id}", "file://{id}", "smb://host/{id}",
                           "ms-msdt:/id {id}", "ms-msdt:{id}", "vnd.unknown:{id}"}) {
    // With the identifier alert the first form would become javascript:alert, so a form from the
    // configuration has to pass a scheme check too.
    Application::Configure({"Colour Book", "alert", form});
    EXPECT_FALSE(OpenStorePage()) << form;
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrl, HeadlessRunsRecordInsteadOfOpening) {
  // With the fixture's opener removed, OpenURL has to notice the offscreen video driver itself. It
  // still returns true, and the address can then be found only in OpenedUrls.
  SetUrlOpener(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  LogCapture log;
  EXPECT_TRUE(OpenURL("https://example.com/privacy"));
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});
  EXPECT_TRUE(log.Contains("headless"));
}
