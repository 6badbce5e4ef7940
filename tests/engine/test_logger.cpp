// The logger: a single instance, FFmpeg's and the engine's messages up to its level, with the
// logging thread's number, delivered on the UI thread.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "engine/Dispatcher.h"
#include "engine/FFLogger.h"
#include "support_media.h"

extern "C" {
#include <libavutil/log.h>
}

using namespace EngineMedia;

namespace {
struct TLine {
  uint64_t Thread;
  TLogLevel Level;
  std::string Text;
  bool OnUiThread;
};

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  // The level is the process's, not the logger's: a case that changes it puts it back, so the
  // cases of this program pass in any order and all in one go.
  void TearDown() override { TFFLogger().SetLevel(TLogLevel::llInfo); }
  void Collect(TFFLogger& L) {
    L.OnLog = [this](uint64_t T, TLogLevel Lv, const std::string& M) {
      Lines.push_back({T, Lv, M, GetDispatcher().IsUiThread()});
    };
  }
  const TLine* Find(const std::string& Text) const {
    for (const auto& L : Lines)
      if (L.Text == Text) return &L;
    return nullptr;
  }
  std::vector<TLine> Lines;
};
}  // namespace

TEST_F(LoggerTest, OnlyOneInstanceAtATime) {
  {
    TFFLogger First;
    try {
      TFFLogger Second;
      FAIL() << "a second logger was made";
    } catch (const std::logic_error& E) {
      EXPECT_STREQ(E.what(), "Allow creating only one instance of TFFLogger.");
    }
    // The refused one did not take the first one's place.
    Collect(First);
    EngineLog(TLogLevel::llError, "still here");
    DeliverQueued();
    EXPECT_NE(Find("still here"), nullptr);
  }
  TFFLogger Again;  // allowed once the first is gone
}

TEST_F(LoggerTest, LibraryMessagesComeWithThreadAndLevelOnTheUiThread) {
  TFFLogger L;
  Collect(L);
  uint64_t Worker = 0;
  std::thread T([&] {
    Worker = static_cast<uint64_t>(syscall(SYS_gettid));
    av_log(nullptr, AV_LOG_WARNING, "CropXXX is deprecated ");
    av_log(nullptr, AV_LOG_WARNING, "in favor of the crop avfilter\n");
    av_log(nullptr, AV_LOG_ERROR, "broken %d\n", 7);
    av_log(nullptr, AV_LOG_DEBUG, "too detailed\n");
  });
  T.join();
  DeliverQueued();  // each line was queued when it ended
  const TLine* W = Find("CropXXX is deprecated in favor of the crop avfilter");
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->Thread, Worker);
  EXPECT_EQ(static_cast<int>(W->Level), 4);
  EXPECT_TRUE(W->OnUiThread);
  const TLine* E = Find("broken 7");
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Level, TLogLevel::llError);
  EXPECT_EQ(Find("too detailed"), nullptr);  // beyond the default level, llInfo
  EXPECT_EQ(L.Level(), TLogLevel::llInfo);
}

TEST_F(LoggerTest, LevelDecidesWhatIsDelivered) {
  TFFLogger L;
  Collect(L);
  struct TCase {
    TLogLevel Level;
    bool Debug, Info, Error;
  };
  for (const TCase C :
       {TCase{TLogLevel::llDebug, true, true, true}, TCase{TLogLevel::llInfo, false, true, true},
        TCase{TLogLevel::llError, false, false, true},
        TCase{TLogLevel::llQuiet, false, false, false}}) {
    SCOPED_TRACE(static_cast<int>(C.Level));
    Lines.clear();
    L.SetLevel(C.Level);
    av_log(nullptr, AV_LOG_DEBUG, "d\n");
    av_log(nullptr, AV_LOG_INFO, "i\n");
    EngineLog(TLogLevel::llError, "e");
    DeliverQueued();
    EXPECT_EQ(Find("d") != nullptr, C.Debug);
    EXPECT_EQ(Find("i") != nullptr, C.Info);
    EXPECT_EQ(Find("e") != nullptr, C.Error);
  }
}

TEST_F(LoggerTest, MessagesQueuedForAGoneLoggerAreDropped) {
  std::vector<std::string> Got;
  {
    TFFLogger L;
    L.OnLog = [&](uint64_t, TLogLevel, const std::string& M) { Got.push_back(M); };
    EngineLog(TLogLevel::llError, "queued");
  }
  EXPECT_EQ(DeliverQueued(), 1);
  EXPECT_TRUE(Got.empty());
}
