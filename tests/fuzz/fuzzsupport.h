#pragma once
// What every fuzz target shares: a private application and preferences
// folder, a Qt application object, and the input as text. The targets run
// both under libFuzzer (scripts/fuzz.sh) and, in the normal build, as CTest
// tests that replay the corpus checked in beside them (replay_main.cpp).
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace Fuzz {

// Longest input a target looks at: longer texts only cost time.
constexpr size_t kMaxInput = 64 * 1024;

// The input as UTF-8 text, cut at kMaxInput.
QString Text(const uint8_t *data, size_t size);
// Empties the message console; every input starts with none queued.
void ClearConsole();

} // namespace Fuzz
