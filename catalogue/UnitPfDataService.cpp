#include "catalogue/UnitPfDataService.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <filesystem>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "catalogue/CodecSettings.h"
#include "catalogue/RegularFile.h"
#include "catalogue/TextLanguage.h"

void TXmlDocDeleter::operator()(_xmlDoc* Doc) const { xmlFreeDoc(Doc); }

namespace {

// A fault in one catalogue file. In a profile or codec file it costs that profile (caught in
// the reader); in the index it ends the load (caught in LoadCatalogue, which turns it into the
// false result and LastErrorText).
class TLoadError : public std::runtime_error {
 public:
  TLoadError(std::string FileName, std::string Why)
      : std::runtime_error(FileName + ": " + Why),
        File(std::move(FileName)),
        Reason(std::move(Why)) {}
  std::string File;
  std::string Reason;
};

struct TParserCtxtDeleter {
  void operator()(xmlParserCtxt* Ctxt) const { xmlFreeParserCtxt(Ctxt); }
};
using TParserCtxtPtr = std::unique_ptr<xmlParserCtxt, TParserCtxtDeleter>;

struct TXmlCharDeleter {
  void operator()(xmlChar* Text) const { xmlFree(Text); }
};
using TXmlCharPtr = std::unique_ptr<xmlChar, TXmlCharDeleter>;

// Far above any real catalogue file; bounds what a stray large file can cost.
constexpr std::size_t MaxCatalogueFileBytes = 4u << 20;

const xmlChar* X(const char* S) { return reinterpret_cast<const xmlChar*>(S); }

std::string Str(const xmlChar* S) { return S ? reinterpret_cast<const char*>(S) : std::string(); }

// The catalogue files never need anything from outside themselves: external entities and DTDs
// are refused while a catalogue file is parsed, so a file cannot make us read other files or the
// network. The previous loader is put back afterwards.
xmlParserInputPtr RefuseExternalEntity(const char* Url, const char*, xmlParserCtxtPtr Ctxt) {
  if (Ctxt != nullptr && Ctxt->_private != nullptr) {
    auto* First = static_cast<std::string*>(Ctxt->_private);
    if (First->empty())
      *First = "the external entity \"" + std::string(Url ? Url : "") + "\" is not loaded";
  }
  return nullptr;
}

class TEntityLoaderGuard {
 public:
  TEntityLoaderGuard() : FPrevious(xmlGetExternalEntityLoader()) {
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  }
  ~TEntityLoaderGuard() { xmlSetExternalEntityLoader(FPrevious); }
  TEntityLoaderGuard(const TEntityLoaderGuard&) = delete;
  TEntityLoaderGuard& operator=(const TEntityLoaderGuard&) = delete;

