#include "engine/FFOptions.h"

// The initial values live in the member initialisers, so a fresh record is the reference.
void InitInputOptions(TInputOptions& Options) { Options = TInputOptions{}; }

void InitOutputOptions(TOutputOptions& Options) { Options = TOutputOptions{}; }
