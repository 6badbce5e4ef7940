#pragma once
// What the engine's worker threads may take of the machine.

// The processors this process may run on (its affinity mask, as `taskset` sets it), at least 1.
int UsableCores();

// Lowers the calling thread's scheduling priority a little, so that long conversions leave
// the window's thread and the player room to answer at once; threads it starts inherit it.
// A machine with nothing else to do runs the work just as fast.
void YieldToInteractiveWork();
