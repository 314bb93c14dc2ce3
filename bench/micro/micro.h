#pragma once

#include "foundation/prelude.h"

#include <benchmark/benchmark.h>

namespace Karvo::Bench {

/// Runs one frame of the engine that the benchmarks share.
void StepEngine();

/// Seconds per iteration of each benchmark that has run, by its name; the fastest repetition counts.
double SecondsOf(const std::string& name);

} // namespace Karvo::Bench
