/*
 * Builds ffmpeg and ffprobe command lines, runs them through the shell, and turns their output
 * into clips, facts and raw pictures for the tests. Clip, Probe, MaxVolume and RawFrames all go
 * through Quote for paths and Run for the call. Finished clips stay in one folder below the build
 * directory, where parallel test processes find each other's work. The pumping functions need the
 * dispatcher to be a TQueueDispatcher; PrepareEngine adopts the calling thread for it, so call it
 * on the thread that will pump.
 */
#include "support_media.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/Dispatcher.h"
#include "engine/MediaLibraries.h"

namespace fs = std::filesystem;

namespace EngineMedia {
namespace {
// Creating a folder that exists already is no error, so every caller may ask for it, also from
// several processes at once.
fs::path Folder() {
  fs::path F = fs::path(MEVRANO_BUILD_DIR) / "test-media" / "convert";
  fs::create_directories(F);
  return F;
}

// The search goes on behind the inserted text, so With may contain What, as it does in Quote. What
// must not be empty, since an empty text is found at every position.
std::string Replace(std::string S, const std::string& What, const std::string& With) {
  for (size_t P = S.find(What); P != std::string::npos; P = S.find(What, P + With.size()))
    S.replace(P, What.size(), With);
  return S;
}
}  // namespace

// The shell takes everything between single quotes literally. A quote inside closes the string,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& S) { return "'" + Replace(S, "'", "'\\''") + "'"; }

std::string Run(const std::string& Command, int* ExitCode) {
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) {
    if (ExitCode) *ExitCode = -1;
    return Out;
  }
  std::array<char, 4096> Buf;
  // The count from fread is used, not a terminator, so raw frames with zero bytes arrive whole.
  size_t N;
  while ((N = fread(Buf.data(), 1, Buf.size(), P)) > 0) Out.append(Buf.data(), N);
  const int Status = pclose(P);
  // A command ended by a signal has no exit code and reports -1, like one that could not be
  // started.
  if (ExitCode) *ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return Out;
}

std::string Clip(const std::string& Name, const std::string& Args) {
  // The name carries a digest of the recipe, so a changed recipe makes a new file.
  const size_t Digest = std::hash<std::string>{}(Args);
  // The extension is kept on both names because ffmpeg chooses the container by it.
  const fs::path Dot = fs::path(Name).extension();
  const fs::path Final = Folder() / (fs::path(Name).stem().string() + "-" +
                                     std::to_string(Digest % 1000000007) + Dot.string());
  if (fs::exists(Final)) return Final.string();
  // Test processes run in parallel: each writes its own file and renames it into place.
  const fs::path Temp = Folder() / ("tmp-" + std::to_string(getpid()) + Dot.string());
  int Code = 0;
  // Args reaches the shell as written, and every OUT in it is replaced, so the recipe must not use
  // those letters elsewhere.
  Run("ffmpeg -nostdin -v error -y " + Replace(Args, "OUT", Quote(Temp.string())) + " 2>&1", &Code);
  if (Code != 0 || !fs::exists(Temp)) return "";
  // Both names are in one folder, so the rename is a single step and no process sees a
  // half-written clip.
  fs::rename(Temp, Final);
  return Final.string();
}

std::string AviClip(double Seconds, int Width, int Height, int Rate) {
  const std::string D = std::to_string(Seconds);
  const std::string S = std::to_string(Width) + "x" + std::to_string(Height);
  // The name holds just the size; clips of another length or rate differ through the digest of the
  // arguments.
  return Clip("clip-" + S + ".avi", "-f lavfi -i testsrc=size=" + S +
                                        ":rate=" + std::to_string(Rate) + ":duration=" + D +
                                        " -f lavfi -i sine=frequency=440:sample_rate=44100:"
                                        "duration=" +
                                        D + " -c:v mpeg4 -q:v 3 -c:a libmp3lame -shortest OUT");
}

