// mevrano-cli over large libraries: the manifest every run appends to, --resume passing over what
// is converted already, and output names a script can predict.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/OutputNamePattern.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

TRunResult Cli(const std::vector<std::string>& Args) {
  std::string Cmd = "LC_ALL=C.UTF-8 LANG=C.UTF-8 " + ShellQuote(CliPath());
  for (const std::string& A : Args) Cmd += " " + ShellQuote(A);
  return RunCommand(Cmd + " </dev/null");
}

// The records of standard output: status by input, and the third field (output or reason).
struct TRecords {
  std::map<std::string, std::string> Status, Third;
  std::multiset<std::string> Statuses;
};
TRecords Records(const TRunResult& R) {
  TRecords Rec;
  for (const std::string& Line : NonEmptyLines(R.Out)) {
    std::vector<std::string> F;
    std::istringstream In(Line);
    for (std::string Part; std::getline(In, Part, '\t');) F.push_back(Part);
    if (F.size() != 3) continue;
    Rec.Status[F[1]] = F[0];
    Rec.Third[F[1]] = F[2];
    Rec.Statuses.insert(F[0]);
  }
  return Rec;
}

std::string ReadAll(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

std::vector<QJsonObject> ManifestRecords(const std::string& File) {
  std::vector<QJsonObject> Out;
  for (const std::string& Line : NonEmptyLines(ReadAll(File))) {
    const QJsonDocument Doc = QJsonDocument::fromJson(QByteArray::fromStdString(Line));
    if (Doc.isObject()) Out.push_back(Doc.object());
  }
  return Out;
}

int Count(const std::multiset<std::string>& Set, const std::string& Value) {
  return static_cast<int>(Set.count(Value));
}

// Four one-second clips in Dir/in, converted once with a manifest into Dir/out.
struct TConvertedLibrary {
  TTempFolder Dir;
  std::vector<std::string> Clips;
  std::string Out, Manifest;
  std::vector<std::string> Args;  // the command, the same each time
  TRunResult First;

  explicit TConvertedLibrary(const std::vector<std::string>& Extra = {}) {
    fs::create_directories(Dir / "in");
    fs::create_directories(Dir / "out");
    for (const char* Name : {"a.mkv", "b.mkv", "c.mkv", "d.mkv"})
      Clips.push_back(MakeClip(Dir, std::string("in/") + Name, "64x48", 1));
    Out = Dir / "out";
    Manifest = Dir / "run.jsonl";
    Args = {"--profile", "video/0", "--output", Out, "--manifest", Manifest, "--jobs", "2"};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    First = Run({});
  }
  TRunResult Run(const std::vector<std::string>& More) const {
    std::vector<std::string> All = Args;
    All.insert(All.end(), More.begin(), More.end());
    All.push_back(Dir / "in");
    return Cli(All);
  }
};

}  // namespace

TEST(CliBatch, TheManifestHasOneWholeRecordPerSettledTask) {
  TConvertedLibrary L;
  ASSERT_EQ(L.First.ExitCode, 0) << L.First.Err;
  const std::vector<QJsonObject> M = ManifestRecords(L.Manifest);
  ASSERT_EQ(M.size(), 4u) << ReadAll(L.Manifest);
  EXPECT_EQ(NonEmptyLines(ReadAll(L.Manifest)).size(), 4u);
  std::set<std::string> Sources;
  for (const QJsonObject& O : M) {
    const std::string Source = O["source"].toString().toStdString();
    Sources.insert(Source);
    struct stat St {};
    ASSERT_EQ(stat(Source.c_str(), &St), 0) << Source;
    EXPECT_EQ(O["size"].toInteger(), St.st_size);
    EXPECT_EQ(O["status"].toString(), "OK");
    EXPECT_EQ(O["profile"].toString(), "video/0");
    EXPECT_EQ(O["settings"].toString().size(), 32);
    EXPECT_TRUE(O["mtime"].toString().endsWith('Z')) << O["mtime"].toString().toStdString();
    EXPECT_GE(O["seconds"].toDouble(-1), 0);
    const std::string Output = O["output"].toString().toStdString();
    EXPECT_EQ(Output.rfind(L.Out + "/", 0), 0u) << Output;
    EXPECT_EQ(O["output_size"].toInteger(), static_cast<qint64>(fs::file_size(Output)));
  }
  EXPECT_EQ(Sources, std::set<std::string>(L.Clips.begin(), L.Clips.end()));
  // The same settings give the same digest.
  for (const QJsonObject& O : M) EXPECT_EQ(O["settings"], M[0]["settings"]);
  EXPECT_NE(L.First.Err.find("4 files: 4 OK"), std::string::npos) << L.First.Err;
}

