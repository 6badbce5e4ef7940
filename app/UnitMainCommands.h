#pragma once
// The main window's action list as data (captions, hints, images, states at start) and the rules
// that enable and disable the commands. The window keeps one QAction per entry and copies the
// states from here, so the rules can be checked without a window.

#include <array>
#include <string>

class TMediaInfo;
class TProfile;

enum class TMainAction {
  actAddFile,
  actAddDic,
  actRmvItem,
  actClearAll,
  actItemProperty,
  actSelectAll,
  actUnSelect,
  actConvert,
  actCvtPause,
  actCvtStop,
  actSettings,
  actOpenDic,
  actClip,
  actChain,
  actEffect,
  actAddClone,
  actOverView,
  actPopupCvtWnd,
  actExit,
  actHelpOnline,
  actContactUs,
  actAboutUs,
};
constexpr int MainActionCount = static_cast<int>(TMainAction::actAboutUs) + 1;

struct TMainActionInfo {
  TMainAction Action;
  const char* Name;     // the action's name, also its object name
  const char* Caption;  // menu caption (UTF-8); empty for actions without a menu item
  const char* Hint;     // tooltip; empty when the action has none
  int ImageIndex;       // index in the 43-pixel image list, -1 for none
  bool EnabledAtStart;
  bool VisibleAtStart;  // false: the action and everything bound to it is invisible
};

// The whole action list, in the order of TMainAction.
const std::array<TMainActionInfo, MainActionCount>& MainActionTable();
const TMainActionInfo& MainActionInfo(TMainAction Action);

// Whether removing Rows rows asks first: more than one, unless the user asked not to be asked.
inline bool RemovalAsks(int Rows, bool QuestionOff) { return Rows > 1 && !QuestionOff; }

// Which commands are enabled. Starts with the states of the action list; each method applies one
// rule of the window's enabling.
class TCommandEnabling {
 public:
  TCommandEnabling();

  bool Enabled(TMainAction Action) const { return FEnabled[static_cast<int>(Action)]; }
  void SetEnabled(TMainAction Action, bool Value) { FEnabled[static_cast<int>(Action)] = Value; }

  // The hub announced Item as current (nullptr: none). ListConverting: a run is active.
  void CurrentItemChanged(const TMediaInfo* Item, bool ListConverting);
  // The hub announced Profile as current; CurrentItem is the hub's current item at that moment.
  void CurrentProfileChanged(const TProfile* Profile, const TMediaInfo* CurrentItem,
                             bool ListConverting);
  // The file command handed files to the list (the folder command changes nothing).
  void FilesAddedByFileCommand();
  // A conversion run started: convert, remove and clear off, pause and stop on.
  void RunStarted();
  // The user confirmed stopping the run: the three conversion commands off.
  void RunStopping();
  // The run ended: the three conversion commands off, clear on.
  void RunEnded();

 private:
  std::array<bool, MainActionCount> FEnabled{};
};