 private:
  xmlExternalEntityLoader FPrevious;
};

// Keeps the parser's first error (the later ones usually follow from it) instead of letting
// libxml2 print it.
void KeepFirstError(void* UserData, xmlErrorPtr Error) {
  auto* Ctxt = static_cast<xmlParserCtxt*>(UserData);
  if (Ctxt == nullptr || Ctxt->_private == nullptr || Error == nullptr) return;
  if (Error->level == XML_ERR_WARNING) return;
  auto* First = static_cast<std::string*>(Ctxt->_private);
  if (!First->empty()) return;
  std::string Message = Str(reinterpret_cast<const xmlChar*>(Error->message));
  while (!Message.empty() && (Message.back() == '\n' || Message.back() == '\r')) Message.pop_back();
  // Some messages continue on a second line (the offending bytes); one line reads better in
  // the log.
  for (char& C : Message)
    if (C == '\n' || C == '\r') C = ' ';
  *First = "line " + std::to_string(Error->line) + ": " + Message;
}

std::string LineOf(const xmlNode* Node) { return "line " + std::to_string(xmlGetLineNo(Node)); }

// One parsed catalogue file with the reading operations the loader needs. Elements only count
// as children: blank text between elements, comments and processing instructions are no entries.
class TXmlFile {
 public:
  // Reads and parses FileName; the document goes to Keeper (the service's last document of
  // that kind), which keeps it alive while the file's values are read.
  TXmlFile(const std::string& FileName, TXmlDocPtr& Keeper) : FFileName(FileName) {
    std::string Bytes;
    const std::string Fault = ReadRegularFile(FileName, MaxCatalogueFileBytes, Bytes);
    if (!Fault.empty()) Fail(Fault);

    TParserCtxtPtr Ctxt(xmlNewParserCtxt());
    if (!Ctxt) Fail("no memory for the XML parser");
    std::string FirstError;
    Ctxt->_private = &FirstError;
    Ctxt->sax->serror = KeepFirstError;
    // No network, no DTD loading and no entity substitution: the files are plain data.
    const int Options = XML_PARSE_NONET | XML_PARSE_NOWARNING;
    TEntityLoaderGuard Guard;
    xmlDocPtr Doc = xmlCtxtReadMemory(Ctxt.get(), Bytes.data(), static_cast<int>(Bytes.size()),
                                      FileName.c_str(), nullptr, Options);
    TXmlDocPtr Owned(Doc);
    if (!Owned || !Ctxt->wellFormed) {
      if (FirstError.empty()) {
        const xmlError* Last = xmlCtxtGetLastError(Ctxt.get());
        FirstError = Last && Last->message ? Str(X(Last->message)) : "not a well-formed XML file";
        while (!FirstError.empty() && FirstError.back() == '\n') FirstError.pop_back();
      }
      Fail(FirstError);
    }
    RefuseDeclaredEntities(Owned.get());
    FRoot = xmlDocGetRootElement(Owned.get());
    if (FRoot == nullptr) Fail("has no root element");
    Keeper = std::move(Owned);
  }

  const std::string& FileName() const { return FFileName; }
  xmlNode* Root() const { return FRoot; }

  [[noreturn]] void Fail(const std::string& Why) const { throw TLoadError(FFileName, Why); }

  // Entities are never expanded, so a file that declares them (or an outside DTD that might)
  // would load with holes in its texts: it is broken instead.
  void RefuseDeclaredEntities(const xmlDoc* Doc) const {
    const xmlDtd* Dtd = Doc->intSubset;
    if (Doc->extSubset != nullptr || (Dtd != nullptr && Dtd->SystemID != nullptr))
      Fail("its DOCTYPE names an outside DTD; catalogue files are plain data");
    if (Dtd != nullptr && (Dtd->entities != nullptr || Dtd->pentities != nullptr))
      Fail("its DOCTYPE declares entities; catalogue files are plain data");
  }

  static std::vector<xmlNode*> Children(const xmlNode* Node) {
    std::vector<xmlNode*> Result;
    for (xmlNode* C = Node->children; C != nullptr; C = C->next)
      if (C->type == XML_ELEMENT_NODE) Result.push_back(C);
    return Result;
  }

  static xmlNode* Child(const xmlNode* Node, const char* Name) {
    for (xmlNode* C = Node->children; C != nullptr; C = C->next)
      if (C->type == XML_ELEMENT_NODE && xmlStrcmp(C->name, X(Name)) == 0) return C;
    return nullptr;
  }

  static bool HasAttr(const xmlNode* Node, const char* Name) {
    return xmlHasProp(Node, X(Name)) != nullptr;
  }

  static std::optional<std::string> Attr(const xmlNode* Node, const char* Name) {
    if (!HasAttr(Node, Name)) return std::nullopt;
    TXmlCharPtr V(xmlGetProp(Node, X(Name)));
    return Str(V.get());
  }

  static std::string Text(const xmlNode* Node) {
    TXmlCharPtr V(xmlNodeGetContent(Node));
    return Str(V.get());
  }

  std::string RequiredAttr(const xmlNode* Node, const char* Name) const {
    std::optional<std::string> V = Attr(Node, Name);
    if (!V || V->empty())
      Fail(LineOf(Node) + ": the required attribute \"" + Name + "\" of <" + Str(Node->name) +
           "> is " + (V ? "empty" : "missing"));
    return *V;
  }

