#pragma once
// What the media list and its rows ask of the main window. The main window implements this and
// installs itself in MainLink (views/Globals.h); the views never include the main window's class.
// With no link installed (tests, a bare list) the views treat the pop-up as opened from the
// control panel and skip the commands.

#include <string>
#include <vector>

class TMainWindowLink {
 public:
  virtual ~TMainWindowLink() = default;

  // FPopupFromItem: true while the floating profile window was last opened from a row's profile
  // picture, so that a chosen profile and parameter refreshes concern the current item only.
  virtual bool PopupFromItem() const = 0;

  // A row's profile picture was clicked: the floating window opens for that row's item, at Left,
  // Top (screen pixels), through actPopupCvtWnd.
  virtual void PopupCvtWndFromItem(int Left, int Top) = 0;

  // A row's thumbnail was clicked: actItemProperty shows InfoText in the details window.
  virtual void ShowItemProperty(const std::string& InfoText) = 0;

  // A row's effects button was clicked: actClip (the effects editor on the current item).
  virtual void RunClip() = 0;

  // Files or folders were dropped onto the list from the file manager: add them as the add
  // commands would (folders searched for media files like the folder command).
  virtual void AddDroppedPaths(const std::vector<std::string>& Paths) = 0;
};
