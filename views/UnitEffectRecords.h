#pragma once
// The effects editor's hand-back: it works straight on the item's three record slots. Creating a
// record fills an empty slot with a fresh one (not applied, all zero), which the item owns;
// removing one empties the slot.

#include <memory>

#include "catalogue/EntyMediaInfo.h"

template <class TRecord>
TRecord& CreateRecord(std::unique_ptr<TRecord>& Slot) {
  if (!Slot) Slot = std::make_unique<TRecord>();
  return *Slot;
}

// Whether the item holds a trim, crop or watermark record (applied or not), as the row's effects
// button shows after the editor closed.
inline bool HasAnyEffect(const TMediaInfo& Item) {
  return Item.DurationEft || Item.CropEft || Item.WaterMarkEft;
}
