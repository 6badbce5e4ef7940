// The conversion state table: each state's text and what it changes on a row and an item.

#include <gtest/gtest.h>

#include "conversion/ItemState.h"

namespace {

// An empty optional expects the state to leave that part unset in its look, which differs from
// setting it to false or 0.
struct TStateCase {
  int Code;  // the value rows have always been given
  TItemState State;
  const char* Text;
  std::optional<bool> Gauge;
  std::optional<int> Value;
  std::optional<bool> Picture;
  std::optional<bool> Converting;
  std::optional<bool> Stopping;
};

// Each look is asked for with 37 percent. Only Converting passes that on to the gauge; Stopped,
// Stopping and Waiting give 0 whatever the percentage, and the other states give no value. Paused
// and Resumed set nothing but the text, and Resumed shares its text with Converting.
TEST(ItemStateTable, EveryState) {
  const TStateCase Cases[] = {
      {0, TItemState::Finished, "转换完成", false, {}, true, false, {}},
      {1, TItemState::Converting, "转换中...", true, 37, false, true, {}},
      {2, TItemState::Paused, "暂停中", {}, {}, {}, {}, {}},
      {3, TItemState::Resumed, "转换中...", {}, {}, {}, {}, {}},
      {4, TItemState::Stopped, "已终止", false, 0, true, false, false},
      {5, TItemState::Stopping, "正在终止...", false, 0, {}, {}, {}},
      {6, TItemState::Waiting, "等待中", false, 0, false, true, {}},
  };
  for (const TStateCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    // Pins the number behind each enumerator, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(C.State), C.Code);
    EXPECT_EQ(StateText(C.State), C.Text);
    const TItemStateLook L = ItemStateLook(C.State, 37);
    EXPECT_TRUE(L.Known);
    EXPECT_EQ(L.StatusText, C.Text);
    EXPECT_EQ(L.GaugeVisible, C.Gauge);
    EXPECT_EQ(L.GaugeValue, C.Value);
    EXPECT_EQ(L.PictureEnabled, C.Picture);
    EXPECT_EQ(L.Converting, C.Converting);
    EXPECT_EQ(L.Stopping, C.Stopping);
  }
  // Values on both sides of the range 0 to 6 must come back as not known and with an empty text.
  for (int Unknown : {-1, 7, 100}) {
    EXPECT_FALSE(ItemStateLook(static_cast<TItemState>(Unknown), 0).Known) << Unknown;
    EXPECT_EQ(StateText(static_cast<TItemState>(Unknown)), "") << Unknown;
  }
}

}  // namespace
