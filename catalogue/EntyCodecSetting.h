#pragma once
// One setting of a codec choice (frame size, bit rate, channels, ...): the captions the user is
// shown, the value stored for each caption, the value in use and the codec file's own value.

#include <string>

#include "catalogue/CommaText.h"

struct TCodecSetting {
  TOptStringList Items;  // captions shown; absent: the setting offers no choices
  // Stored values, entry by entry parallel to Items; absent where the caption itself is the value
  // (bit rates, sample rates).
  TOptStringList Data;
  std::string Value;    // in use (the profile may override the codec file's value)
  std::string Default;  // the codec file's value

  // Make new lists from comma texts, replacing any held before. SetList leaves Data alone.
  void SetLists(const std::string& ItemsText, const std::string& DataText);
  void SetList(const std::string& ItemsText);

  // The list a picked caption's value comes from: Data where the setting has one, else Items.
  const TOptStringList& StoredList() const { return Data ? Data : Items; }
};
