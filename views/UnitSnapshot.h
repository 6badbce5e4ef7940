#pragma once
// Saving the player's current picture as a JPEG under a fresh random name.

#include <functional>
#include <string>

#include "engine/Bitmap24.h"

struct TSnapshotResult {
  bool Written = false;
  std::string Path;   // the file written
  std::string Error;  // why nothing was written (empty with no picture)
};

// Writes Picture to Folder/<16 random letters>.jpg at its own size. A name already taken is
// drawn again, so an existing file is never replaced. No picture (width 0) writes nothing and
// gives no error. DrawName gives the 16 letters; by default the shared tools' random name.
TSnapshotResult SaveSnapshot(const TBitmap24& Picture, const std::string& Folder,
                             const std::function<std::string()>& DrawName = {});
