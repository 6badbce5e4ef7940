#include "engine/FFLogger.h"

#include <stdexcept>

TFFLogger::TFFLogger() {}
TFFLogger::~TFFLogger() {}
void TFFLogger::SetLevel(TLogLevel) {}
TLogLevel TFFLogger::Level() const { return TLogLevel::llInfo; }
void EngineLog(TLogLevel, const std::string&) {}
