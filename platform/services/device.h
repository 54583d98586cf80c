// Facts about this application and the device it runs on, for the game to read: names from
// the configuration (the caller fills them in at start-up), the screen from engine::Screen, and
// whether a network is reachable (--offline turns it off on the desktop).
#pragma once

#include <string>

namespace engine {

struct ApplicationInfo {
  std::string productName;  // shown to people: the reminder's title
  std::string identifier;   // "com.studio.colorbook": the app store knows the game by it
  std::string
      storeAddressForm;  // the store's page address with "{id}", e.g. "market://details?id={id}"
};

class Application {
public:
  static void Configure(ApplicationInfo info);
  static const ApplicationInfo& info();
  static const std::string& productName() { return info().productName; }
  static const std::string& identifier() { return info().identifier; }
};

class Device {
public:
  static float screenDpi();  // 0 when unknown
  static int screenWidth();  // pixels
  static int screenHeight();
  // Whether any network is reachable. The desktop assumes it is unless told otherwise.
  static bool networkReachable();
  static void SetNetworkReachable(bool reachable);
};

}  // namespace engine
