// The shell's, painter's and fireworks' requests to the advertising side: show or hide the
// banner, show an interstitial. The ad manager installs the handlers when it exists; until then
// (and in editions without ads) the requests do nothing.
#pragma once

#include <functional>

class AdBridge {
public:
  static void ShowBanner() {
    if (banner()) banner()();
  }
  static void HideBanner() {
    if (hideBanner()) hideBanner()();
  }
  static void ShowInterstitial() {
    if (interstitial()) interstitial()();
  }
  static std::function<void()>& banner() {
    static std::function<void()> fn;
    return fn;
  }
  static std::function<void()>& hideBanner() {
    static std::function<void()> fn;
    return fn;
  }
  static std::function<void()>& interstitial() {
    static std::function<void()> fn;
    return fn;
  }
};
