#pragma once
// How the process keeps memory it has freed.

namespace Memory {

// A roll builds and frees thousands of small nodes; handing freed memory back
// to the system after each one and asking for it again costs more than the
// roll itself. Call once at start-up.
void KeepFreedMemory();

} // namespace Memory
