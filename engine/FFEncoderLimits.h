#pragma once
// The values of an output record that its encoders cannot take (a bit rate, a frame rate or a
// frame size out of their range) are refused with a text naming the field, before any file is
// made, instead of being replaced by an encoder's default or clamped without a word.

#include <string>

#include "engine/FFOptions.h"
#include "engine/FFOutputPlan.h"

// False with the reason in Error. Only the values the record gives are checked: what the
// converter chooses itself (the source's, a disc target's) fits by construction.
bool CheckEncoderLimits(const TOutputOptions& Options, const TInputFacts& Input,
                        const TOutputPlan& Plan, std::string& Error);
