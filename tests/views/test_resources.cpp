// Where the views find their pictures: Resource/ below the hub's folder, or below the working
// folder without a hub.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QToolButton>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaItemData.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/UnitResources.h"
#include "views/ViewsFixture.h"

namespace {

// Compares the path functions with the hub's AppPath, then builds a row and a list and checks that
// their pictures loaded. AppPath must end in a separator, since the resource path is appended to
// it directly.
TEST(Resources, PicturesComeFromTheHubsFolder) {
  THubFixture Hub;
  const QString Base = QString::fromStdString(Hub.Hub().AppPath);
  EXPECT_EQ(AppFolder(), Base);
  EXPECT_EQ(ResourcePath("mp4.png"), Base + "Resource/mp4.png");
  TMediaItemData Item;
  TVidoeItemFrm Row(Item, nullptr, nullptr);
  EXPECT_FALSE(Row.imgProfile->pixmap().isNull());
  EXPECT_FALSE(Row.btnDel->icon().pixmap(16, 16).isNull());
  EXPECT_FALSE(Row.btnPopupEffect->icon().pixmap(16, 16).isNull());
  TVideoListFrm List(nullptr);
  EXPECT_FALSE(List.imgGuideInfo->pixmap().isNull());
}

// No hub is made here, so none may be left from an earlier test. currentPath() has no closing
// slash below the root, hence the one added.
TEST(Resources, WithoutAHubTheWorkingFolder) {
  EXPECT_EQ(AppFolder(), QDir::currentPath() + "/");
  EXPECT_EQ(ResourcePath("图.png"), QDir::currentPath() + "/Resource/图.png");
}

}  // namespace