std::map<std::string, std::string> Probe(const std::string& File) {
  std::map<std::string, std::string> M;
  int Code = 0;
  const std::string Out =
      Run("ffprobe -v error -show_format -show_streams -of flat=s=. " + Quote(File), &Code);
  if (Code != 0) return M;
  // Lines like streams.stream.0.codec_type="video"; collect per stream, then name them by type.
  std::map<std::string, std::map<std::string, std::string>> Streams;
  std::istringstream In(Out);
  std::string Line;
  while (std::getline(In, Line)) {
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos) continue;
    std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
    if (Value.size() >= 2 && Value.front() == '"') Value = Value.substr(1, Value.size() - 2);
    if (Key.rfind("format.", 0) == 0) {
      M[Key] = Value;
    } else if (Key.rfind("streams.stream.", 0) == 0) {
      // 15 is the length of "streams.stream.". The rest, such as 0.tags.language, is split at its
      // first dot into stream 0 and tags.language.
      const std::string Rest = Key.substr(15);
      const size_t Dot = Rest.find('.');
      if (Dot != std::string::npos) Streams[Rest.substr(0, Dot)][Rest.substr(Dot + 1)] = Value;
    }
  }
  // Counting by number keeps the file's order; as text, "10" would sort before "2".
  for (int I = 0; I < static_cast<int>(Streams.size()); ++I) {
    auto& S = Streams[std::to_string(I)];
    const std::string Type = S["codec_type"];
    // The first stream of a type keeps the name; later ones of that type are skipped.
    if (Type.empty() || M.count(Type + ".codec_type")) continue;
    for (const auto& [K, V] : S) M[Type + "." + K] = V;
  }
  return M;
}

// Reads plain numbers and fractions: "30000/1001" gives about 29.97. A missing key or a zero
// denominator gives -1.
double ProbeDouble(const std::map<std::string, std::string>& P, const std::string& Key) {
  auto It = P.find(Key);
  if (It == P.end()) return -1;
  const std::string& V = It->second;
  const size_t Slash = V.find('/');
  if (Slash != std::string::npos) {
    const double Den = atof(V.c_str() + Slash + 1);
    return Den != 0 ? atof(V.c_str()) / Den : -1;
  }
  return atof(V.c_str());
}

double MaxVolume(const std::string& File) {
  const std::string Out = Run("ffmpeg -nostdin -hide_banner -i " + Quote(File) +
                              " -vn -af volumedetect -f null - 2>&1 | grep max_volume");
  const size_t P = Out.find("max_volume:");
  if (P == std::string::npos) return -1000;
  // 11 is the length of "max_volume:"; atof skips the blank and stops at the unit.
  return atof(Out.c_str() + P + 11);
}

std::string RawFrames(const std::string& File, const std::string& Pixel) {
  // Standard error is not joined in here, as its text would land among the pixels.
  return Run("ffmpeg -nostdin -v error -i " + Quote(File) + " -map 0:v:0 -f rawvideo -pix_fmt " +
             Pixel + " -");
}

void PrepareEngine() {
  std::string Error;
  LoadLibraries("", Error);
  if (auto* Q = dynamic_cast<TQueueDispatcher*>(&GetDispatcher())) Q->AdoptCurrentThread();
}

bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit) {
  auto* Q = dynamic_cast<TQueueDispatcher*>(&GetDispatcher());
  if (!Q) return false;  // the engine's tests pump the built-in queue
  const auto End = std::chrono::steady_clock::now() + Limit;
  // Done is asked before each wait, so a condition that holds already returns without running a
  // report. The limit is checked between rounds and does not interrupt a running report.
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    Q->WaitAndProcess(std::chrono::milliseconds(20));
  }
  return true;
}

int DeliverQueued() {
  auto* Q = dynamic_cast<TQueueDispatcher*>(&GetDispatcher());
  return Q ? Q->WaitAndProcess(std::chrono::milliseconds(0)) : 0;
}

void PumpFor(std::chrono::milliseconds Period) {
  const auto End = std::chrono::steady_clock::now() + Period;
  // The limit is twice the period, so that the condition ends the loop and not the guard.
  PumpUntil([&] { return std::chrono::steady_clock::now() >= End; }, Period * 2);
}
}  // namespace EngineMedia