  xmlNode* RequiredChild(const xmlNode* Node, const char* Name) const {
    xmlNode* C = Child(Node, Name);
    if (C == nullptr)
      Fail(LineOf(Node) + ": the required element <" + Name + "> is missing in <" +
           Str(Node->name) + ">");
    return C;
  }

  std::string RequiredText(const xmlNode* Node, const char* Name) const {
    xmlNode* C = RequiredChild(Node, Name);
    std::string V = Text(C);
    if (V.empty()) Fail(LineOf(C) + ": the required value of <" + std::string(Name) + "> is empty");
    return V;
  }

 private:
  std::string FFileName;
  xmlNode* FRoot = nullptr;
};

// The names a catalogue element may carry: its attributes and its child elements. Anything
// else is reported (and otherwise passed over), so a misspelt setting does not go unnoticed.
struct TKnownNames {
  std::vector<std::string> Attributes;
  std::vector<std::string> Elements;
};

bool Known(const std::vector<std::string>& Names, const xmlChar* Name) {
  for (const std::string& N : Names)
    if (xmlStrcmp(Name, X(N.c_str())) == 0) return true;
  return false;
}

// The attributes of one setting element: its captions and, where the setting has stored values
// of their own, those.
template <class TCodec>
TKnownNames SettingNames(const TCodecSettingRow<TCodec>& Row) {
  TKnownNames Names{{"items", "items_en"}, {}};
  if (Row.Data) Names.Attributes.push_back("item_data");
  return Names;
}

// Reads the choice lists of one setting element into the codec choice: "items" and, where the
// setting has them, "item_data" (both required once the element is used for its lists).
template <class TCodec>
void ReadLists(const TXmlFile& File, const xmlNode* Node, const TCodecSettingRow<TCodec>& Row,
               TCodec& Codec) {
  Codec.*Row.Items = ParseCommaText(File.RequiredAttr(Node, "items"));
  // The English captions go beside the Chinese ones, position by position.
  if (const std::optional<std::string> En = TXmlFile::Attr(Node, "items_en")) {
    // Plain commas: English captions hold blanks, which a comma text would split at; the
    // blanks around a caption are left out.
    TStringList English;
    std::stringstream Parts(*En);
    for (std::string Part; std::getline(Parts, Part, ',');) {
      const std::size_t First = Part.find_first_not_of(' ');
      English.push_back(First == std::string::npos
                            ? std::string()
                            : Part.substr(First, Part.find_last_not_of(' ') - First + 1));
    }
    const TStringList& Chinese = *(Codec.*Row.Items);
    for (std::size_t N = 0; N < English.size() && N < Chinese.size(); ++N)
      AddEnglishCaption(Chinese[N], English[N]);
  }
  if (Row.Data) Codec.*Row.Data = ParseCommaText(File.RequiredAttr(Node, "item_data"));
}

// A setting that a profile entry (P) may override: the profile's lists when it gives them all,
// else the codec file's (C); the value is the profile's text when P is there, else the codec
// file's, which is then also the default.
template <class TCodec>
void MergeSetting(const TXmlFile& ProfileFile, const xmlNode* Entry, const TXmlFile& CodecFile,
                  const xmlNode* CodecElement, const TCodecSettingRow<TCodec>& Row, TCodec& Codec) {
  const xmlNode* P = TXmlFile::Child(Entry, Row.Element);
  const xmlNode* C = TXmlFile::Child(CodecElement, Row.Element);
  if (P != nullptr) {
    const bool OwnLists =
        TXmlFile::HasAttr(P, "items") && (!Row.Data || TXmlFile::HasAttr(P, "item_data"));
    if (OwnLists)
      ReadLists(ProfileFile, P, Row, Codec);
    else if (C != nullptr)
      ReadLists(CodecFile, C, Row, Codec);
    Codec.*Row.Value = TXmlFile::Text(P);
  } else if (C != nullptr) {
    ReadLists(CodecFile, C, Row, Codec);
    Codec.*Row.Default = TXmlFile::Text(C);
    Codec.*Row.Value = Codec.*Row.Default;
  }
}

// A setting only the codec file gives: its lists and its default, which some settings also
// have in use.
template <class TCodec>
void ReadCodecFileSetting(const TXmlFile& CodecFile, const xmlNode* CodecElement,
                          const TCodecSettingRow<TCodec>& Row, TCodec& Codec) {
  const xmlNode* C = TXmlFile::Child(CodecElement, Row.Element);
  if (C == nullptr) return;
  ReadLists(CodecFile, C, Row, Codec);
  Codec.*Row.Default = TXmlFile::Text(C);
  if (Row.Source == TSettingSource::CodecFileInUse) Codec.*Row.Value = Codec.*Row.Default;
}

template <class TCodec>
void ReadSettings(const TXmlFile& ProfileFile, const xmlNode* Entry, const TXmlFile& CodecFile,
                  const xmlNode* CodecElement, const std::vector<TCodecSettingRow<TCodec>>& Rows,
                  TCodec& Codec) {
  for (const TCodecSettingRow<TCodec>& Row : Rows)
    if (Row.Source == TSettingSource::ProfileOverCodec)
      MergeSetting(ProfileFile, Entry, CodecFile, CodecElement, Row, Codec);
    else
      ReadCodecFileSetting(CodecFile, CodecElement, Row, Codec);
}

// Walks the catalogue files into the model. Anything that ends the load throws TLoadError; the
// objects under construction are then dropped with the stack, while the catalogue entries
// already added to General stay.
class TCatalogueReader {
 public:
  TCatalogueReader(TPfDataService& Service, std::string ProfileFolder)
      : FService(Service), FFolder(std::move(ProfileFolder)) {}

