#pragma once
// A profile's metadata marker.

// Carries no values: it exists when the profile file has a metadata element, and its presence
// alone tells the parameter page bar to show the tag page.
class TMetadata {
 public:
  TMetadata() = default;
};
