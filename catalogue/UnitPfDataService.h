#pragma once
// Reads the profile catalogue (index, profile and codec files) into the model.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/EntyGeneral.h"

struct _xmlDoc;

// Frees a libxml2 document.
struct TXmlDocDeleter {
  void operator()(_xmlDoc* Doc) const;
};
using TXmlDocPtr = std::unique_ptr<_xmlDoc, TXmlDocDeleter>;

// A profile or codec file the load left out, with the first reason found. A broken codec file
// takes the profiles that use it along (a profile is read whole or not at all, so no profile
// ever lacks the codec choice it names as its default).
struct TSkippedFile {
  std::string FileName;               // as the loader opened it
  std::string Reason;                 // "line N: why", or why the file cannot be read
  std::vector<std::string> Profiles;  // profile files (below the profile folder) skipped with it
  // "FileName: Reason", and the profiles skipped with it.
  std::string Text() const;
};

// Something in a catalogue file the loader does not know (an element or an attribute), which
// it passed over; the rest of the file loads.
struct TLoadWarning {
  std::string FileName;  // as the loader opened it
  long Line = 0;
  std::string What;
  // "FileName: line N: What".
  std::string Text() const;
};

class TPfDataService {
 public:
  // AppPath becomes BaseFolder with a "/" after it; an empty BaseFolder stands for the working
  // folder at this moment (the program's base of every relative path).
  explicit TPfDataService(const std::string& BaseFolder = std::string());
  ~TPfDataService();
  TPfDataService(const TPfDataService&) = delete;
  TPfDataService& operator=(const TPfDataService&) = delete;

  std::string AppPath;                // ends with "/"
  std::unique_ptr<TGeneral> General;  // the whole catalogue
  TXmlDocPtr GeneralDoc;              // last index document read
  TXmlDocPtr ProfileDoc;              // last profile document read
  TXmlDocPtr VideoCodecDoc;           // last video codec document read
  TXmlDocPtr AudioCodecDoc;           // last audio codec document read

  // Reads AppPath + Folder + FileName and every profile and codec file it names (their hrefs
  // relative to AppPath + Folder), filling General. A profile whose file or one of whose codec
  // files is broken is left out (see SkippedFiles and TProfileAdp::SkippedProfiles); the rest
  // loads. Returns false only when the index itself is broken, at its first fault, keeping what
  // was complete by then (catalogue entries already added) and the reason in LastErrorText: the
  // file name with the parser's or our own message.
  bool LoadCatalogue(const std::string& Folder, const std::string& FileName);

  const std::string& LastErrorText() const { return FLastErrorText; }
  // The files the last load left out, in the order they were met; each broken file once.
  const std::vector<TSkippedFile>& SkippedFiles() const { return FSkippedFiles; }
  // What the last load passed over, in the order met; each once.
  const std::vector<TLoadWarning>& Warnings() const { return FWarnings; }
  void NoteWarning(const std::string& FileName, long Line, const std::string& What);
  // Records that the profile file ProfileFile (ProfileName below the profile folder) was left
  // out because of a fault in ErrorFile (the profile file itself or one of its codec files).
  void NoteSkipped(const std::string& ErrorFile, const std::string& Reason,
                   const std::string& ProfileFile, const std::string& ProfileName);

 private:
  std::string FLastErrorText;
  std::vector<TSkippedFile> FSkippedFiles;
  std::vector<TLoadWarning> FWarnings;
};
