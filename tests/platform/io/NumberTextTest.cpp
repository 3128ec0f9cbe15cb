/*
 * Draws 200 objects whose rotations, positions and colours are hard to print exactly, writes them
 * as a scene, loads that scene and compares the values with the originals. The loaded objects are
 * then written again and the two texts compared. Build reads from the test's assets, so the first
 * text has to be stored there before it can be loaded.
 */
#include <random>

#include <gtest/gtest.h>

#include "ContentTest.h"

namespace chimera::testing {
namespace {

using NumberTextTest = ContentTest;

// Floats come back bit for bit and rotations as the same turn; the second writing of what the
// first wrote is identical, also for rotations that Euler angles cannot give back exactly.
TEST_F(NumberTextTest, WrittenNumbersReadBackAndWriteTheSameAgain) {
  // The fixed seed gives the same draws on each run with a given standard library, so a failure
  // can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::uniform_real_distribution<float> exponent(-30, 30);
  const std::vector<Vector3> eulers = {{90, 0, 0},
                                       {270, 45, 0},
                                       {90, 30, 60},
                                       {0, 90, 0},
                                       {45, 180, 359.5f},
                                       {1e-4f, 0, 0},
                                       {89.99f, 123.4f, 56.7f},
                                       {270.001f, 10, 20}};
  std::vector<GameObject*> roots;
  // Objects 0 to 7 take the angles in the table, 8 to 99 a pitch within 0.01 degrees of 90, and
  // 100 to 199 a normalized random quaternion.
  for (int i = 0; i < 200; ++i) {
    GameObject& object = engine.CreateTemplateObject("Object" + std::to_string(i));
    // Turns from angles, near a pitch of 90 degrees too, then turns made in code.
    Quaternion rotation = i < static_cast<int>(eulers.size()) ? Quaternion::Euler(eulers[static_cast<size_t>(i)])
                          : i < 100
                              ? Quaternion::Euler(90 + unit(random) * 0.01f, 360 * unit(random), 360 * unit(random)) *
                                    Quaternion::Euler(0, 0, unit(random))
                              : Quaternion(unit(random), unit(random), unit(random), unit(random)).Normalized();
    object.transform().SetLocalRotation(rotation);
    // The power of ten spreads magnitudes up to about 1e30, which a float still holds.
    auto number = [&] { return unit(random) * std::pow(10.0f, exponent(random)); };
    // Object 0 gets a negative zero, which == on floats cannot tell from zero.
    object.transform().SetLocalPosition({number(), i == 0 ? -0.0f : number(), 1.0f / 3.0f});
    object.AddComponent<Widget>().tint = Color(unit(random), 0.1f, 1.0f / 255.0f, 0.5f);
    roots.push_back(&object);
  }
  std::string first = Write(roots);
  assets.Write("scenes/Numbers.json", first);
  std::vector<GameObject*> loaded = Build("scenes/Numbers.json");
  ASSERT_EQ(loaded.size(), roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    SCOPED_TRACE(roots[i]->name);
    const Vector3& position = roots[i]->transform().localPosition();
    const Vector3& read = loaded[i]->transform().localPosition();
    EXPECT_TRUE(position.Identical(read));
    EXPECT_TRUE(loaded[i]->transform().localRotation() == roots[i]->transform().localRotation());
    EXPECT_EQ(loaded[i]->GetComponent<Widget>()->tint, roots[i]->GetComponent<Widget>()->tint);
  }
  EXPECT_EQ(Write(loaded), first);
  // These two texts come from table entries 0 and 5; rounding noise from the quaternion must not
  // show up in the printed angles.
  EXPECT_NE(first.find(R"("rotation": [90, 0, 0])"), std::string::npos);
  EXPECT_NE(first.find(R"("rotation": [1e-04, 0, 0])"), std::string::npos);
}

}  // namespace
}  // namespace chimera::testing