  void Run(const std::string& FileName) {
    TXmlFile Index(FFolder + FileName, FService.GeneralDoc);
    Check(Index, Index.Root(), {{}, {"name", "catalog"}});
    FService.General->SetName(Index.RequiredText(Index.Root(), "name"));
    xmlNode* CatalogElement = Index.RequiredChild(Index.Root(), "catalog");
    Check(Index, CatalogElement, {{}, {}}, false);
    for (xmlNode* Entry : TXmlFile::Children(CatalogElement)) {
      Check(Index, Entry, {{"name", "icon", "viewname", "viewname_en"}, {}}, false);
      auto Catalog = std::make_unique<TProfileAdp>();
      Catalog->Name = Index.RequiredAttr(Entry, "name");
      Catalog->Icon = Index.RequiredAttr(Entry, "icon");
      Catalog->ViewName = Index.RequiredAttr(Entry, "viewname");
      Catalog->ViewNameEn = TXmlFile::Attr(Entry, "viewname_en").value_or("");
      for (xmlNode* Ref : TXmlFile::Children(Entry)) {
        Check(Index, Ref, {{"href"}, {}});
        AddProfile(Index, Ref, *Catalog);
      }
      const std::string Name = Catalog->Name;
      FService.General->AddCatalog(Name, std::move(Catalog));
    }
  }

 private:
  // Reports each attribute of Node, and each child element when Elements is true, that Names
  // does not hold.
  void Check(const TXmlFile& File, const xmlNode* Node, const TKnownNames& Names,
             bool Elements = true) {
    for (const xmlAttr* A = Node->properties; A != nullptr; A = A->next)
      if (!Known(Names.Attributes, A->name))
        Warn(File, Node, "unknown attribute \"" + Str(A->name) + "\" of <" + Str(Node->name) + ">");
    if (!Elements) return;
    for (const xmlNode* C : TXmlFile::Children(Node))
      if (!Known(Names.Elements, C->name))
        Warn(File, C, "unknown element <" + Str(C->name) + "> in <" + Str(Node->name) + ">");
  }

  // A text element (a name, a value) has neither attributes nor children.
  void CheckText(const TXmlFile& File, const xmlNode* Parent, const char* Name) {
    if (const xmlNode* C = TXmlFile::Child(Parent, Name)) Check(File, C, {{}, {}});
  }

