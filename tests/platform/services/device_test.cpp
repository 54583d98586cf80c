// Device facts come from the screen and the reachability switch.
#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/services/device.h"

using namespace engine;

// Sets the screen values, the reachability switch and the application's identity, and checks that
// the getters return them.
TEST(Device, FactsFollowTheScreenAndTheOfflineSwitch) {
  Screen::width = 1080;
  Screen::height = 1920;
  Screen::dpi = 320;
  EXPECT_EQ(Device::screenWidth(), 1080);
  EXPECT_EQ(Device::screenHeight(), 1920);
  EXPECT_FLOAT_EQ(Device::screenDpi(), 320);

  EXPECT_TRUE(Device::networkReachable()) << "the desktop starts online";
  Device::SetNetworkReachable(false);
  EXPECT_FALSE(Device::networkReachable());
  // The switch is shared by the whole process, so it goes back online for later tests.
  Device::SetNetworkReachable(true);

  Application::Configure({"Colour Book", "com.studio.colorbook", "market://details?id={id}"});
  EXPECT_EQ(Application::productName(), "Colour Book");
  EXPECT_EQ(Application::identifier(), "com.studio.colorbook");
  Application::Configure({});
}