// An interrupted batch: the output of the last task was lost with the end of its record.
TEST(CliBatch, ResumeConvertsOnlyTheMissingOneAndWarnsOfTheCutLine) {
  TConvertedLibrary L;
  ASSERT_EQ(L.First.ExitCode, 0) << L.First.Err;
  const std::vector<QJsonObject> M = ManifestRecords(L.Manifest);
  ASSERT_EQ(M.size(), 4u);
  const std::string Lost = M.back()["source"].toString().toStdString();
  fs::remove(M.back()["output"].toString().toStdString());
  std::string Text = ReadAll(L.Manifest);
  Text.resize(Text.size() - 20);  // the last line cut short, without its line end
  std::ofstream(L.Manifest, std::ios::binary | std::ios::trunc) << Text;

  const TRunResult R = L.Run({"--resume"});
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  const TRecords Rec = Records(R);
  EXPECT_EQ(Count(Rec.Statuses, "OK"), 1) << R.Out;
  EXPECT_EQ(Count(Rec.Statuses, "SKIPPED"), 3) << R.Out;
  EXPECT_EQ(Rec.Status.at(Lost), "OK") << R.Out;
  // A skipped file's record names the output it already has.
  for (const auto& [Source, Status] : Rec.Status)
    if (Status == "SKIPPED") EXPECT_TRUE(fs::exists(Rec.Third.at(Source))) << Source;
  // One warning, naming the line.
  int Warnings = 0;
  for (const std::string& Line : NonEmptyLines(R.Err))
    if (Line.find("warning") != std::string::npos) {
      ++Warnings;
      EXPECT_NE(Line.find("line 4 "), std::string::npos) << Line;
      EXPECT_NE(Line.find(L.Manifest), std::string::npos) << Line;
    }
  EXPECT_EQ(Warnings, 1) << R.Err;
  EXPECT_NE(R.Err.find("4 files: 1 OK, 3 SKIPPED"), std::string::npos) << R.Err;

  // The new record did not run on into the cut line: a third run has nothing left to do.
  const TRunResult Again = L.Run({"--resume"});
  EXPECT_EQ(Count(Records(Again).Statuses, "SKIPPED"), 4) << Again.Out << Again.Err;
  EXPECT_EQ(ManifestRecords(L.Manifest).size(), 4u) << ReadAll(L.Manifest);
}

// What makes an OK record stale, one change at a time; the other three files stay skipped.
TEST(CliBatch, ResumeConvertsAgainWhatChangedSinceItsRecord) {
  struct TCase {
    const char* What;
    std::vector<std::string> Extra;  // options of the rerun
    void (*Change)(const std::string& Source, const std::string& Output);
    int Converted;
  };
  const std::vector<TCase> Cases = {
      {"nothing", {}, [](const std::string&, const std::string&) {}, 0},
      {"the source touched",
       {},
       [](const std::string& Source, const std::string&) {
         // A whole second later, so that even a file system with coarse times sees it.
         struct stat St {};
         stat(Source.c_str(), &St);
         utimbuf Times{St.st_atime, St.st_mtime + 1};
         utime(Source.c_str(), &Times);
       },
       1},
      {"the output cut short",
       {},
       [](const std::string&, const std::string& Output) {
         fs::resize_file(Output, fs::file_size(Output) / 2);
       },
       1},
      {"another bit rate", {"--video-bitrate", "300K"}, nullptr, 4},
      {"another profile", {"--profile", "video/1"}, nullptr, 4},
      {"a trim", {"--trim", "00:00:00,00:00:00.500"}, nullptr, 4},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TConvertedLibrary L;
    ASSERT_EQ(L.First.ExitCode, 0) << L.First.Err;
    const TRecords First = Records(L.First);
    const std::string Source = L.Clips[1];
    if (C.Change) C.Change(Source, First.Third.at(Source));
    std::vector<std::string> More = {"--resume"};
    More.insert(More.end(), C.Extra.begin(), C.Extra.end());
    const TRunResult R = L.Run(More);
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
    const TRecords Rec = Records(R);
    EXPECT_EQ(Count(Rec.Statuses, "OK"), C.Converted) << R.Out;
    EXPECT_EQ(Count(Rec.Statuses, "SKIPPED"), 4 - C.Converted) << R.Out;
    if (C.Converted == 1) EXPECT_EQ(Rec.Status.at(Source), "OK") << R.Out;
    // A file converted again keeps the old output and gets a new one.
    if (C.Converted > 0) EXPECT_NE(Rec.Third.at(Source), First.Third.at(Source));
  }
}