  void Warn(const TXmlFile& File, const xmlNode* Node, const std::string& Text) {
    FService.NoteWarning(File.FileName(), xmlGetLineNo(Node), Text);
  }

  // The file an href names below the profile folder. Hrefs are relative paths within that
  // folder: an absolute path or a ".." step would read files the catalogue does not own.
  std::string HrefPath(const TXmlFile& File, const xmlNode* Node) const {
    std::string Href = File.RequiredAttr(Node, "href");
    for (char& C : Href)
      if (C == '\\') C = '/';  // catalogues written with Windows separators
    if (Href.front() == '/')
      File.Fail(LineOf(Node) + ": href \"" + Href +
                "\" is an absolute path; it must name a file below the profile folder");
    std::stringstream Steps(Href);
    std::string Step;
    while (std::getline(Steps, Step, '/'))
      if (Step == "..")
        File.Fail(LineOf(Node) + ": href \"" + Href +
                  "\" leads out of the profile folder; \"..\" is not allowed");
    return FFolder + Href;
  }

  // A fault in the index entry itself (its href) is the index's and ends the load; a fault in
  // the profile file or its codec files leaves this profile out.
  void AddProfile(const TXmlFile& Index, const xmlNode* Ref, TProfileAdp& Catalog) {
    const std::string Path = HrefPath(Index, Ref);
    const std::size_t Position = Catalog.Profiles.size() + Catalog.SkippedProfiles.size();
    try {
      Catalog.Profiles.push_back(ReadProfile(Path));
    } catch (const TLoadError& E) {
      FService.NoteSkipped(E.File, E.Reason, Path, Path.substr(FFolder.size()));
      Catalog.SkippedProfiles.push_back({Position, E.what()});
    } catch (const std::bad_alloc&) {
      const TLoadError E(Path, "out of memory while reading it");
      FService.NoteSkipped(E.File, E.Reason, Path, Path.substr(FFolder.size()));
      Catalog.SkippedProfiles.push_back({Position, E.what()});
    }
  }

  std::unique_ptr<TProfile> ReadProfile(const std::string& Path) {
    auto Profile = std::make_unique<TProfile>();
    TXmlFile File(Path, FService.ProfileDoc);
    const xmlNode* Root = File.Root();
    CheckProfile(File, Root);
    Profile->UniqueId = File.RequiredAttr(Root, "unique_id");
    Profile->Name = File.RequiredText(Root, "name");
    Profile->FullName = File.RequiredText(Root, "full_name");
    Profile->Description = File.RequiredText(Root, "desc");
    Profile->FullNameEn = EnglishForm(Root, "full_name");
    Profile->DescriptionEn = EnglishForm(Root, "desc");
    Profile->Icon = File.RequiredText(Root, "icon");
    Profile->Catalog = File.RequiredText(Root, "catalog");
    const xmlNode* Ext = File.RequiredChild(Root, "ext_name");
    Profile->SetExtNames(File.RequiredAttr(Ext, "items"));
    Profile->DefaultExt = File.RequiredText(Root, "ext_name");

    if (const xmlNode* V = TXmlFile::Child(Root, "vcodec")) {
      Profile->DefaultVideoCodec = File.RequiredAttr(V, "default");
      for (const xmlNode* Entry : TXmlFile::Children(V))
        Profile->VideoCodecs.push_back(ReadVideoCodec(File, Entry));
    }
    if (const xmlNode* A = TXmlFile::Child(Root, "acodec")) {
      Profile->DefaultAudioCodec = File.RequiredAttr(A, "default");
      for (const xmlNode* Entry : TXmlFile::Children(A))
        Profile->AudioCodecs.push_back(ReadAudioCodec(File, Entry));
    }
    if (TXmlFile::Child(Root, "metadata") != nullptr)
      Profile->Metadata = std::make_unique<TMetadata>();
    return Profile;
  }

  // A display text's English form: its "en" attribute, empty when it has none.
  static std::string EnglishForm(const xmlNode* Root, const char* Name) {
    const xmlNode* C = TXmlFile::Child(Root, Name);
    return C ? TXmlFile::Attr(C, "en").value_or("") : std::string();
  }

