#pragma once
// Every tag an item carries to its output, listed once: the item's field, the names a source may
// give it under, its option of mevrano-cli and its row on the tag page. Reading a source's tags,
// the command line and the tag page all walk this table; a new tag is one row.

#include <string>
#include <utility>
#include <vector>

#include "catalogue/EntyMediaInfo.h"

// A source's own tags, as its container gives them (name, value), in its order.
using TSourceTags = std::vector<std::pair<std::string, std::string>>;

struct TTagRow {
  std::string TMediaTags::*Field;
  // The tag names a source may use for it, best first, matched without regard to case.
  std::vector<const char*> SourceKeys;
  // A whole number (year, track): the page and the command line take digits only, and a
  // source's "2021-05-01" or "3/12" keeps its leading number.
  bool Number;
  // mevrano-cli's option (without "--"), its value's name and its help.
  const char* CliOption;
  const char* CliValueName;
  const char* CliHelp;
  // The tag page's row: the edit's object name and the label's text (translated by the page).
  const char* PageEdit;
  const char* PageCaption;
};

// In the order of the page's rows.
const std::vector<TTagRow>& TagSettings();

// The leading whole number of Text ("2021-05-01" -> "2021", "3/12" -> "3"); empty without one.
std::string LeadingNumber(const std::string& Text);
// Tags as the item keeps them: every row of the table from the first of its source names that
// Source gives a non-empty value for; rows Source does not give are left empty.
TMediaTags TagsFromSource(const TSourceTags& Source);
// Stores Text as the item's value of Row (a number row keeps its leading number only).
void StoreItemTag(TMediaTags& Tags, const TTagRow& Row, const std::string& Text);
