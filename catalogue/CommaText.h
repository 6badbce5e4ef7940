#pragma once
// String lists of the catalogue and the comma-text rule that fills them.

#include <optional>
#include <string>
#include <vector>

// A list of texts, in order.
using TStringList = std::vector<std::string>;
// A choice list that may be absent: absent means "no choices", which its users test for.
using TOptStringList = std::optional<TStringList>;

// Splits a comma text into its parts:
// - parts are separated by commas;
// - outside double quotes a blank, or any character below the blank, also ends a part;
// - a part that starts with a double quote runs to the matching closing quote and may hold
//   commas and blanks; a doubled quote inside stands for one quote;
// - blanks around the separators are skipped; an empty text gives no parts;
// - a comma that is the very last character adds one empty part ("a," gives "a" and "").
std::vector<std::string> ParseCommaText(const std::string& Text);