TEST(CliBatch, AManifestThatCannotBeWrittenFailsTheRunBeforeAnyConversion) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  fs::create_directories(Dir / "a-folder");
  struct TCase {
    std::string Manifest;
    std::string Reason;
  };
  const std::vector<TCase> Cases = {
      {Dir / "missing/run.jsonl", "No such file or directory"},
      {Dir / "a-folder", "Is a directory"},
      {"/dev/null", "not a regular file"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Manifest);
    const TRunResult R =
        Cli({"--profile", "video/0", "--output", Dir / "out", "--manifest", C.Manifest, Clip});
    EXPECT_EQ(R.ExitCode, 2) << R.Err;
    EXPECT_NE(R.Err.find("\"" + C.Manifest + "\""), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find(C.Reason), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "");
    EXPECT_TRUE(fs::is_empty(Dir / "out"));
  }
}

TEST(CliBatch, BadBatchOptionsExitTwo) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  fs::create_directories(Dir / "out");
  const std::vector<std::string> Base = {"--profile", "video/0", "--output", Dir / "out"};
  struct TCase {
    std::vector<std::string> Args;
    std::string Says;
  };
  const std::vector<TCase> Cases = {
      {{"--resume"}, "--resume needs --manifest"},
      {{"--output-name", "{name}.{extension}"}, "unknown field {extension}"},
      {{"--output-name", "{name.mp4"}, "without its"},
      {{"--output-name", "sub/{name}.{ext}"}, "\"/\""},
      {{"--output-name", ""}, "empty"},
      {{"--output-name", ".."}, "not a file name"},
      {{"--manifest", ""}, "empty"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Says);
    std::vector<std::string> Args = Base;
    Args.insert(Args.end(), C.Args.begin(), C.Args.end());
    Args.push_back(Clip);
    const TRunResult R = Cli(Args);
    EXPECT_EQ(R.ExitCode, 2) << R.Err;
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
  }
  EXPECT_TRUE(fs::is_empty(Dir / "out"));
}

TEST(CliBatch, APatternNameThatIsTakenIsNumberedNeverOverwritten) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  const std::string Out = Dir / "out";
  fs::create_directories(Out);
  std::vector<std::string> Outputs;
  for (int Run = 0; Run < 2; ++Run) {
    const TRunResult R =
        Cli({"--profile", "video/0", "--output", Out, "--output-name", "{name}.{ext}", Clip});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    Outputs.push_back(Records(R).Third.at(Clip));
  }
  EXPECT_EQ(Outputs[0], Out + "/clip.mp4");
  EXPECT_EQ(Outputs[1], Out + "/clip (2).mp4");
  // The first output is still the first run's, whole.
  EXPECT_NE(ProbeFile(Outputs[0])["format.format_name"].find("mp4"), std::string::npos);

  // The same file twice in one run, and the other fields.
  const TRunResult R = Cli({"--profile", "video/0", "--output", Out, "--output-name",
                            "{n}-{profile}-{name}.{ext}", Clip, Clip});
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  std::set<std::string> Names;
  for (const auto& E : fs::directory_iterator(Out)) Names.insert(E.path().filename().string());
  EXPECT_EQ(Names, (std::set<std::string>{"clip.mp4", "clip (2).mp4", "1-video_0-clip.mp4",
                                          "2-video_0-clip.mp4"}));
}

// A pattern that makes a name longer than the file system takes: the name part gives way.
TEST(CliBatch, APatternNameTooLongForTheFileSystemIsShortened) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, std::string(245, 'x') + ".mkv", "64x48", 1);
  const std::string Out = Dir / "out";
  fs::create_directories(Out);
  for (const char* Want : {".video_0.mp4", ".video_0 (2).mp4"}) {
    const TRunResult R = Cli(
        {"--profile", "video/0", "--output", Out, "--output-name", "{name}.{profile}.{ext}", Clip});
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    const std::string Name = fs::path(Records(R).Third.at(Clip)).filename().string();
    EXPECT_LE(Name.size(), 255u);
    EXPECT_EQ(Name.substr(Name.size() - std::string(Want).size()), Want) << Name;
  }
}