  void CheckProfile(const TXmlFile& File, const xmlNode* Root) {
    Check(File, Root,
          {{"unique_id"},
           {"name", "full_name", "desc", "icon", "catalog", "ext_name", "vcodec", "acodec",
            "metadata"}});
    for (const char* Text : {"name", "icon", "catalog"}) CheckText(File, Root, Text);
    for (const char* Text : {"full_name", "desc"})
      if (const xmlNode* C = TXmlFile::Child(Root, Text)) Check(File, C, {{"en"}, {}});
    if (const xmlNode* Ext = TXmlFile::Child(Root, "ext_name")) Check(File, Ext, {{"items"}, {}});
    for (const char* Kind : {"vcodec", "acodec"})
      if (const xmlNode* K = TXmlFile::Child(Root, Kind)) Check(File, K, {{"default"}, {}}, false);
    if (const xmlNode* M = TXmlFile::Child(Root, "metadata")) {
      Check(File, M, {{}, {"title", "author", "copyright", "comment"}});
      for (const xmlNode* Tag : TXmlFile::Children(M)) Check(File, Tag, {{}, {}});
    }
  }

  // An entry of a profile, or the codec element of a codec file: its own elements, and the
  // settings of Rows that it may carry (all of them in a codec file, the ones a profile may
  // override in an entry).
  template <class TCodec>
  void CheckCodecElement(const TXmlFile& File, const xmlNode* Node, TKnownNames Names,
                         const std::vector<TCodecSettingRow<TCodec>>& Rows, bool InProfile) {
    for (const TCodecSettingRow<TCodec>& Row : Rows)
      if (!InProfile || Row.Source == TSettingSource::ProfileOverCodec)
        Names.Elements.push_back(Row.Element);
    Check(File, Node, Names);
    for (const TCodecSettingRow<TCodec>& Row : Rows)
      if (const xmlNode* C = TXmlFile::Child(Node, Row.Element))
        if (Known(Names.Elements, C->name)) Check(File, C, SettingNames(Row));
  }

  // The codec element (Kind) of the codec file at Path, checked.
  template <class TCodec>
  const xmlNode* OpenCodecFile(TXmlFile& File, const char* Kind,
                               const std::vector<TCodecSettingRow<TCodec>>& Rows,
                               std::vector<std::string> OwnElements) {
    Check(File, File.Root(), {{}, {Kind}});
    const xmlNode* C = File.RequiredChild(File.Root(), Kind);
    CheckCodecElement(File, C, {{}, OwnElements}, Rows, false);
    for (const std::string& Own : OwnElements) CheckText(File, C, Own.c_str());
    return C;
  }

  // <stream_copy>never</stream_copy> in a codec file: a fitting source stream is encoded anyway.
  static bool ForbidsCopy(const xmlNode* Codec) {
    const xmlNode* N = TXmlFile::Child(Codec, "stream_copy");
    return N && TXmlFile::Text(N) == "never";
  }

  std::unique_ptr<TVideoCodc> ReadVideoCodec(const TXmlFile& ProfileFile, const xmlNode* Entry) {
    auto Codec = std::make_unique<TVideoCodc>();
    const std::string Path = HrefPath(ProfileFile, Entry);
    CheckCodecElement(ProfileFile, Entry, {{"name", "href"}, {"codec"}}, VideoSettings(), true);
    CheckText(ProfileFile, Entry, "codec");
    const xmlNode* OwnCodec = TXmlFile::Child(Entry, "codec");
    TXmlFile File(Path, FService.VideoCodecDoc);
    const xmlNode* C = OpenCodecFile(File, "vcodec", VideoSettings(),
                                     {"codec", "same_quality", "pass", "stream_copy"});
    Codec->Name = ProfileFile.RequiredAttr(Entry, "name");
    Codec->Codec = OwnCodec ? TXmlFile::Text(OwnCodec) : File.RequiredText(C, "codec");
    ReadSettings(ProfileFile, Entry, File, C, VideoSettings(), *Codec);
    if (const xmlNode* Q = TXmlFile::Child(C, "same_quality"))
      Codec->SameQuality = !TXmlFile::Text(Q).empty();
    if (const xmlNode* P = TXmlFile::Child(C, "pass")) Codec->Pass = !TXmlFile::Text(P).empty();
    Codec->NeverCopy = ForbidsCopy(C);
    return Codec;
  }

