// Every operator new of a program that links counting_new.cpp in passes
// through it: each allocation is counted, and one can be made to fail.
#pragma once

#include <cstdint>

// The allocations, and the bytes they asked for, since the program started.
uint64_t allocations();
uint64_t allocated_bytes();

// The n-th allocation from now throws std::bad_alloc, once; 0 disarms it.
void fail_allocation_in(long n);