TEST(OutputNamePattern, FieldsAndNumbering) {
  TOutputNameFields F;
  F.Name = "holiday";
  F.Ext = "mp4";
  F.Profile = "iphone/3";
  F.Counter = 12;
  struct TCase {
    const char* Pattern;
    const char* Expanded;
  };
  const std::vector<TCase> Cases = {
      {"{name}.{ext}", "holiday.mp4"},
      {"{n}_{name}_{profile}.{ext}", "12_holiday_iphone_3.mp4"},
      {"{name}{name}", "holidayholiday"},
      {"plain.{ext}", "plain.mp4"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(ExpandOutputName(C.Pattern, F), C.Expanded) << C.Pattern;
  // A field never leads out of the folder.
  F.Name = "../x";
  EXPECT_EQ(ExpandOutputName("{name}", F), ".._x");
  F.Name = "..";
  EXPECT_EQ(ExpandOutputName("{name}", F), "_..");

  const std::vector<std::pair<std::pair<const char*, int>, const char*>> Numbered = {
      {{"clip.mp4", 1}, "clip.mp4"},       {{"clip.mp4", 2}, "clip (2).mp4"},
      {{"clip.mp4", 10}, "clip (10).mp4"}, {{"clip", 3}, "clip (3)"},
      {{"a.b.mkv", 2}, "a.b (2).mkv"},
  };
  for (const auto& [In, Want] : Numbered)
    EXPECT_EQ(NumberedName(In.first, In.second), Want) << In.first;
  // Too long for the file system: the name is cut, never the number, the extension or a
  // character ("é" is two bytes).
  EXPECT_EQ(NumberedName("abcdefgh.mp4", 2, 12), "abcd (2).mp4");
  EXPECT_EQ(NumberedName("abcdefgh.mp4", 1, 8), "abcd.mp4");
  EXPECT_EQ(NumberedName("abcé.mp4", 2, 12), "abc (2).mp4");
  EXPECT_EQ(NumberedName(std::string(300, 'x') + ".mp4", 3, 255).size(), 255u);
  // In a pattern, the source's name gives way before the pattern's own text.
  F.Name = "holiday";
  EXPECT_EQ(PatternFileName("{name}-{profile}.{ext}", F, 2, 22), "holid-iphone_3 (2).mp4");
  EXPECT_EQ(PatternFileName("{name}-{profile}.{ext}", F, 1, 64), "holiday-iphone_3.mp4");
  EXPECT_EQ(PatternFileName("{name}-{profile}.{ext}", F, 1, 10), "-iphon.mp4");

  for (const auto& [Path, Stem] :
       std::vector<std::pair<const char*, const char*>>{{"/v/clip.mkv", "clip"},
                                                        {"clip", "clip"},
                                                        {"/v/a.b.mkv", "a.b"},
                                                        {"/v/.hidden", ".hidden"}})
    EXPECT_EQ(SourceStem(Path), Stem) << Path;
}

// Ctrl-C during a task: its line says STOPPED (with the file kept, when it reads back), and
// --resume converts that file again rather than trusting a part of it.
TEST(CliBatch, AStoppedTaskIsRecordedStoppedAndResumeConvertsItAgain) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "long.avi", "640x480", 30, "-c:v mpeg4 -q:v 8 -c:a mp3");
  fs::create_directories(Dir / "out");
  const std::string Manifest = Dir / "run.jsonl", Err = Dir / "err";
  const std::string Cmd = "LC_ALL=C.UTF-8 " + ShellQuote(CliPath()) +
                          " --profile video/0 --output " + ShellQuote(Dir / "out") +
                          " --manifest " + ShellQuote(Manifest) + " " + ShellQuote(Clip);
  // Interrupted once its first progress line is out; the shell waits on that line, not a time.
  const TRunResult R =
      RunCommand(Cmd + " </dev/null 2>" + ShellQuote(Err) + " & P=$!; until grep -q % " +
                 ShellQuote(Err) + "; do sleep 0.05; done; kill -INT $P; wait $P");
  EXPECT_EQ(R.ExitCode, 130) << R.Err;
  const std::vector<QJsonObject> M = ManifestRecords(Manifest);
  ASSERT_EQ(M.size(), 1u) << ReadAll(Manifest);
  EXPECT_EQ(M[0]["status"].toString(), "STOPPED");
  const std::string Kept = M[0]["output"].toString().toStdString();
  if (!Kept.empty()) EXPECT_FALSE(ProbeFile(Kept).empty()) << Kept;

  const TRunResult Again = Cli(
      {"--profile", "video/0", "--output", Dir / "out", "--manifest", Manifest, "--resume", Clip});
  EXPECT_EQ(Again.ExitCode, 0) << Again.Err;
  EXPECT_EQ(Records(Again).Status.at(Clip), "OK") << Again.Out;
}
