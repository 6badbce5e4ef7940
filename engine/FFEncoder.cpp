#include "engine/FFEncoder.h"

struct TFFEncoder::TImpl {
  std::string LastError = "not implemented yet";
};

TFFEncoder::TFFEncoder() : F(std::make_unique<TImpl>()) {}
TFFEncoder::~TFFEncoder() = default;
int TFFEncoder::AddTask(const std::string&, const TInputOptions&) { return -1; }
bool TFFEncoder::SetOutputFile(int, const std::string&, const TOutputOptions&) { return false; }
bool TFFEncoder::RemoveTask(int) { return false; }
bool TFFEncoder::Start(int) { return false; }
void TFFEncoder::Pause() {}
void TFFEncoder::Resume() {}
bool TFFEncoder::Paused() const { return false; }
void TFFEncoder::Stop(bool) {}
bool TFFEncoder::ClearTasks() { return true; }
bool TFFEncoder::Working() const { return false; }
int TFFEncoder::TaskCount() const { return 0; }
std::string TFFEncoder::LastErrorText() const { return F->LastError; }
