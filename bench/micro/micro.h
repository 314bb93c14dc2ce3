#pragma once

#include "foundation/prelude.h"

#include <benchmark/benchmark.h>

namespace Karvo::Bench {

/// Runs one frame of the engine that the benchmarks share.
void StepEngine();

/// Seconds per iteration of each benchmark that has run, by its name; the fastest repetition counts.
double SecondsOf(const std::string& name);

/// Whether the benchmark ran: a filter may leave some out.
bool Ran(const std::string& name);

/// A figure's "name value" line.
void Print(std::string_view name, double value);

/// Whether every shape of the JSON benchmarks ran.
bool JsonRan();
/// `json_over_reference` on server records, and `json_nested_over_reference`, the worst of the deeply nested shapes.
void PrintJsonFigures();
/// The times and ratio of every shape, to standard error.
void PrintJsonDetails();

} // namespace Karvo::Bench
