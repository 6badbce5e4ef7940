/*
 * Keeps the catalogues in the order they were added and finds them by linear search, so of two
 * lines sharing a name only the first is found.
 */
#include "catalogue/EntyGeneral.h"

TGeneral::TGeneral() : Name("general") {}

void TGeneral::SetName(const std::string& Text) { Name = Text; }

void TGeneral::AddCatalog(const std::string& CatalogName, std::unique_ptr<TProfileAdp> Catalog) {
  Catalogs.push_back(TCatalogLine{CatalogName, std::move(Catalog)});
}

TProfileAdp* TGeneral::FindCatalog(const std::string& CatalogName) const {
  for (const TCatalogLine& Line : Catalogs)
    if (Line.Name == CatalogName) return Line.Catalog.get();
  return nullptr;
}
