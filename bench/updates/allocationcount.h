#pragma once
// The heap memory a piece of work takes at its highest, counted at each
// allocation and free rather than read from the resident size: the
// allocator keeps memory it was given back and hands it out again, so a
// piece of work run after others can grow the heap by megabytes without the
// resident size moving. Counting costs a little at every allocation, so it
// is on only between start() and stop().
namespace AllocationCount {

// Whether this build counts (it replaces the allocator's entry points).
bool Available();
// Counts from here on, from zero.
void Start();
void Stop();
// The highest of the bytes allocated less the bytes freed since Start().
long long PeakBytes();

} // namespace AllocationCount
