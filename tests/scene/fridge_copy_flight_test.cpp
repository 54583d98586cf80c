// The copy for the fridge says it was made, in the whole game: a saved copy flashes the picture
// and flies a print of it into FridgeButton, both gone within a second; a copy that could not
// be saved shows neither.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "tests/scene/extras_session.h"

using extras_test::Session;
namespace fs = std::filesystem;

namespace {

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

engine::Vec2 CentreOf(Session& s, const char* name) {
  engine::SceneObject* o = s.h->Find(name);
  const auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rt ? rt->worldRect().center() : engine::Vec2{};
}

TEST(FridgeCopyFlight, ASavedCopyFlashesAndFliesToTheButtonAndAFailedOneShowsNothing) {
  for (bool saves : {true, false}) {
    SCOPED_TRACE(saves ? "saved" : "not saved");
    Session s(nullptr);
    ASSERT_NE(s.painter, nullptr);
    // A pictures folder that is a file: no copy can be written there.
    const fs::path pictures = s.h->tempDir() / "Pictures";
    if (!saves) std::ofstream(pictures) << "not a folder";
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    s.Script("tap-object FridgeButton");
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(fs::is_directory(pictures), saves);
    if (!saves) {
      for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(s.h->Find("FridgeFlash"), nullptr) << frame;
        EXPECT_EQ(s.h->Find("FridgeThumbnail"), nullptr) << frame;
        s.h->Step();
      }
      continue;
    }
    // The flash lies over the picture and fades; the print holds the copy and moves to the
    // button.
    engine::SceneObject* flash = s.h->Find("FridgeFlash");
    ASSERT_NE(flash, nullptr);
    engine::SceneObject* print = s.h->Find("FridgeThumbnail");
    ASSERT_NE(print, nullptr);
    engine::SceneObject* inside = print->FindChild("Picture");
    const engine::Image* picture = inside ? inside->GetComponent<engine::Image>() : nullptr;
    ASSERT_TRUE(picture && picture->sprite && picture->sprite->texture);
    EXPECT_EQ(picture->sprite->texture->width(), s.painter->texWidth / 4);
    const engine::Rect area = s.painter->CustomSize->worldRect();
    const engine::Vec2 lit = CentreOf(s, "FridgeFlash");
    EXPECT_NEAR(lit.x, area.center().x, 1);
    EXPECT_NEAR(lit.y, area.center().y, 1);
    const float alpha = flash->GetComponent<engine::Image>()->color.a;
    const engine::Vec2 button = CentreOf(s, "FridgeButton");
    const float far = Distance(CentreOf(s, "FridgeThumbnail"), button);
    s.Shot("fridge_flight_start");
    s.Script("wait 0.4");
    s.Shot("fridge_flight_midway");
    ASSERT_NE(s.h->Find("FridgeThumbnail"), nullptr);
    EXPECT_LT(Distance(CentreOf(s, "FridgeThumbnail"), button), 0.8f * far) << "on its way";
    if (engine::SceneObject* still = s.h->Find("FridgeFlash")) {
      EXPECT_LT(still->GetComponent<engine::Image>()->color.a, alpha) << "fading";
    }
    s.Script("wait 0.6");
    EXPECT_EQ(s.h->Find("FridgeFlash"), nullptr);
    EXPECT_EQ(s.h->Find("FridgeThumbnail"), nullptr);
  }
}

}  // namespace
