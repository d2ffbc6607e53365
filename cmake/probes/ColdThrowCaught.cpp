// Linked by cmake/ZinLinker.cmake with the linker under test: exits 0 when
// an exception thrown by a function that starts where an empty function ends
// reaches its handler.
//
// A function whose body is only unreachable compiles to no code at all, as
// does the cold part GCC splits off a function whose unlikely paths need none
// (-freorder-blocks-and-partition, on from -O2). Both leave an unwind entry
// that covers no bytes, at the address of the next function in the section.
// A linker that puts that entry into the unwinder's search table
// (.eh_frame_hdr) in place of the next function's, as lld 14 does, leaves the
// next function without unwind information, and a throw from it ends in
// std::terminate although a caller catches it.
#include <cstdio>

#define PROBE_SECTION __attribute__((cold, noinline, section(".text.zin_probe")))

PROBE_SECTION void EmptyBeforeFirst() { __builtin_unreachable(); }
PROBE_SECTION int ThrowFirst(volatile int* value) { throw *value; }
PROBE_SECTION void EmptyBeforeSecond() { __builtin_unreachable(); }
PROBE_SECTION int ThrowSecond(volatile int* value) { throw *value + 1; }

int main() {
  volatile int value = 41;
  int caught = 0;
  try {
    ThrowFirst(&value);
  } catch (int v) {
    caught += v;
  }
  try {
    ThrowSecond(&value);
  } catch (int v) {
    caught += v;
  }
  std::printf("caught %d\n", caught);
  return caught == 83 ? 0 : 1;
}
