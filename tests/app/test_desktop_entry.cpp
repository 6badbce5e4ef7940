// The desktop entry the build writes beside the program starts it in its own folder, where
// Profile/, Skin/ and Resource/ are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> ReadEntry(const fs::path& File) {
  std::map<std::string, std::string> Keys;
  std::ifstream In(File);
  std::string Line;
  bool InGroup = false;
  while (std::getline(In, Line)) {
    if (!Line.empty() && Line[0] == '[') InGroup = Line == "[Desktop Entry]";
    const auto Eq = Line.find('=');
    if (InGroup && Eq != std::string::npos) Keys[Line.substr(0, Eq)] = Line.substr(Eq + 1);
  }
  return Keys;
}

TEST(DesktopEntry, StartsTheProgramInItsDataFolder) {
  const fs::path Build = MEVRANO_BUILD_DIR;
  auto Keys = ReadEntry(Build / "mevrano.desktop");
  ASSERT_FALSE(Keys.empty());
  EXPECT_EQ(Keys["Type"], "Application");
  const fs::path Folder = Keys["Path"];
  EXPECT_TRUE(fs::equivalent(Folder, Build));
  for (const char* Sub : {"Profile/general.xml", "Skin/Aluminium.qss", "Resource/mp4.png"})
    EXPECT_TRUE(fs::exists(Folder / Sub)) << Sub;
  std::string Exec = Keys["Exec"];
  ASSERT_GE(Exec.size(), 2u);
  if (Exec.front() == '"') Exec = Exec.substr(1, Exec.find('"', 1) - 1);
  EXPECT_TRUE(fs::equivalent(Exec, Build / "mevrano"));
  EXPECT_TRUE(fs::exists(Keys["Icon"]));
  EXPECT_EQ(Keys["Name[zh_CN]"], "Mevrano苹果iPhone视频转换器");
}

}  // namespace