  std::unique_ptr<TAudioCodc> ReadAudioCodec(const TXmlFile& ProfileFile, const xmlNode* Entry) {
    auto Codec = std::make_unique<TAudioCodc>();
    const std::string Path = HrefPath(ProfileFile, Entry);
    CheckCodecElement(ProfileFile, Entry, {{"name", "href"}, {}}, AudioSettings(), true);
    TXmlFile File(Path, FService.AudioCodecDoc);
    const xmlNode* C = OpenCodecFile(File, "acodec", AudioSettings(), {"codec", "stream_copy"});
    Codec->Name = ProfileFile.RequiredAttr(Entry, "name");
    Codec->Codec = File.RequiredText(C, "codec");
    ReadSettings(ProfileFile, Entry, File, C, AudioSettings(), *Codec);
    Codec->NeverCopy = ForbidsCopy(C);
    return Codec;
  }

  TPfDataService& FService;
  std::string FFolder;
};

}  // namespace

TPfDataService::TPfDataService(const std::string& BaseFolder)
    : General(std::make_unique<TGeneral>()) {
  std::string Base = BaseFolder;
  if (Base.empty()) {
    std::error_code Ec;
    Base = std::filesystem::current_path(Ec).string();
    // A working folder that has gone away: relative paths still mean the same folder.
    if (Ec) Base = ".";
  }
  AppPath = Base;
  if (AppPath.empty() || AppPath.back() != '/') AppPath += '/';
}

TPfDataService::~TPfDataService() = default;

std::string TSkippedFile::Text() const {
  std::string Line = FileName + ": " + Reason;
  if (Profiles.empty()) return Line;
  Line += "; skipped with it:";
  for (std::size_t I = 0; I < Profiles.size(); ++I) Line += (I ? ", " : " ") + Profiles[I];
  return Line;
}

void TPfDataService::NoteSkipped(const std::string& ErrorFile, const std::string& Reason,
                                 const std::string& ProfileFile, const std::string& ProfileName) {
  TSkippedFile* Entry = nullptr;
  for (TSkippedFile& F : FSkippedFiles)
    if (F.FileName == ErrorFile) Entry = &F;
  if (Entry == nullptr) Entry = &FSkippedFiles.emplace_back(TSkippedFile{ErrorFile, Reason, {}});
  // A profile file stands for itself; a codec file lists the profiles it took along, each once.
  if (ErrorFile == ProfileFile) return;
  for (const std::string& P : Entry->Profiles)
    if (P == ProfileName) return;
  Entry->Profiles.push_back(ProfileName);
}

std::string TLoadWarning::Text() const {
  return FileName + ": line " + std::to_string(Line) + ": " + What;
}

void TPfDataService::NoteWarning(const std::string& FileName, long Line, const std::string& What) {
  // A codec file is read once for every entry that names it; its faults are told once.
  for (const TLoadWarning& W : FWarnings)
    if (W.FileName == FileName && W.Line == Line && W.What == What) return;
  FWarnings.push_back({FileName, Line, What});
}

bool TPfDataService::LoadCatalogue(const std::string& Folder, const std::string& FileName) {
  FLastErrorText.clear();
  FSkippedFiles.clear();
  FWarnings.clear();
  std::string ProfileFolder = AppPath + Folder;
  if (!ProfileFolder.empty() && ProfileFolder.back() != '/') ProfileFolder += '/';
  try {
    TCatalogueReader Reader(*this, ProfileFolder);
    Reader.Run(FileName);
  } catch (const TLoadError& E) {
    FLastErrorText = E.what();
    return false;
  } catch (const std::exception& E) {
    FLastErrorText = AppPath + Folder + FileName + ": " + E.what();
    return false;
  }
  return true;
}
