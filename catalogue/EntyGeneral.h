#pragma once
// Root of the profile catalogue.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/EntyProfileAdp.h"

// One line of TGeneral::Catalogs: a catalogue's name carrying the catalogue itself.
struct TCatalogLine {
  std::string Name;
  std::unique_ptr<TProfileAdp> Catalog;  // owned
};

class TGeneral {
 public:
  TGeneral();
  TGeneral(const TGeneral&) = delete;
  TGeneral& operator=(const TGeneral&) = delete;

  std::string Name;                                 // "general" until the index file names itself
  std::vector<std::unique_ptr<TProfileAdp>> Items;  // created empty, never filled
  std::vector<TCatalogLine> Catalogs;               // file order, not sorted, duplicates kept

  void SetName(const std::string& Text);
  // Appends a line; no test for duplicates.
  void AddCatalog(const std::string& CatalogName, std::unique_ptr<TProfileAdp> Catalog);
  // The first catalogue in file order whose name equals CatalogName exactly, or nullptr.
  TProfileAdp* FindCatalog(const std::string& CatalogName) const;
};
