#include "views/UnitAddFiles.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// One spelling per file: absolute, without "." and "..", links followed as far as they exist.
std::string FileKey(const std::string& Name) {
  std::error_code Ec;
  fs::path P = fs::absolute(fs::u8path(Name), Ec);
  if (Ec) P = fs::u8path(Name);
  const fs::path Canonical = fs::weakly_canonical(P, Ec);
  return (Ec ? P.lexically_normal() : Canonical).string();
}

}  // namespace

std::vector<std::string> FilesNotListed(const std::vector<std::string>& Names,
                                        const std::vector<std::string>& Listed,
                                        std::vector<std::string>& Known) {
  std::unordered_set<std::string> Seen;
  Seen.reserve(Listed.size() + Names.size());
  for (const std::string& L : Listed) Seen.insert(FileKey(L));
  std::vector<std::string> New;
  New.reserve(Names.size());
  for (const std::string& N : Names) {
    if (Seen.insert(FileKey(N)).second)
      New.push_back(N);
    else
      Known.push_back(N);
  }
  return New;
}

void SortNaturally(std::vector<std::string>& Names) {
  // A fixed locale: the order of a folder must not change with the user's language.
  QCollator Order{QLocale(QLocale::English)};
  Order.setNumericMode(true);
  Order.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(Names.begin(), Names.end(),
                   [&Order](const std::string& A, const std::string& B) {
                     return Order.compare(QString::fromStdString(A), QString::fromStdString(B)) < 0;
                   });
}
