#pragma once
// What the program does when a conversion run has ended ("转换后动作"): nothing, open the output
// folder, end the program, or power the computer off after a countdown the user can cancel. The
// choice applies only to a run in which at least one task finished; a stopped run does nothing.
// Opening, ending and powering off go through a platform object, so tests put doubles there.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

enum class TAfterRunChoice { Nothing, OpenFolder, Exit, PowerOff };

class TAfterRunPlatform {
 public:
  virtual ~TAfterRunPlatform() = default;
  virtual void OpenFolder(const std::string& Folder) = 0;
  virtual void Quit() = 0;
  // Asks the system to power off. False with Reason when refused or unavailable.
  virtual bool PowerOff(std::string& Reason) = 0;
};

// The desktop's own: the file manager, the application's end, logind over the system bus.
std::unique_ptr<TAfterRunPlatform> DesktopAfterRunPlatform();

// The box that counts down before powering off. It ends accepted when the count reaches zero or
// "立即关机" is pressed, rejected by "取消" (or Esc, or closing it).
class TPowerOffCountdown : public QDialog {
 public:
  TPowerOffCountdown(QWidget* Parent, int Seconds);
  // One second has passed (the box's timer calls it; tests call it directly).
  void Tick();
  int SecondsLeft() const { return FLeft; }

  QLabel* lblCountdown = nullptr;
  QPushButton* btnNow = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void ShowLeft();
  QTimer* FTimer = nullptr;
  int FLeft;
};

class TAfterRun {
 public:
  static constexpr int PowerOffSeconds = 60;

  TAfterRun(QWidget* Owner, std::unique_ptr<TAfterRunPlatform> Platform);
  ~TAfterRun();

  void SetChoice(TAfterRunChoice Choice) { FChoice = Choice; }
  void SetPlatform(std::unique_ptr<TAfterRunPlatform> Platform) { FPlatform = std::move(Platform); }
  TAfterRunChoice Choice() const { return FChoice; }

  // A run ended with FinishedCount tasks finished; StoppedByUser: the user stopped it.
  // OutputFolder: where the outputs went.
  void RunEnded(int FinishedCount, bool StoppedByUser, const std::string& OutputFolder);

  // The countdown box while it is up, else nullptr.
  TPowerOffCountdown* Countdown() const { return FCountdown.data(); }

  // One line for the operation log (a refused power-off).
  std::function<void(const std::string&)> Log;

 private:
  void StartCountdown();
  void CountdownEnded(bool Accepted);

  QWidget* FOwner;
  std::unique_ptr<TAfterRunPlatform> FPlatform;
  TAfterRunChoice FChoice = TAfterRunChoice::Nothing;
  QPointer<TPowerOffCountdown> FCountdown;
};
