// How long reading the shipped catalogue takes, against a reference that only parses the same
// files (index, every profile file, every codec file, as often as they are referred to) without
// building the model. Prints the mean milliseconds per load of both and their ratio.
//
// Usage: bench_catalogue_load [base folder holding Profile/] [loads]
// Without a base folder it takes the working folder if it has Profile/general.xml, else the
// folder above the program's own (the build folder).

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "catalogue/UnitPfDataService.h"

namespace fs = std::filesystem;

namespace {

std::string BaseFolder(int Argc, char** Argv) {
  if (Argc > 1) return Argv[1];
  if (fs::exists("Profile/general.xml")) return fs::current_path().string();
  std::error_code Ec;
  fs::path Exe = fs::read_symlink("/proc/self/exe", Ec);
  return Ec ? std::string(".") : Exe.parent_path().parent_path().string();
}

std::string Attr(xmlNode* N, const char* Name) {
  xmlChar* V = xmlGetProp(N, reinterpret_cast<const xmlChar*>(Name));
  std::string S = V ? reinterpret_cast<const char*>(V) : "";
  xmlFree(V);
  return S;
}

xmlNode* Child(xmlNode* N, const char* Name) {
  for (xmlNode* C = N->children; C; C = C->next)
    if (C->type == XML_ELEMENT_NODE &&
        xmlStrcmp(C->name, reinterpret_cast<const xmlChar*>(Name)) == 0)
      return C;
  return nullptr;
}

// Parses one file and hands its root to Visit; false when it does not parse.
bool ParseFile(const std::string& Path, const std::function<void(xmlNode*)>& Visit) {
  xmlDoc* Doc = xmlReadFile(Path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
  if (!Doc) return false;
  if (xmlNode* Root = xmlDocGetRootElement(Doc)) Visit(Root);
  xmlFreeDoc(Doc);
  return true;
}

// The reference: the same files in the same order, parsed and dropped.
int ParseOnly(const std::string& Folder) {
  int Files = 0;
  auto Codecs = [&](xmlNode* Parent) {
    if (!Parent) return;
    for (xmlNode* E = Parent->children; E; E = E->next)
      if (E->type == XML_ELEMENT_NODE)
        Files += ParseFile(Folder + Attr(E, "href"), [](xmlNode*) {});
  };
  Files += ParseFile(Folder + "general.xml", [&](xmlNode* Root) {
    xmlNode* Catalog = Child(Root, "catalog");
    if (!Catalog) return;
    for (xmlNode* Cat = Catalog->children; Cat; Cat = Cat->next) {
      if (Cat->type != XML_ELEMENT_NODE) continue;
      for (xmlNode* Ref = Cat->children; Ref; Ref = Ref->next) {
        if (Ref->type != XML_ELEMENT_NODE) continue;
        Files += ParseFile(Folder + Attr(Ref, "href"), [&](xmlNode* P) {
          Codecs(Child(P, "vcodec"));
          Codecs(Child(P, "acodec"));
        });
      }
    }
  });
  return Files;
}

double MillisecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
      .count();
}

}  // namespace

int main(int Argc, char** Argv) {
  const std::string Base = BaseFolder(Argc, Argv);
  const int Loads = Argc > 2 ? std::max(1, std::atoi(Argv[2])) : 20;

  // One load first: it must succeed, and it warms the file cache for both measurements.
  std::size_t Profiles = 0;
  {
    TPfDataService S(Base);
    if (!S.LoadCatalogue("Profile/", "general.xml")) {
      std::fprintf(stderr, "bench_catalogue_load: %s\n", S.LastErrorText().c_str());
      return 1;
    }
    for (const TCatalogLine& L : S.General->Catalogs) Profiles += L.Catalog->Profiles.size();
  }
  const std::string Folder = (fs::path(Base) / "Profile").string() + "/";
  const int Files = ParseOnly(Folder);

  auto Start = std::chrono::steady_clock::now();
  for (int I = 0; I < Loads; ++I) {
    TPfDataService S(Base);
    if (!S.LoadCatalogue("Profile/", "general.xml")) return 1;
  }
  const double LoadMs = MillisecondsSince(Start) / Loads;

  Start = std::chrono::steady_clock::now();
  for (int I = 0; I < Loads; ++I) ParseOnly(Folder);
  const double ParseMs = MillisecondsSince(Start) / Loads;

  std::printf("catalogue load: %zu profiles from %d files, %d loads\n", Profiles, Files, Loads);
  std::printf("  full load        %8.3f ms per load\n", LoadMs);
  std::printf("  parse only (ref) %8.3f ms per load\n", ParseMs);
  std::printf("  ratio load/parse %8.2f\n", ParseMs > 0 ? LoadMs / ParseMs : 0.0);
  return 0;
}
